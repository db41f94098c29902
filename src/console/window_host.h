// The window host: the console services in a window of the course's own
// (SDL2 video). The cells are drawn as the VGA showed them (frame_renderer),
// scaled by a whole factor (window_layout) or resampled by area where no
// whole factor fits (picture_scaler); physical keys become the keys of
// a PC keyboard (window_keys), so F1, F10 and every Alt key reach the course
// whatever the keyboard layout. Closing the window is Alt-X: the course ends
// through its own exit steps; so is a window that another program destroys.
// The signals end the course as in the terminal (console/signals.h), and
// X errors and a lost display never end it through Xlib's own handlers
// (console/x_guard.h).
//
// A frame is drawn only when the cells, the cursor or a blink phase that
// shows changed. Nothing runs while the learner thinks: a key wait sleeps in
// SDL_WaitEventTimeout until an event comes or the next blink phase is due.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <ostream>
#include <vector>

#include "console/frame_renderer.h"
#include "console/host.h"
#include "console/kept_frame.h"
#include "console/picture_scaler.h"
#include "console/window_layout.h"
#include "console/key.h"
#include "console/speaker.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace console {

class WindowHost : public Host {
 public:
  explicit WindowHost(bool aspect = false) : aspect_(aspect) {}
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Opens the window. False, with the reason written to err, when there is
  // no display to open it on.
  bool Open(std::ostream& err);
  // Closes the window; does nothing when it is not open.
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  void Present(const Frame& frame) override;
  bool KeyWaiting() override;
  std::uint8_t ReadKeyByte() override;
  // Once the window was asked to close, or without a window, every key is
  // Alt-X and one is always waiting.
  bool KeyboardGone() override { return closeAsked_ || !window_; }
  void Tone(unsigned hz) override { speaker_.Tone(hz); }
  void Silence() override { speaker_.Silence(); }
  void Bell() override;
  bool TonesHeard() override { return speaker_.Playing(); }
  void Delay(unsigned milliseconds) override;
  TimeOfDay Clock() override;
  int VideoMode() override { return 3; }
  void Shutdown() override { Close(); }

  // The frames drawn so far (each a full render of the picture).
  long Renders() const { return renders_; }

 private:
  void HandleEvent(const SDL_Event& event);
  // The window was closed, or destroyed by another program: every key wait
  // from now on gives Alt-X.
  void CloseAsked();
  void TakeEvents();
  // Sleeps until an event comes, the blink phase changes, or until_ns
  // (UINT64_MAX: no limit), then takes the events that came.
  void Wait(std::uint64_t until_ns);
  BlinkPhase VisiblePhase(std::uint64_t now_ns) const;
  std::uint64_t NextVisibleChange(std::uint64_t now_ns) const;
  void RefreshBlink();
  void Render();
  void Show();
  // The texture to copy into place: the picture itself at a whole scale,
  // else the picture resampled to the place's size.
  SDL_Texture* PictureFor(const PictureRect& place);

  bool aspect_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  SDL_Texture* resampled_ = nullptr;
  PictureSize resampledSize_;
  std::vector<std::uint32_t> resampledPixels_;
  bool resampledStale_ = true;  // the picture changed since it was resampled
  KeptFrame shown_;
  bool presented_ = false;
  bool blinkingCells_ = false;
  BlinkPhase shownPhase_;
  long renders_ = 0;
  std::deque<Key> keys_;
  bool dropText_ = false;       // the text event of the last key press is not typed
  bool closeAsked_ = false;     // the window was closed: every key wait gives Alt-X
  KeyBytes keyBytes_;
  Speaker speaker_;
};

}  // namespace console
