#include "console/window_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "console/picture_scaler.h"
#include "console/signals.h"
#include "console/window_keys.h"
#include "console/window_layout.h"
#include "console/x_guard.h"

namespace console {

namespace {

constexpr std::uint64_t kMs = 1'000'000;

// A key wait that sleeps no longer than this wakes to look again; no event
// is lost by it, it only bounds the wait of SDL's millisecond timeout.
constexpr std::uint64_t kLongestWaitNs = 60'000 * kMs;

}  // namespace

WindowHost::~WindowHost() { Close(); }

bool WindowHost::Open(std::ostream& err) {
  if (window_) return true;
  // SDL's own software renderer, drawing straight into the window: a redraw
  // (a blink phase, say) then costs about 2 ms of CPU at scale 2 on any
  // machine, where a GL renderer without a graphics card (llvmpipe) costs
  // several times that. The SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION
  // environment variables still choose otherwise.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The signals end the program as in every host (console/signals.h), not
  // as a close of the window; X errors and a lost display end it through
  // the course's own ways (console/x_guard.h).
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  CatchEndingSignals(nullptr);
  GuardXDisplay();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    err << "NIMBO.EXE: окно не открывается (" << SDL_GetError() << ").\n";
    return false;
  }
  SDL_Rect usable{0, 0, kPictureWidth, PictureHeight(aspect_)};
  SDL_GetDisplayUsableBounds(0, &usable);
  int scale = WindowScale(usable.w, usable.h, aspect_);
  window_ = SDL_CreateWindow("Nimbo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kPictureWidth * scale, PictureHeight(aspect_) * scale,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_) {
    // The title bar takes its share of the desktop too.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && scale > 1) {
      const int fits = WindowScale(usable.w - left - right, usable.h - top - bottom, aspect_);
      if (fits < scale) {
        scale = fits;
        SDL_SetWindowSize(window_, kPictureWidth * scale, PictureHeight(aspect_) * scale);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      }
    }
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 kPictureWidth, kPictureHeight);
  if (!texture_) {
    err << "NIMBO.EXE: окно не открывается (" << SDL_GetError() << ").\n";
    Close();
    return false;
  }
  // Pixels are repeated, never blended, by the copy to the screen: a side
  // that is no whole multiple of the picture's is resampled beforehand.
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // The window is kept at least as large as the picture where the desktop
  // has room for it; a smaller one shows the picture shrunk by area.
  SDL_SetWindowMinimumSize(window_, std::min(kPictureWidth, usable.w),
                           std::min(PictureHeight(aspect_), usable.h));
  // Another program may destroy the window on an X display: that is a close.
  WatchXWindow(window_);
  pixels_.assign(kPicturePixels, 0);
  presented_ = false;
  closeAsked_ = false;
  keyBytes_.Clear();
  keys_.clear();
  SDL_StartTextInput();
  Show();
  return true;
}

void WindowHost::Close() {
  speaker_.Close();
  ReleaseSignals();
  if (!window_ && !renderer_ && !texture_) return;
  WatchXWindow(nullptr);
  if (resampled_) SDL_DestroyTexture(resampled_);
  resampled_ = nullptr;
  resampledSize_ = PictureSize{};
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BlinkPhase WindowHost::VisiblePhase(std::uint64_t now) const {
  return VisibleBlinkPhase(shown_.View(), blinkingCells_, now);
}

std::uint64_t WindowHost::NextVisibleChange(std::uint64_t now) const {
  if (!presented_) return UINT64_MAX;
  return NextBlinkChange(now, blinkingCells_, CursorShown(shown_.View()));
}

void WindowHost::Render() {
  shownPhase_ = VisiblePhase(MonotonicNs());
  RenderFrame(shown_.View(), shownPhase_, pixels_);
  ++renders_;
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kPictureWidth * 4);
  resampledStale_ = true;
  Show();
}

SDL_Texture* WindowHost::PictureFor(const PictureRect& place) {
  const PictureSize size = ResampledSize(place.width, place.height);
  if (size == PictureSize{kPictureWidth, kPictureHeight}) return texture_;
  if (!resampled_ || size != resampledSize_) {
    if (resampled_) SDL_DestroyTexture(resampled_);
    resampled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   size.width, size.height);
    resampledSize_ = resampled_ ? size : PictureSize{};
    if (!resampled_) return texture_;  // no memory for it: the copy scales as it can
    SDL_SetTextureScaleMode(resampled_, SDL_ScaleModeNearest);
    resampledStale_ = true;
  }
  if (resampledStale_) {
    resampledPixels_.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    ResamplePicture(pixels_, size, resampledPixels_);
    SDL_UpdateTexture(resampled_, nullptr, resampledPixels_.data(), size.width * 4);
    resampledStale_ = false;
  }
  return resampled_;
}

