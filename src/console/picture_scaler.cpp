/*
 * Resizes the picture by area with integer weights. Shares works out, for one side, which old
 * pixels lie under each new one and by how much; ResamplePicture applies that to rows and, if the
 * width changes too, to columns. With both sides changing, the first pass leaves its sums
 * undivided and the second divides once, so rounding happens a single time.
 */
#include "console/picture_scaler.h"

#include <algorithm>
#include <vector>

#include "console/frame_renderer.h"

namespace console {

namespace {

// What one new pixel of a side takes from the old ones: weights of the old
// pixels first, first + 1, ..., summing to the old length.
struct Share {
  int first = 0;
  std::vector<std::uint32_t> weights;
};

// Measured in 1/to of an old pixel, new pixel o covers [o * from, (o + 1) *
// from) and old pixel i covers [i * to, (i + 1) * to).
std::vector<Share> Shares(int from, int to) {
  std::vector<Share> shares(static_cast<std::size_t>(to));
  for (int o = 0; o < to; ++o) {
    // With from = 3 and to = 2, new pixel 0 covers [0, 3) and takes weights 2 and 1 from old
    // pixels 0 and 1; new pixel 1 covers [3, 6) and takes 1 and 2 from old pixels 1 and 2.
    const long lo = static_cast<long>(o) * from, hi = lo + from;
    Share& s = shares[static_cast<std::size_t>(o)];
    s.first = static_cast<int>(lo / to);
    // hi is exclusive. Without the - 1, the last new pixel would get an entry of weight zero for
    // an old pixel past the end of the picture.
    const int last = static_cast<int>((hi - 1) / to);
    for (int i = s.first; i <= last; ++i) {
      const long start = std::max(lo, static_cast<long>(i) * to);
      const long end = std::min(hi, static_cast<long>(i + 1) * to);
      s.weights.push_back(static_cast<std::uint32_t>(end - start));
    }
  }
  return shares;
}

}  // namespace

// The sides are judged apart: 1440 x 540 gives 720 x 540, leaving the doubling of the width to the
// caller.
PictureSize ResampledSize(int width, int height) {
  return {width % kPictureWidth == 0 ? kPictureWidth : width,
          height % kPictureHeight == 0 ? kPictureHeight : height};
}

void ResamplePicture(std::span<const std::uint32_t> picture, PictureSize size,
                     std::span<std::uint32_t> out) {
  if (size.width < 1 || size.height < 1 || picture.size() < static_cast<std::size_t>(kPicturePixels) ||
      out.size() < static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height))
    return;
  const std::vector<Share> down = Shares(kPictureHeight, size.height);
  if (size.width == kPictureWidth) {  // the height only: rows blended, columns untouched
    for (int y = 0; y < size.height; ++y) {
      const Share& s = down[static_cast<std::size_t>(y)];
      std::uint32_t* to = out.data() + static_cast<std::size_t>(y) * kPictureWidth;
      const std::uint32_t* from = picture.data() + static_cast<std::size_t>(s.first) * kPictureWidth;
      // The new row lies within one old row, so it is copied unblended. At height 540, row 0 does
      // so, while row 1 takes 140 parts of old row 0 and 260 of old row 1.
      if (s.weights.size() == 1) {
        std::copy(from, from + kPictureWidth, to);
        continue;
      }
      for (int x = 0; x < kPictureWidth; ++x) {
        std::uint32_t c[3] = {0, 0, 0};
        for (std::size_t k = 0; k < s.weights.size(); ++k) {
          const std::uint32_t p = from[k * kPictureWidth + static_cast<std::size_t>(x)];
          c[0] += s.weights[k] * (p >> 16 & 0xFF);
          c[1] += s.weights[k] * (p >> 8 & 0xFF);
          c[2] += s.weights[k] * (p & 0xFF);
        }
        // The weights sum to 400, so dividing by that gives the average, and adding half first
        // rounds to nearest: 140 parts of 255 and 260 of 0 give 35900 / 400 = 89.
        constexpr std::uint32_t half = kPictureHeight / 2;
        to[x] = (c[0] + half) / kPictureHeight << 16 | (c[1] + half) / kPictureHeight << 8 |
                (c[2] + half) / kPictureHeight;
      }
    }
    return;
  }
  const std::vector<Share> across = Shares(kPictureWidth, size.width);
  // Across first: every old row to the new width, each channel as the sum of
  // its weighted pixels (at most 255 * 720 * 400 after both passes).
  const std::size_t w = static_cast<std::size_t>(size.width);
  // Three sums per pixel, red, green and blue, each at most 255 * 720 at this stage.
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(kPictureHeight) * w * 3);
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint32_t* in = picture.data() + static_cast<std::size_t>(y) * kPictureWidth;
    std::uint32_t* row = rows.data() + static_cast<std::size_t>(y) * w * 3;
    for (std::size_t x = 0; x < w; ++x) {
      const Share& s = across[x];
      std::uint32_t r = 0, g = 0, b = 0;
      for (std::size_t k = 0; k < s.weights.size(); ++k) {
        const std::uint32_t p = in[static_cast<std::size_t>(s.first) + k], wt = s.weights[k];
        r += wt * (p >> 16 & 0xFF);
        g += wt * (p >> 8 & 0xFF);
        b += wt * (p & 0xFF);
      }
      row[3 * x] = r;
      row[3 * x + 1] = g;
      row[3 * x + 2] = b;
    }
  }
  // Both passes' weights multiply to 720 * 400 = 288000 in total, the divisor for the finished
  // sums.
  const std::uint64_t whole = static_cast<std::uint64_t>(kPictureWidth) * kPictureHeight;
  for (int y = 0; y < size.height; ++y) {
    const Share& s = down[static_cast<std::size_t>(y)];
    std::uint32_t* to = out.data() + static_cast<std::size_t>(y) * w;
    for (std::size_t x = 0; x < w; ++x) {
      std::uint64_t c[3] = {0, 0, 0};
      for (std::size_t k = 0; k < s.weights.size(); ++k) {
        const std::uint32_t* from = rows.data() + (static_cast<std::size_t>(s.first) + k) * w * 3 + 3 * x;
        for (int ch = 0; ch < 3; ++ch) c[ch] += static_cast<std::uint64_t>(s.weights[k]) * from[ch];
      }
      std::uint32_t p = 0;
      // Red goes in first and is shifted up twice, ending in bits 16..23. The rounded quotient
      // cannot exceed 255, so no channel spills into the next.
      for (int ch = 0; ch < 3; ++ch) p = p << 8 | static_cast<std::uint32_t>((c[ch] + whole / 2) / whole);
      to[x] = p;
    }
  }
}

}  // namespace console
