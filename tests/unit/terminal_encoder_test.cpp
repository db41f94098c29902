// The terminal output encoder: colours at every colour level, the glyphs of
// all 256 bytes, the difference between frames, the blink phases, the
// cursor and synchronized update.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "console/terminal_encoder.h"
#include "runtime/cp866.h"

namespace {

using console::ColourLevel;
using console::Frame;
using console::TerminalEncoder;

struct Screen {
  std::array<std::uint8_t, console::kScreenBytes> cells{};
  int cursorColumn = 1, cursorRow = 1;
  std::uint16_t cursorShape = console::kHiddenCursor;

  explicit Screen(std::uint8_t ch = ' ', std::uint8_t attr = 0x07) { Fill(ch, attr); }
  void Fill(std::uint8_t ch, std::uint8_t attr) {
    for (int i = 0; i < console::kColumns * console::kRows; ++i) {
      cells[2 * i] = ch;
      cells[2 * i + 1] = attr;
    }
  }
  void Put(int column, int row, std::uint8_t ch, std::uint8_t attr = 0x07) {
    const int i = (row - 1) * console::kColumns + (column - 1);
    cells[2 * i] = ch;
    cells[2 * i + 1] = attr;
  }
  Frame frame() const {
    Frame f;
    f.cells = cells.data();
    f.cursorColumn = cursorColumn;
    f.cursorRow = cursorRow;
    f.cursorShape = cursorShape;
    return f;
  }
};

std::string Utf8(char32_t cp) {
  std::string s;
  cp866::AppendUtf8(s, cp);
  return s;
}

// The exact bytes of a first frame whose every cell is `ch` in one
// attribute: the screen cleared, one colour change, each row from its start.
std::string FullFrameOf(const std::string& sgr, char ch) {
  std::string out = "\x1b[0m\x1b[2J";
  for (int row = 1; row <= console::kRows; ++row) {
    out += row == 1 ? std::string("\x1b[H") : "\x1b[" + std::to_string(row) + "H";
    if (row == 1 && !sgr.empty()) out += "\x1b[" + sgr + "m";
    out += std::string(console::kColumns, ch);
  }
  return out + "\x1b[?25l";
}

struct ColourCase {
  std::uint8_t attr;
  ColourLevel level;
  const char* sgr;  // "" = the terminal's default rendition
};

const ColourCase kColourCases[] = {
    // Yellow on blue: the key bar and many windows.
    {0x1E, ColourLevel::kDirect, "38;2;255;255;85;48;2;0;0;170"},
    {0x1E, ColourLevel::k256, "38;5;227;48;5;19"},
    {0x1E, ColourLevel::k16, "93;44"},
    {0x1E, ColourLevel::k8, "1;33;44"},
    {0x1E, ColourLevel::kMonochrome, "1"},
    // Grey on black, the neutral attribute.
    {0x07, ColourLevel::kDirect, "38;2;170;170;170;48;2;0;0;0"},
    {0x07, ColourLevel::k256, "38;5;248;48;5;16"},
    {0x07, ColourLevel::k16, "37;40"},
    {0x07, ColourLevel::k8, "37;40"},
    {0x07, ColourLevel::kMonochrome, ""},
    // Black on grey: inverse.
    {0x70, ColourLevel::kDirect, "38;2;0;0;0;48;2;170;170;170"},
    {0x70, ColourLevel::k16, "30;47"},
    {0x70, ColourLevel::k8, "30;47"},
    {0x70, ColourLevel::kMonochrome, "7"},
    // Brown is VGA 6 (AA5500) and ANSI 3; red is VGA 4 and ANSI 1.
    {0x46, ColourLevel::kDirect, "38;2;170;85;0;48;2;170;0;0"},
    {0x46, ColourLevel::k256, "38;5;130;48;5;124"},
    {0x46, ColourLevel::k16, "33;41"},
    // Light cyan on magenta; cyan is VGA 3 and ANSI 6, magenta 5 in both.
    {0x5B, ColourLevel::kDirect, "38;2;85;255;255;48;2;170;0;170"},
    {0x5B, ColourLevel::k16, "96;45"},
    {0x5B, ColourLevel::k8, "1;36;45"},
    // Dark grey and white on green.
    {0x28, ColourLevel::k16, "90;42"},
    {0x28, ColourLevel::k8, "1;30;42"},
    {0x2F, ColourLevel::k256, "38;5;231;48;5;34"},
    {0x2F, ColourLevel::kMonochrome, "1"},
    // Black on cyan has a light background: reverse video without colours.
    {0x30, ColourLevel::kMonochrome, "7"},
    // The blink bit does not colour the cell.
    {0x9E, ColourLevel::k16, "93;44"},
};

TEST(TerminalEncoderTest, AttributesBecomeTheColoursOfEachLevel) {
  for (const ColourCase& c : kColourCases) {
    SCOPED_TRACE(testing::Message() << "attr " << std::hex << int(c.attr) << " level "
                                    << int(c.level));
    TerminalEncoder encoder(c.level);
    EXPECT_EQ(encoder.Encode(Screen('A', c.attr).frame(), true), FullFrameOf(c.sgr, 'A'));
  }
}

TEST(TerminalEncoderTest, EveryByteShowsItsGlyph) {
  TerminalEncoder encoder(ColourLevel::k16);
  Screen screen('X', 0x07);
  encoder.Encode(screen.frame(), true);
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    screen.Put(1, 1, static_cast<std::uint8_t>(b));
    const std::string want = b == 'X' ? "" : "\x1b[H" + Utf8(cp866::kGlyph[b]);
    EXPECT_EQ(encoder.Encode(screen.frame(), true), want);
    screen.Put(1, 1, 'X');
    encoder.Encode(screen.frame(), true);
  }
  // The PC glyphs of the control range and a few more, spelled out.
  const struct { std::uint8_t byte; const char* utf8; } kFixed[] = {
      {0x00, " "}, {0x10, "►"}, {0x11, "◄"}, {0x18, "↑"}, {0x19, "↓"}, {0x1A, "→"},
      {0x1B, "←"}, {0x1E, "▲"}, {0x1F, "▼"}, {0x7F, "⌂"}, {0xC4, "─"}, {0xDB, "█"},
      {0x80, "А"}, {0xEF, "я"}, {0xF0, "Ё"}, {0xFC, "№"},
  };
  for (const auto& f : kFixed) {
    SCOPED_TRACE(int(f.byte));
    screen.Put(1, 1, f.byte);
    EXPECT_EQ(encoder.Encode(screen.frame(), true), std::string("\x1b[H") + f.utf8);
    screen.Put(1, 1, 'X');
    encoder.Encode(screen.frame(), true);
  }
}

