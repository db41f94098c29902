// The picture resampled by area where no whole scale fits: shrunk, no
// stroke of the font drops out; stretched in height only (the aspect
// correction), the columns stay as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/frame_renderer.h"
#include "console/picture_scaler.h"

namespace {

using console::kPictureHeight;
using console::kPictureWidth;
using console::PictureSize;

constexpr std::uint32_t kWhite = 0xFFFFFF;

std::vector<std::uint32_t> Resampled(const std::vector<std::uint32_t>& picture, PictureSize size) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width) * size.height, 0x123456);
  console::ResamplePicture(picture, size, out);
  return out;
}

unsigned Blue(std::uint32_t p) { return p & 0xFF; }

TEST(PictureScaler, OnlyASideThatIsNoWholeMultipleIsResampled) {
  struct Case {
    int width, height;
    PictureSize want;
  };
  const Case cases[] = {
      {720, 400, {720, 400}},   {1440, 800, {720, 400}},   {2160, 1200, {720, 400}},
      {720, 540, {720, 540}},   {1440, 1080, {720, 1080}}, {630, 350, {630, 350}},
      {700, 389, {700, 389}},   {1440, 400, {720, 400}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(console::ResampledSize(c.width, c.height), c.want) << c.width << "x" << c.height;
}

TEST(PictureScaler, ThePictureOwnSizeIsACopy) {
  std::vector<std::uint32_t> picture(console::kPicturePixels);
  for (std::size_t i = 0; i < picture.size(); ++i)
    picture[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  EXPECT_EQ(Resampled(picture, {kPictureWidth, kPictureHeight}), picture);
}

// One-pixel lines, nine pixels apart (as a column of the cells): shrunk,
// every line keeps its share of light (a line of 1 old pixel covers w / 720
// new ones, so the brighter of the two it falls on has at least half of
// that), and the light of the whole picture is kept.
TEST(PictureScaler, ShrunkEveryLineStays) {
  const PictureSize sizes[] = {{700, 389}, {630, 350}, {540, 300}, {360, 200}};
  for (const PictureSize size : sizes) {
    for (const bool across : {true, false}) {
      for (int phase = 0; phase < 9; ++phase) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height
                                        << (across ? " columns " : " rows ") << phase);
        std::vector<std::uint32_t> picture(console::kPicturePixels, 0);
        const int length = across ? kPictureWidth : kPictureHeight;
        const int newLength = across ? size.width : size.height;
        std::vector<int> lines;
        for (int at = phase; at < length; at += 9) lines.push_back(at);
        for (int at : lines)
          for (int i = 0; i < (across ? kPictureHeight : kPictureWidth); ++i)
            picture[across ? i * kPictureWidth + at : at * kPictureWidth + i] = kWhite;
        const std::vector<std::uint32_t> out = Resampled(picture, size);
        // Along the middle of the other side.
        const auto at = [&](int n) {
          return across ? out[(size.height / 2) * size.width + n] : out[n * size.width + size.width / 2];
        };
        long light = 0;
        for (int n = 0; n < newLength; ++n) light += Blue(at(n));
        EXPECT_NEAR(light, 255.0 * lines.size() * newLength / length, newLength / 2.0);
        for (int line : lines) {
          const int first = line * newLength / length;
          const int last = ((line + 1) * newLength - 1) / length;
          unsigned brightest = 0;
          for (int n = first; n <= last; ++n) brightest = std::max(brightest, Blue(at(n)));
          EXPECT_GE(brightest, 255u * newLength / (2 * length)) << "line " << line << " drops out";
        }
      }
    }
  }
}

// The aspect correction: 400 rows to 540 (scale 1) or 1080 (scale 2, the
// copy doubling each column). Columns of one colour from top to bottom come
// out exactly as they were; a row blends at most the two old rows it meets.
TEST(PictureScaler, StretchedInHeightTheColumnsStaySharp) {
  for (const int height : {540, 1080}) {
    SCOPED_TRACE(height);
    std::vector<std::uint32_t> stripes(console::kPicturePixels);
    for (int i = 0; i < console::kPicturePixels; ++i)
      stripes[static_cast<std::size_t>(i)] = (i % kPictureWidth) % 3 == 0 ? kWhite : 0x0000AA;
    EXPECT_EQ(Resampled(stripes, {kPictureWidth, height}), [&] {
      std::vector<std::uint32_t> want(static_cast<std::size_t>(kPictureWidth) * height);
      for (std::size_t i = 0; i < want.size(); ++i) want[i] = (i % kPictureWidth) % 3 == 0 ? kWhite : 0x0000AA;
      return want;
    }());

    std::vector<std::uint32_t> rows(console::kPicturePixels);
    for (int i = 0; i < console::kPicturePixels; ++i)
      rows[static_cast<std::size_t>(i)] = (i / kPictureWidth) % 2 ? kWhite : 0;
    const std::vector<std::uint32_t> out = Resampled(rows, {kPictureWidth, height});
    int mixed = 0;
    for (int y = 0; y < height; ++y) {
      const std::uint32_t first = out[static_cast<std::size_t>(y) * kPictureWidth];
      for (int x = 1; x < kPictureWidth; ++x)
        ASSERT_EQ(out[static_cast<std::size_t>(y) * kPictureWidth + x], first) << "row " << y;
      // New row y covers old rows [y * 400 / height, (y + 1) * 400 / height).
      const double lo = y * 400.0 / height, hi = (y + 1) * 400.0 / height;
      const bool oneOldRow = static_cast<int>(lo) == static_cast<int>(hi - 1e-9);
      if (oneOldRow)
        EXPECT_EQ(first, static_cast<int>(lo) % 2 ? kWhite : 0u) << "row " << y;
      else
        ++mixed;
    }
    EXPECT_LT(mixed, 400) << "a blend at most where two old rows meet";
  }
}

}  // namespace
