#include "console/window_layout.h"

#include <algorithm>

#include "console/frame_renderer.h"

namespace console {

int PictureHeight(bool aspect) { return aspect ? kPictureHeight * 135 / 100 : kPictureHeight; }

int WindowScale(int width, int height, bool aspect) {
  return std::max(1, std::min(width / kPictureWidth, height / PictureHeight(aspect)));
}

PictureRect PlacePicture(int width, int height, bool aspect) {
  const int h1 = PictureHeight(aspect);
  PictureRect r;
  const int scale = std::min(width / kPictureWidth, height / h1);
  if (scale >= 1) {
    r.width = kPictureWidth * scale;
    r.height = h1 * scale;
  } else if (width * h1 <= height * kPictureWidth) {  // the width decides
    r.width = std::max(width, 1);
    r.height = std::max(width * h1 / kPictureWidth, 1);
  } else {
    r.height = std::max(height, 1);
    r.width = std::max(height * kPictureWidth / h1, 1);
  }
  r.x = (width - r.width) / 2;
  r.y = (height - r.height) / 2;
  return r;
}

}  // namespace console