TEST(TerminalEncoderTest, SendsOnlyWhatChanged) {
  TerminalEncoder encoder(ColourLevel::k16);
  Screen screen('X', 0x07);
  encoder.Encode(screen.frame(), true);
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "");

  struct Change {
    const char* what;
    std::vector<std::tuple<int, int, char, std::uint8_t>> cells;  // column, row, ch, attr
    std::string bytes;
    // Cells that differ from the screen above in both frames (not changed).
    std::vector<std::tuple<int, int, char, std::uint8_t>> unchanged = {};
  };
  const Change kChanges[] = {
      {"one cell", {{34, 12, 'a', 0x07}}, "\x1b[12;34Ha"},
      {"a run", {{1, 3, 'a', 0x07}, {2, 3, 'b', 0x07}, {3, 3, 'c', 0x07}}, "\x1b[3Habc"},
      {"a short gap is written again",
       {{10, 5, '1', 0x07}, {13, 5, '2', 0x07}},
       "\x1b[5;10H1XX2"},
      {"a long gap is skipped", {{10, 5, '1', 0x07}, {30, 5, '2', 0x07}}, "\x1b[5;10H1\x1b[19C2"},
      {"a gap in other colours is skipped",
       {{10, 6, '1', 0x1E}, {12, 6, '2', 0x1E}},
       "\x1b[6;10H\x1b[93;44m1\x1b[C2"},
      {"the next row", {{80, 7, 'a', 0x07}, {1, 8, 'b', 0x07}}, "\x1b[7;80Ha\x1b[8Hb"},
      {"the bottom-right cell", {{80, 25, 'z', 0x07}}, "\x1b[25;80Hz"},
      {"a blank in another colour changes only the background",
       {{5, 9, ' ', 0x1F}},
       "\x1b[9;5H\x1b[44m "},
      {"a gap of blanks on another background is skipped",
       {{10, 10, '1', 0x07}, {13, 10, '2', 0x07}},
       "\x1b[10;10H1\x1b[2C2",
       {{11, 10, ' ', 0x17}, {12, 10, ' ', 0x17}}},
      {"a gap of blanks on the same background is written again, whatever their foreground",
       {{10, 11, '1', 0x07}, {13, 11, '2', 0x07}},
       "\x1b[11;10H1  2",
       {{11, 11, ' ', 0x0E}, {12, 11, ' ', 0x01}}},
  };
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.what);
    Screen before = screen;
    for (const auto& [col, row, ch, attr] : c.unchanged)
      before.Put(col, row, static_cast<std::uint8_t>(ch), attr);
    Screen changed = before;
    for (const auto& [col, row, ch, attr] : c.cells)
      changed.Put(col, row, static_cast<std::uint8_t>(ch), attr);
    TerminalEncoder e(ColourLevel::k16);
    e.Encode(before.frame(), true);
    EXPECT_EQ(e.Encode(changed.frame(), true), c.bytes);
    EXPECT_EQ(e.Encode(changed.frame(), true), "");
  }
}

