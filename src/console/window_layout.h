// Where the window host puts the 720 x 400 picture: the window's scale on
// the desktop and the picture's place in a window of any size. Pure.
//
// The picture is shown at the largest whole scale that fits (so every pixel
// of the font stays square and sharp), centred on black; a window smaller
// than the picture shows it shrunk to fit (by area: picture_scaler). With the aspect correction the
// picture is 1.35 times as tall (720 x 540 at scale 1, the 4:3 of a
// monitor of the time).
#pragma once

namespace console {

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureRect&) const = default;
};

// The height of the picture at scale 1.
int PictureHeight(bool aspect);

// The scale of a new window on a desktop area of width x height: the
// largest that fits, at least 1.
int WindowScale(int width, int height, bool aspect);

// The picture's place in a window (drawable) of width x height pixels.
PictureRect PlacePicture(int width, int height, bool aspect);

}  // namespace console
