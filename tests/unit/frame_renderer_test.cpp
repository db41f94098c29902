// The window host's picture: the built-in font against console-cyrillic's
// font file, glyph pixels and the ninth column, the VGA palette, blinking
// cells, the cursor's scan lines and the blink timing.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "console/frame_renderer.h"
#include "console/screen_font.h"

namespace {

using console::BlinkPhase;
using console::Frame;
using console::kPictureWidth;
using console::kVgaPalette;

constexpr const char* kFontFile = "/usr/share/console-cyrillic/866_8x16.psf";

std::vector<std::uint8_t> FontFile() {
  std::ifstream in(kFontFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bits of a glyph row as the font file has them (after its 4-byte header).
std::uint8_t FileRow(const std::vector<std::uint8_t>& psf, int ch, int line) {
  return psf[4 + ch * 16 + line];
}

struct Screen {
  std::array<std::uint8_t, console::kScreenBytes> cells{};
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(console::kPicturePixels, 0xDEAD);
  int cursorColumn = 1, cursorRow = 1;
  std::uint16_t cursorShape = console::kHiddenCursor;

  Screen() {
    for (int i = 0; i < console::kScreenBytes; i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
  }
  void Put(int column, int row, std::uint8_t ch, std::uint8_t attr) {
    const int i = 2 * ((row - 1) * console::kColumns + (column - 1));
    cells[i] = ch;
    cells[i + 1] = attr;
  }
  void Render(BlinkPhase phase = {}) {
    Frame f;
    f.cells = cells.data();
    f.cursorColumn = cursorColumn;
    f.cursorRow = cursorRow;
    f.cursorShape = cursorShape;
    console::RenderFrame(f, phase, pixels);
  }
  // Pixel (x, y) of the cell at column, row (1-based cells, 0-based pixels).
  std::uint32_t At(int column, int row, int x, int y) const {
    return pixels[((row - 1) * 16 + y) * kPictureWidth + (column - 1) * 9 + x];
  }
};

TEST(ScreenFont, IsTheFontFileGlyphForGlyph) {
  const std::vector<std::uint8_t> psf = FontFile();
  ASSERT_GE(psf.size(), 4u + 256 * 16) << kFontFile;
  ASSERT_EQ(psf[0], 0x36);
  ASSERT_EQ(psf[1], 0x04);
  for (int ch = 0; ch < 256; ++ch)
    for (int line = 0; line < 16; ++line)
      ASSERT_EQ(console::kScreenFont[ch][line], FileRow(psf, ch, line))
          << "glyph " << ch << " line " << line;
}

// Every pixel of a cell: the eight columns of the glyph in the foreground
// and background colours, and the ninth column blank except for C0h..DFh.
TEST(FrameRenderer, DrawsGlyphsWithTheNinthColumnRule) {
  const std::vector<std::uint8_t> psf = FontFile();
  ASSERT_GE(psf.size(), 4u + 256 * 16);
  struct Case {
    std::uint8_t ch, attr;
    bool ninthRepeats;
  };
  const Case cases[] = {
      {'A', 0x1E, false},   // yellow on blue
      {0x86, 0x70, false},  // "Ж", black on grey
      {0xB3, 0x1F, false},  // single vertical line: not in C0h..DFh
      {0xBA, 0x1F, false},  // double vertical line
      {0xBF, 0x1F, false},  // corner just below the range
      {0xC0, 0x4F, true},   // first of the range
      {0xC4, 0x1F, true},   // single horizontal line
      {0xCD, 0x1E, true},   // double horizontal line
      {0xDB, 0x02, true},   // full block
      {0xDF, 0x0A, true},   // last of the range
      {0xE0, 0x0A, false},  // "р", just after it
  };
  Screen s;
  int column = 1;
  for (const Case& c : cases) s.Put(column++, 7, c.ch, c.attr);
  s.Render();
  column = 1;
  for (const Case& c : cases) {
    const std::uint32_t fg = kVgaPalette[c.attr & 15], bg = kVgaPalette[c.attr >> 4];
    for (int y = 0; y < 16; ++y) {
      const std::uint8_t bits = FileRow(psf, c.ch, y);
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(s.At(column, 7, x, y), (bits & (0x80 >> x)) ? fg : bg)
            << "char " << int(c.ch) << " x " << x << " y " << y;
      const bool ninthLit = c.ninthRepeats && (bits & 1);
      ASSERT_EQ(s.At(column, 7, 8, y), ninthLit ? fg : bg) << "char " << int(c.ch) << " y " << y;
    }
    ++column;
  }
}

TEST(FrameRenderer, ColoursAreTheVgaPalette) {
  EXPECT_EQ(kVgaPalette[1], 0x0000AAu);  // blue
  EXPECT_EQ(kVgaPalette[6], 0xAA5500u);  // brown, not dark yellow
  EXPECT_EQ(kVgaPalette[14], 0xFFFF55u);
  // Each foreground on each background, through the full block's pixels and
  // a blank's.
  Screen s;
  for (int attr = 0; attr < 128; ++attr) s.Put(attr % 80 + 1, attr / 80 + 1, 0xDB, attr);
  s.Put(1, 20, ' ', 0x60);
  s.Render();
  for (int attr = 0; attr < 128; ++attr)
    ASSERT_EQ(s.At(attr % 80 + 1, attr / 80 + 1, 3, 3), kVgaPalette[attr & 15]) << attr;
  EXPECT_EQ(s.At(1, 20, 0, 0), 0xAA5500u);
}

TEST(FrameRenderer, BlinkingCellsShowTheirForegroundOnlyInTheOnPhase) {
  Screen s;
  s.Put(10, 5, 0xDB, 0x9E);  // blinking yellow on blue: bit 7 is no bright background
  s.Put(11, 5, 0xDB, 0x1E);  // the same without blink
  s.Render({true, true});
  EXPECT_EQ(s.At(10, 5, 4, 8), 0xFFFF55u);
  EXPECT_EQ(s.At(11, 5, 4, 8), 0xFFFF55u);
  s.Render({false, true});
  EXPECT_EQ(s.At(10, 5, 4, 8), 0x0000AAu);
  EXPECT_EQ(s.At(10, 5, 8, 8), 0x0000AAu);
  EXPECT_EQ(s.At(11, 5, 4, 8), 0xFFFF55u);
}

TEST(FrameRenderer, CursorCoversItsScanLinesInTheCellsForeground) {
  Screen s;
  s.Put(5, 3, ' ', 0x1E);
  s.cursorColumn = 5;
  s.cursorRow = 3;
  s.cursorShape = console::kUnderlineCursor;  // 0607h: lines 13 and 14
  s.Render({true, true});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 9; ++x)
      ASSERT_EQ(s.At(5, 3, x, y), (y == 13 || y == 14) ? 0xFFFF55u : 0x0000AAu) << x << "," << y;
  EXPECT_EQ(s.At(6, 3, 0, 13), 0x000000u);  // the next cell is untouched

  s.Render({true, false});  // the off phase of the cursor blink
  EXPECT_EQ(s.At(5, 3, 0, 13), 0x0000AAu);
  s.cursorShape = console::kHiddenCursor;
  s.Render({true, true});
  EXPECT_EQ(s.At(5, 3, 0, 13), 0x0000AAu);
}

TEST(FrameRenderer, CursorLinesOfAShape) {
  struct Case {
    std::uint16_t shape;
    bool shown;
    int first, last;
  };
  const Case cases[] = {
      {0x0607, true, 13, 14},  // the underline, as the VGA shows it on 16 lines
      {0x0007, true, 0, 15},   // a block given for 8 lines
      {0x0407, true, 8, 15},   // the lower half
      {0x0D0E, true, 13, 14},  // lines of the 16-line cell as they are
      {0x000F, true, 0, 15},
      {0x0E1F, true, 14, 15},  // clipped at the cell's last line
      {0x2000, false, 0, 0},   // hidden
      {0x2607, false, 0, 0},   // hidden with lines
      {0x0706, false, 0, 0},   // start after end: none on the VGA
      {0x1011, false, 0, 0},   // below the cell
  };
  for (const Case& c : cases) {
    int first = -1, last = -1;
    ASSERT_EQ(console::CursorLines(c.shape, first, last), c.shown) << std::hex << c.shape;
    if (c.shown) {
      EXPECT_EQ(first, c.first) << std::hex << c.shape;
      EXPECT_EQ(last, c.last) << std::hex << c.shape;
    }
  }
}

// 70 frames a second: the cursor changes every 8 frames, blinking cells
// every 16.
TEST(BlinkTiming, PhasesAndTheirChanges) {
  const auto frameNs = [](std::uint64_t frame) { return frame * 1'000'000'000ull / 70 + 1; };
  struct Case {
    std::uint64_t frame;
    bool attributeOn, cursorOn;
  };
  const Case cases[] = {
      {0, true, true},   {7, true, true},   {8, true, false},  {15, true, false},
      {16, false, true}, {24, false, false}, {31, false, false}, {32, true, true},
      {70 * 3600 + 16, false, true},  // an hour on, still in step
  };
  for (const Case& c : cases)
    EXPECT_EQ(console::BlinkPhaseAt(frameNs(c.frame)), (BlinkPhase{c.attributeOn, c.cursorOn}))
        << "frame " << c.frame;

  const std::uint64_t at = frameNs(3);
  EXPECT_EQ(console::NextBlinkChange(at, false, false), UINT64_MAX);
  const std::uint64_t cursor = console::NextBlinkChange(at, false, true);
  const std::uint64_t both = console::NextBlinkChange(at, true, true);
  const std::uint64_t cells = console::NextBlinkChange(at, true, false);
  EXPECT_EQ(cursor, both);
  EXPECT_FALSE(console::BlinkPhaseAt(cursor).cursorOn);
  EXPECT_TRUE(console::BlinkPhaseAt(cursor - 1).cursorOn);
  EXPECT_FALSE(console::BlinkPhaseAt(cells).attributeOn);
  EXPECT_TRUE(console::BlinkPhaseAt(cells - 1).attributeOn);
  EXPECT_NEAR(static_cast<double>(cells - at), 13 * 1e9 / 70, 1e6);
}

}  // namespace
