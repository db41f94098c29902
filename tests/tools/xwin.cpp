// What the window end-to-end test asks of the X server beyond xdotool:
//
//   xwin shot <window id | root> <out.ppm>   the window's picture as a binary PPM
//   xwin close <window id>                   ask the window to close, as a
//                                            window manager's close button does
//   xwin minsize <window id>                 the smallest size the window asks
//                                            the window manager to keep, "W H"
//                                            ("none" when it asks for none)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// An X error says which request failed on which window, and xwin fails.
int OnXError(Display* display, XErrorEvent* error) {
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "xwin: %s (request %d) on window 0x%lx\n", text, error->request_code,
               error->resourceid);
  std::exit(1);
}

Window WindowArg(Display* display, const std::string& which) {
  return which == "root" ? DefaultRootWindow(display) : std::strtoul(which.c_str(), nullptr, 0);
}

unsigned char Channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  const unsigned long v = (pixel >> shift) & mask;
  return static_cast<unsigned char>(mask ? v * 255 / mask : 0);
}

int Shot(Display* display, Window window, const char* path) {
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(display, window, &attrs)) {
    std::fprintf(stderr, "xwin: no such window\n");
    return 1;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attrs.width),
                            static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "xwin: cannot read the window\n");
    return 1;
  }
  FILE* out = std::fopen(path, "wb");
  if (!out) {
    std::fprintf(stderr, "xwin: cannot write %s\n", path);
    XDestroyImage(image);
    return 1;
  }
  std::fprintf(out, "P6\n%d %d\n255\n", attrs.width, attrs.height);
  for (int y = 0; y < attrs.height; ++y) {
    for (int x = 0; x < attrs.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const unsigned char rgb[3] = {Channel(p, image->red_mask), Channel(p, image->green_mask),
                                    Channel(p, image->blue_mask)};
      std::fwrite(rgb, 1, 3, out);
    }
  }
  XDestroyImage(image);
  return std::fclose(out) == 0 ? 0 : 1;
}

int Close(Display* display, Window window) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(display, window, False, NoEventMask, &e)) return 1;
  XSync(display, False);
  return 0;
}

int MinSize(Display* display, Window window) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(display, window, &hints, &supplied) || !(hints.flags & PMinSize)) {
    std::printf("none\n");
    return 0;
  }
  std::printf("%d %d\n", hints.min_width, hints.min_height);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (!((command == "shot" && argc == 4) || ((command == "close" || command == "minsize") && argc == 3))) {
    std::fprintf(stderr,
                 "usage: xwin shot <window id | root> <out.ppm> | xwin close <window id> |"
                 " xwin minsize <window id>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xwin: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(OnXError);
  const Window window = WindowArg(display, argv[2]);
  const int code = command == "shot"    ? Shot(display, window, argv[3])
                   : command == "close" ? Close(display, window)
                                        : MinSize(display, window);
  XCloseDisplay(display);
  return code;
}
