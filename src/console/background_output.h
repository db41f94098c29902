// A tone output opened, and closed, on a thread of its own, so that an audio
// device that takes long or for ever to open or to close (a sound server
// that does not answer, SDL's disk driver writing into a FIFO that nobody
// reads) never holds the course: its keys, its delays and its signals go on.
//
// The opening is waited for up to a bound; until the device is open the
// timeline is not played: only the change in force is kept, and handed over
// the moment the device opens, so that the tone sounding then is heard from
// then on. Closing waits for the device up to a bound too; one that does not
// close by then is left to close on its thread (or to end with the process).
#pragma once

#include <cstdint>
#include <memory>

#include "console/speaker.h"

namespace console {

class BackgroundOutput final : public ToneOutput {
 public:
  // Starts opening on a thread of its own and waits up to waitNs for it;
  // nullptr when the opening ended within the wait without a device.
  // Closing waits up to closeWaitNs.
  static std::unique_ptr<ToneOutput> Open(ToneOutputOpener open, std::uint64_t waitNs,
                                          std::uint64_t closeWaitNs);
  ~BackgroundOutput() override;

  bool Post(const TimelineEvent& event) override;
  bool Heard() const override;
  void Close() override;

  // Whether an opening or a closing of an output is still going on in any
  // thread of the process (SDL must not be ended under it).
  static bool Busy();

 private:
  struct State;
  explicit BackgroundOutput(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// Closes an output on a thread of its own, waiting up to waitNs for it.
void CloseInBackground(std::unique_ptr<ToneOutput> output, std::uint64_t waitNs);

}  // namespace console
