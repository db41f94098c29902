// The window host's picture on the desktop and in a window of any size.
#include <gtest/gtest.h>

#include "console/window_layout.h"

namespace {

using console::PictureRect;

TEST(WindowLayout, ScaleOfANewWindow) {
  struct Case {
    int width, height;
    bool aspect;
    int want;
  };
  const Case cases[] = {
      {1920, 1080, false, 2}, {1920, 1200, false, 2}, {2560, 1440, false, 3},
      {3840, 2160, false, 5}, {1280, 800, false, 1},  {1024, 768, false, 1},
      {640, 480, false, 1},   {1920, 1080, true, 2},  {2560, 1440, true, 2},
      {3840, 2160, true, 4},  {1440, 1079, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(console::WindowScale(c.width, c.height, c.aspect), c.want)
        << c.width << "x" << c.height << (c.aspect ? " aspect" : "");
}

TEST(WindowLayout, PictureCentredAtAWholeScale) {
  struct Case {
    int width, height;
    bool aspect;
    PictureRect want;
  };
  const Case cases[] = {
      {720, 400, false, {0, 0, 720, 400}},
      {1440, 800, false, {0, 0, 1440, 800}},
      {1920, 1080, false, {240, 140, 1440, 800}},
      {1439, 1000, false, {359, 300, 720, 400}},  // not yet room for scale 2
      {720, 540, true, {0, 0, 720, 540}},
      {1920, 1080, true, {240, 0, 1440, 1080}},
      {360, 400, false, {0, 100, 360, 200}},      // smaller: shrunk to fit
      {720, 200, false, {180, 0, 360, 200}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(console::PlacePicture(c.width, c.height, c.aspect), c.want)
        << c.width << "x" << c.height << (c.aspect ? " aspect" : "");
}

}  // namespace
