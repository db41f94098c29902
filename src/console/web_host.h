// The browser host: the console services on a page. The course runs as
// WebAssembly; its blocking flow yields to the browser at every key wait and
// Delay (the waits below are asynchronous calls of the page, through which
// the whole call stack of the course is put aside and taken up again).
//
// The picture is the window host's: the frame renderer's 720 x 400 pixels,
// drawn on the page's canvas, the blink phases at the VGA rate; placed as the
// window places it (window_layout), and resampled by area (picture_scaler)
// where its place is no whole multiple of it: the page then scales the canvas
// by whole factors only. Keys come
// from the page's key events by physical key (console/web_keys). The tones
// go to the page's Web Audio on the speaker's program clock.
//
// Nothing runs while the learner thinks: a key wait ends on a key event, or
// when the next blink phase that shows is due.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "console/frame_renderer.h"
#include "console/host.h"
#include "console/kept_frame.h"
#include "console/picture_scaler.h"
#include "console/window_layout.h"
#include "console/key.h"
#include "console/speaker.h"

namespace console {

// The speaker's clock on the page: the monotonic clock, and a sleep that
// yields to the browser until the time.
class PageClock final : public SpeakerClock {
 public:
  std::uint64_t Now() override;
  void SleepUntil(std::uint64_t ns) override;
};

class WebHost final : public Host {
 public:
  // sound: the tones are played (the page's ?sound=off says no).
  explicit WebHost(bool sound);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void Present(const Frame& frame) override;
  bool KeyWaiting() override;
  std::uint8_t ReadKeyByte() override;
  void Tone(unsigned hz) override { speaker_.Tone(hz); }
  void Silence() override { speaker_.Silence(); }
  void Bell() override;
  bool TonesHeard() override { return speaker_.Playing(); }
  void Delay(unsigned milliseconds) override;
  TimeOfDay Clock() override;
  int VideoMode() override { return 3; }
  void Shutdown() override { speaker_.Close(); }

  // A key event of the page (see console/web_keys.h); true when the key is
  // the course's, so that the page keeps it from the browser.
  bool TakeKeyEvent(std::string_view code, std::string_view key, unsigned modifiers);
  // Typed text (UTF-8) from the page's text field.
  void TakeText(std::string_view utf8);
  // The picture's place in the page's area of width x height device pixels;
  // the picture is drawn again when its size on the canvas changes.
  PictureRect PlaceIn(int width, int height, bool aspect);
  // The cells last shown (kScreenBytes bytes).
  const std::uint8_t* ShownCells() const { return shown_.Cells(); }
  // Called at every wait for a key, before the wait.
  void SetKeyWaitHook(std::function<void()> hook) { keyWaitHook_ = std::move(hook); }

  // Full renders of the picture so far.
  long Renders() const { return renders_; }

 private:
  BlinkPhase VisiblePhase(std::uint64_t now_ns) const;
  std::uint64_t NextVisibleChange(std::uint64_t now_ns) const;
  void RefreshBlink();
  void Render();
  // Puts the rendered picture on the canvas, resampled to its size there.
  void Draw();
  // Lets the browser run its events when the course has not waited for a
  // while (a loop that only asks whether a key is waiting).
  void YieldNowAndThen();

  PageClock clock_;
  Speaker speaker_;
  std::vector<std::uint32_t> pixels_;  // 0xRRGGBB, as the renderer draws them
  std::vector<std::uint32_t> resampled_;  // the picture at its size on the canvas
  std::vector<std::uint32_t> rgba_;       // that in the canvas's byte order
  PictureSize canvasSize_{kPictureWidth, kPictureHeight};
  KeptFrame shown_;
  bool presented_ = false;
  bool blinkingCells_ = false;
  BlinkPhase shownPhase_;
  long renders_ = 0;
  std::deque<Key> keys_;
  KeyBytes keyBytes_;
  std::uint64_t lastYieldNs_ = 0;
  std::function<void()> keyWaitHook_;
};

// The host the page's calls reach (the one running), or nullptr.
WebHost* RunningWebHost();

}  // namespace console
