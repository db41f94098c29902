// The picture at a size that is no whole multiple of 720 x 400: a window
// smaller than the picture, or the aspect correction's 1.35 times the
// height. Pure.
//
// The window host copies a picture to the screen by repeating its pixels,
// which keeps a whole scale sharp. A side that is no whole multiple of the
// picture's is first resampled here by area: each new pixel is the average
// of the picture's pixels under it, weighted by how much of each it covers.
// So every stroke of the font keeps its share of the picture however far it
// is shrunk (a pixel picked from the nearest one drops whole strokes), and
// a stretched side blends only where two pixels meet.
#pragma once

#include <cstdint>
#include <span>

namespace console {

struct PictureSize {
  int width = 0, height = 0;
  bool operator==(const PictureSize&) const = default;
};

// The size to resample the 720 x 400 picture to, for a place of width x
// height on the screen: each side the picture's own when the place's side
// is a whole multiple of it, otherwise the place's side.
PictureSize ResampledSize(int width, int height);

// The 720 x 400 picture (0xRRGGBB values, row by row) resampled by area to
// size.width x size.height into out (that many values).
void ResamplePicture(std::span<const std::uint32_t> picture, PictureSize size,
                     std::span<std::uint32_t> out);

}  // namespace console
