#include "console/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <memory>

#include "console/clock.h"
#include "console/web_audio.h"
#include "console/web_keys.h"

// The page's side of the waits (page.js, Module.page): each returns a promise
// that the course's call stack waits for.
EM_ASYNC_JS(void, nimbo_page_wait_key, (double until_ms), {
  await Module.page.waitKey(until_ms);
});
EM_ASYNC_JS(void, nimbo_page_sleep_until, (double until_ms), {
  await Module.page.sleepUntil(until_ms);
});
EM_ASYNC_JS(void, nimbo_page_yield, (), {
  await Module.page.yieldToBrowser();
});
EM_JS(void, nimbo_page_draw, (const void* rgba, int width, int height), {
  Module.page.draw(rgba, width, height);
});
EM_JS(void, nimbo_page_bell, (), {
  Module.page.bell();
});

namespace console {

namespace {

constexpr std::uint64_t kMs = 1'000'000;
// A loop that only asks for keys lets the browser in this often.
constexpr std::uint64_t kYieldEveryNs = 50 * kMs;

WebHost* Running = nullptr;

double ToMs(std::uint64_t ns) { return static_cast<double>(ns) / 1e6; }

}  // namespace

WebHost* RunningWebHost() { return Running; }

std::uint64_t PageClock::Now() { return MonotonicNs(); }
void PageClock::SleepUntil(std::uint64_t ns) {
  while (MonotonicNs() < ns) nimbo_page_sleep_until(ToMs(ns));
}

WebHost::WebHost(bool sound)
    : speaker_(clock_, sound ? ToneOutputOpener(OpenPageSound) : ToneOutputOpener()),
      pixels_(kPicturePixels, 0) {
  Running = this;
  lastYieldNs_ = MonotonicNs();
}

WebHost::~WebHost() {
  if (Running == this) Running = nullptr;
}

BlinkPhase WebHost::VisiblePhase(std::uint64_t now) const {
  return VisibleBlinkPhase(shown_.View(), blinkingCells_, now);
}

std::uint64_t WebHost::NextVisibleChange(std::uint64_t now) const {
  if (!presented_) return UINT64_MAX;
  return NextBlinkChange(now, blinkingCells_, CursorShown(shown_.View()));
}

void WebHost::Render() {
  shownPhase_ = VisiblePhase(MonotonicNs());
  RenderFrame(shown_.View(), shownPhase_, pixels_);
  ++renders_;
  Draw();
}

void WebHost::Draw() {
  const std::size_t count =
      static_cast<std::size_t>(canvasSize_.width) * static_cast<std::size_t>(canvasSize_.height);
  std::span<const std::uint32_t> picture = pixels_;
  if (canvasSize_ != PictureSize{kPictureWidth, kPictureHeight}) {
    resampled_.resize(count);
    ResamplePicture(pixels_, canvasSize_, resampled_);
    picture = resampled_;
  }
  // The canvas takes bytes R, G, B, A.
  rgba_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = picture[i];
    rgba_[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  }
  nimbo_page_draw(rgba_.data(), canvasSize_.width, canvasSize_.height);
}

PictureRect WebHost::PlaceIn(int width, int height, bool aspect) {
  const PictureRect place = PlacePicture(width, height, aspect);
  const PictureSize size = ResampledSize(place.width, place.height);
  if (size != canvasSize_ && size.width > 0 && size.height > 0) {
    canvasSize_ = size;
    if (presented_) Draw();
  }
  return place;
}

void WebHost::RefreshBlink() {
  if (presented_ && VisiblePhase(MonotonicNs()) != shownPhase_) Render();
}

void WebHost::YieldNowAndThen() {
  const std::uint64_t now = MonotonicNs();
  if (now - lastYieldNs_ < kYieldEveryNs) return;
  nimbo_page_yield();
  lastYieldNs_ = MonotonicNs();
}

void WebHost::Present(const Frame& frame) {
  if (!frame.cells) return;
  if (presented_ && shown_.SameAs(frame)) {
    RefreshBlink();
    return;
  }
  shown_.Keep(frame);
  blinkingCells_ = HasBlinkingCells(shown_.Cells());
  presented_ = true;
  Render();
}

bool WebHost::KeyWaiting() {
  if (keyBytes_.Holding()) return true;
  if (keys_.empty()) YieldNowAndThen();
  RefreshBlink();
  return !keys_.empty();
}

std::uint8_t WebHost::ReadKeyByte() {
  if (keyBytes_.Holding()) return keyBytes_.TakeHeld();
  if (keys_.empty() && keyWaitHook_) keyWaitHook_();
  while (keys_.empty()) {
    RefreshBlink();
    const std::uint64_t next = NextVisibleChange(MonotonicNs());
    nimbo_page_wait_key(next == UINT64_MAX ? -1.0 : ToMs(next));
    lastYieldNs_ = MonotonicNs();
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return keyBytes_.Give(key);
}

void WebHost::Bell() { nimbo_page_bell(); }

void WebHost::Delay(unsigned milliseconds) {
  // The deadline is absolute on the speaker's clock: a run of delays keeps
  // its time however late each wake-up is.
  const std::uint64_t deadline = speaker_.Delay(milliseconds);
  for (;;) {
    RefreshBlink();
    const std::uint64_t now = MonotonicNs();
    if (now >= deadline) break;
    nimbo_page_sleep_until(ToMs(std::min(deadline, NextVisibleChange(now))));
  }
  lastYieldNs_ = MonotonicNs();
}

TimeOfDay WebHost::Clock() { return LocalTimeOfDay(); }

bool WebHost::TakeKeyEvent(std::string_view code, std::string_view key, unsigned modifiers) {
  const WebKeyEvent event = MapWebKey(code, key, modifiers);
  keys_.insert(keys_.end(), event.keys.begin(), event.keys.end());
  return !event.browsers;
}

void WebHost::TakeText(std::string_view utf8) {
  const std::vector<Key> typed = MapText(utf8);
  keys_.insert(keys_.end(), typed.begin(), typed.end());
}

}  // namespace console

// The calls of the page.
extern "C" {

// A key event: 1 when the page is to keep it from the browser.
EMSCRIPTEN_KEEPALIVE int nimbo_key(const char* code, const char* key, unsigned modifiers) {
  console::WebHost* host = console::RunningWebHost();
  if (!host) return 0;
  return host->TakeKeyEvent(code, key, modifiers) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void nimbo_text(const char* utf8) {
  if (console::WebHost* host = console::RunningWebHost()) host->TakeText(utf8);
}

// The 4000 bytes of the cells last shown (character, attribute), or null.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* nimbo_cells() {
  console::WebHost* host = console::RunningWebHost();
  return host ? host->ShownCells() : nullptr;
}

// The picture's place in an area of width x height device pixels: four ints
// x, y, width, height, as the window host places it (the canvas takes the
// picture's size there).
EMSCRIPTEN_KEEPALIVE const int* nimbo_place(int width, int height, int aspect) {
  static int place[4];
  console::WebHost* host = console::RunningWebHost();
  const console::PictureRect r = host ? host->PlaceIn(width, height, aspect != 0)
                                      : console::PlacePicture(width, height, aspect != 0);
  place[0] = r.x;
  place[1] = r.y;
  place[2] = r.width;
  place[3] = r.height;
  return place;
}

EMSCRIPTEN_KEEPALIVE long nimbo_renders() {
  console::WebHost* host = console::RunningWebHost();
  return host ? host->Renders() : 0;
}

}  // extern "C"
