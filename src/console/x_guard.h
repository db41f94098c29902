// The window host's guard over Xlib, for a window on an X display. Xlib's
// own handlers end the program at once with exit code 1: at any X error
// (a request that names a window another program destroyed, say) and when
// the connection to the display is lost. These handlers end it the course's
// way instead:
// - An X error is ignored, unless it says that the course's own window is
//   gone. A window gone (destroyed by another program: that error, or the
//   window's DestroyNotify) counts as closed: the course ends through its
//   exit steps as Alt-X ends it (exit code 0).
// - A lost display (the X server ended, or a Wayland compositor with the X
//   server it ran): Xlib gives up the connection and ends the program once
//   its handler returns, and unwinding out of the handler would leave Xlib's
//   and the video driver's locks held in a display that can no longer be
//   used. So the handler never returns: it takes the steps an ending signal
//   takes (the scratch files are removed; the window went with the display)
//   and ends the program with exit code 0, as a closed window ends it.
//
// Xlib is reached through the library that the video driver loads itself
// (libX11.so.6), so the program does not depend on it.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace console {

// Sets the handlers, before the video driver opens the display (the driver
// keeps them behind its own). Does nothing where libX11 is not installed.
void GuardXDisplay();

// Watches the window (null: none) when it is an X window, and has its X
// events (SDL_SYSWMEVENT) delivered.
void WatchXWindow(SDL_Window* window);

// True when the event says that the watched window was destroyed.
bool DestroysWatchedXWindow(const SDL_Event& event);

// True once an X error said the watched window is gone.
bool XWindowGone();

}  // namespace console
