#include "console/web_audio.h"

#include <emscripten.h>

EM_JS(void, nimbo_page_tone, (double at_ms, unsigned hz, int resync), {
  Module.page.tone(at_ms, hz, resync !== 0);
});
EM_JS(void, nimbo_page_tones_end, (), {
  Module.page.tonesEnd();
});

namespace console {

namespace {

class PageSound final : public ToneOutput {
 public:
  bool Post(const TimelineEvent& event) override {
    nimbo_page_tone(static_cast<double>(event.ns) / 1e6, event.hz, event.resync ? 1 : 0);
    return true;
  }
  void Close() override { nimbo_page_tones_end(); }
};

}  // namespace

std::unique_ptr<ToneOutput> OpenPageSound() { return std::make_unique<PageSound>(); }

}  // namespace console