TEST(TerminalEncoderTest, CursorIsPlacedAndShownAtTheEnd) {
  TerminalEncoder encoder(ColourLevel::k16);
  Screen screen;
  screen.cursorShape = console::kUnderlineCursor;
  screen.cursorColumn = 5;
  screen.cursorRow = 3;
  const std::string first = encoder.Encode(screen.frame(), true);
  EXPECT_TRUE(first.ends_with("\x1b[3;5H\x1b[?25h")) << first;
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "");

  screen.cursorColumn = 6;
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[C");
  screen.cursorRow = 4;
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[4;6H");
  // Any shape with bit 13 set hides the cursor.
  for (std::uint16_t hidden : {std::uint16_t{0x2000}, std::uint16_t{0x2607},
                               std::uint16_t{0x3F0F}}) {
    screen.cursorShape = hidden;
    EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[?25l");
    EXPECT_EQ(encoder.Encode(screen.frame(), true), "");
    screen.cursorShape = 0x0007;
    EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[?25h");
  }
  // Text written moves the terminal's cursor: it is put back. (The blank
  // screen before needed no foreground colour.)
  screen.Put(1, 1, 'a');
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[H\x1b[37ma\x1b[4;6H");
}

TEST(TerminalEncoderTest, BlinkPhasesResendOnlyTheBlinkingCells) {
  TerminalEncoder encoder(ColourLevel::k16);
  Screen screen('X', 0x07);
  screen.Put(10, 10, 'B', 0x9E);
  screen.Put(11, 10, 'C', 0x9E);
  encoder.Encode(screen.frame(), true);
  EXPECT_TRUE(encoder.HasBlinkingCells());
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "");
  // Off: blanks in the background colour.
  EXPECT_EQ(encoder.Encode(screen.frame(), false), "\x1b[10;10H\x1b[44m  ");
  EXPECT_EQ(encoder.Encode(screen.frame(), false), "");
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[10;10H\x1b[93mBC");
  // A blinking blank looks the same in both phases.
  Screen blanks('X', 0x07);
  blanks.Put(1, 2, ' ', 0xC7);
  TerminalEncoder e(ColourLevel::k16);
  e.Encode(blanks.frame(), true);
  EXPECT_EQ(e.Encode(blanks.frame(), false), "");
  EXPECT_TRUE(e.HasBlinkingCells());
  e.Encode(Screen().frame(), false);
  EXPECT_FALSE(e.HasBlinkingCells());
}

TEST(TerminalEncoderTest, MonochromeHidesTextInItsBackgroundColour) {
  TerminalEncoder encoder(ColourLevel::kMonochrome);
  Screen screen('X', 0x07);
  encoder.Encode(screen.frame(), true);
  screen.Put(1, 1, 'A', 0x00);
  screen.Put(2, 1, 'B', 0x0F);
  screen.Put(3, 1, 'C', 0x07);
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[H \x1b[1mB\x1b[22mC");
}

TEST(TerminalEncoderTest, SynchronizedUpdateFramesTheChanges) {
  TerminalEncoder encoder(ColourLevel::kDirect, true);
  Screen screen;
  const std::string first = encoder.Encode(screen.frame(), true);
  EXPECT_TRUE(first.starts_with("\x1b[?2026h\x1b[0m\x1b[2J")) << first;
  EXPECT_TRUE(first.ends_with("\x1b[?25l\x1b[?2026l"));
  screen.Put(2, 2, 'q');
  EXPECT_EQ(encoder.Encode(screen.frame(), true),
            "\x1b[?2026h\x1b[2;2H\x1b[38;2;170;170;170mq\x1b[?2026l");
  // A cursor change alone needs no frame.
  screen.cursorShape = console::kUnderlineCursor;
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[H\x1b[?25h");
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "");
  // Without it the same change is bare.
  encoder.SetSynchronizedUpdate(false);
  screen.Put(2, 2, 'r');
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "\x1b[2;2Hr\x1b[H");
}

TEST(TerminalEncoderTest, InvalidateRepaintsEverything) {
  TerminalEncoder encoder(ColourLevel::k8);
  const Screen screen('A', 0x1E);
  const std::string first = encoder.Encode(screen.frame(), true);
  EXPECT_EQ(encoder.Encode(screen.frame(), true), "");
  encoder.Invalidate();
  EXPECT_EQ(encoder.Encode(screen.frame(), true), first);
}

TEST(TerminalEncoderTest, EnterAndLeaveSequences) {
  const TerminalEncoder encoder;
  const std::string enter = encoder.EnterSequence();
  EXPECT_NE(enter.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(enter.find("\x1b[?7l"), std::string::npos);
  const std::string leave = encoder.LeaveSequence();
  EXPECT_NE(leave.find("\x1b[0m"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?7h"), std::string::npos);
  EXPECT_NE(leave.find("\x1b[?1049l"), std::string::npos);
  EXPECT_TRUE(leave.ends_with("\x1b[?25h"));
}

}  // namespace
