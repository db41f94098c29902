// The end-to-end tests' screenshot: the picture of an X window (by its id,
// or the root window) written as a binary PPM (P6).
//
// Usage: xshot <window id | root> <out.ppm>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xshot <window id | root> <out.ppm>\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xshot: cannot open the display\n");
    return 1;
  }
  const std::string which = argv[1];
  const Window window =
      which == "root" ? DefaultRootWindow(display) : std::strtoul(which.c_str(), nullptr, 0);
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(display, window, &attrs)) {
    std::fprintf(stderr, "xshot: no window %s\n", argv[1]);
    return 1;
  }
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attrs.width),
                            static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "xshot: cannot read the window\n");
    return 1;
  }
  FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "xshot: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(out, "P6\n%d %d\n255\n", attrs.width, attrs.height);
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    const unsigned long v = (pixel >> shift) & mask;
    return static_cast<unsigned char>(mask ? v * 255 / mask : 0);
  };
  for (int y = 0; y < attrs.height; ++y) {
    for (int x = 0; x < attrs.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const unsigned char rgb[3] = {channel(p, image->red_mask), channel(p, image->green_mask),
                                    channel(p, image->blue_mask)};
      std::fwrite(rgb, 1, 3, out);
    }
  }
  const bool ok = std::fclose(out) == 0;
  XDestroyImage(image);
  XCloseDisplay(display);
  return ok ? 0 : 1;
}