void WindowHost::Show() {
  if (!renderer_ || XWindowGone()) return;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PictureRect place = PlacePicture(width, height, aspect_);
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (presented_) SDL_RenderCopy(renderer_, PictureFor(place), nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowHost::RefreshBlink() {
  if (presented_ && window_ && VisiblePhase(MonotonicNs()) != shownPhase_) Render();
}

void WindowHost::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN: {
      const KeyPress press = MapKeyPress(e.key.keysym.scancode, e.key.keysym.mod);
      dropText_ = press.kind != KeyPress::Kind::kText;
      if (press.kind == KeyPress::Kind::kKey) keys_.push_back(press.key);
      break;
    }
    case SDL_TEXTINPUT:
      if (!dropText_)
        for (const Key& key : MapText(e.text.text)) keys_.push_back(key);
      dropText_ = false;  // only the text of that one press is dropped
      break;
    case SDL_QUIT:
      CloseAsked();
      break;
    case SDL_SYSWMEVENT:
      if (DestroysWatchedXWindow(e)) CloseAsked();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        Show();
      break;
    default:
      break;
  }
}

void WindowHost::CloseAsked() {
  if (closeAsked_) return;
  closeAsked_ = true;
  keys_.push_back(Key::Scan(kAltX));
}

void WindowHost::TakeEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (XWindowGone()) CloseAsked();
  // A press and its text come in one go: text that comes later (from an
  // input method, say) is typed.
  dropText_ = false;
}

void WindowHost::Wait(std::uint64_t until) {
  const std::uint64_t now = MonotonicNs();
  until = std::min({until, NextVisibleChange(now), now + kLongestWaitNs});
  if (until <= now) {
    TakeEvents();
    return;
  }
  // SDL's timeout is in milliseconds: rounded up, so that the wait does not
  // end before the blink phase changes or the delay ends.
  const int timeout = static_cast<int>((until - now + kMs - 1) / kMs);
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, timeout)) HandleEvent(e);
  TakeEvents();
}

void WindowHost::Present(const Frame& frame) {
  if (!window_ || !frame.cells) return;
  const bool same = presented_ && shown_.SameAs(frame);
  TakeEvents();
  if (same) {
    RefreshBlink();
    return;
  }
  shown_.Keep(frame);
  blinkingCells_ = HasBlinkingCells(shown_.Cells());
  presented_ = true;
  Render();
}

bool WindowHost::KeyWaiting() {
  if (keyBytes_.Holding() || !window_) return true;
  TakeEvents();
  RefreshBlink();
  return !keys_.empty() || closeAsked_;
}

std::uint8_t WindowHost::ReadKeyByte() {
  if (keyBytes_.Holding()) return keyBytes_.TakeHeld();
  for (;;) {
    TakeEvents();
    // Without a window, or after it was closed and the course still asks
    // for a key, Alt-X ends the course.
    if (keys_.empty() && (!window_ || closeAsked_)) keys_.push_back(Key::Scan(kAltX));
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return keyBytes_.Give(key);
    }
    RefreshBlink();
    Wait(UINT64_MAX);
  }
}

void WindowHost::Bell() {
  // A window has no bell of its own: where the tones are not heard it draws
  // the eye instead (the desktop flashes a window that is not in front).
  if (window_) SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY);
}

void WindowHost::Delay(unsigned milliseconds) {
  const std::uint64_t deadline = speaker_.Delay(milliseconds);
  for (;;) {
    if (window_) {
      TakeEvents();
      RefreshBlink();
    }
    const std::uint64_t now = MonotonicNs();
    if (now >= deadline) return;
    // The last two milliseconds are slept exactly; SDL waits in whole ones.
    if (!window_ || deadline - now <= 2 * kMs) {
      SleepUntilNs(deadline);  // a signal: look again
      continue;
    }
    Wait(deadline - 2 * kMs);
  }
}

TimeOfDay WindowHost::Clock() { return LocalTimeOfDay(); }

}  // namespace console
