#include "console/x_guard.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

#include "runtime/scratchfiles.h"

namespace console {

namespace {

// Read in the handlers, which Xlib may call on another thread (the video
// driver's second connection wakes a waiting thread from any thread).
std::atomic<unsigned long> Watched{0};
std::atomic<bool> Gone{false};

int OnXError(Display*, XErrorEvent* error) {
  const unsigned long window = Watched.load();
  if (window != 0 && error->resourceid == window &&
      (error->error_code == BadWindow || error->error_code == BadDrawable))
    Gone = true;
  return 0;
}

[[noreturn]] int OnLostDisplay(Display*) {
  RemoveScratchFiles();
  _exit(0);
}

}  // namespace

void GuardXDisplay() {
  // Kept loaded for good: the handlers stay set after the display closes.
  static void* const xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!xlib) return;
  using SetError = XErrorHandler (*)(XErrorHandler);
  using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
  const auto setError = reinterpret_cast<SetError>(dlsym(xlib, "XSetErrorHandler"));
  const auto setIOError = reinterpret_cast<SetIOError>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setError) setError(OnXError);
  if (setIOError) setIOError(OnLostDisplay);
}

void WatchXWindow(SDL_Window* window) {
  unsigned long id = 0;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (window && SDL_GetWindowWMInfo(window, &wm) && wm.subsystem == SDL_SYSWM_X11) {
    id = wm.info.x11.window;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }
  Watched = id;
  Gone = false;
}

bool DestroysWatchedXWindow(const SDL_Event& e) {
  if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
    return false;
  const XEvent& x = e.syswm.msg->msg.x11.event;
  return x.type == DestroyNotify && Watched.load() != 0 && x.xdestroywindow.window == Watched.load();
}

bool XWindowGone() { return Gone.load(); }

}  // namespace console
