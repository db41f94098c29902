// The window manager on the headless console: the delivered table, frames
// and titles, the stack (open, close, reopen, bring to the top), text output
// with wrapping and scrolling, the fatal stops and the exit step.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "runtime/programend.h"
#include "screen/screen.h"
#include "screen/windows.h"
#include "support/screen_probe.h"
#include "support/clean_start.h"

namespace {

using Cells = std::array<std::uint8_t, console::kScreenBytes>;

constexpr std::uint8_t kBackground = 0x13;

class WindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    StartClean(host);
    console::SetCursorShape(0x0B0C);
    InitScreen();
    InitWindows();
    // Something under the windows, different in every cell of a row.
    for (int r = 1; r <= 25; ++r) {
      std::string row;
      for (int c = 1; c <= 80; ++c) row += static_cast<char>('a' + (c + r) % 26);
      WriteCells(row, 1, r, kBackground);
    }
    background = Screenful();
  }
  void TearDown() override {
    console::Stop();
    ResetWindowState();
    ResetScreenState();
  }

  static Cells Screenful() { return console::Console.cells; }
  // Colours that tell the roles apart: border, title, low, normal, high, inverse.
  static void Make(WindowDesc& w, int x1, int y1, int x2, int y2, int frame = 1,
                   std::string_view title = "") {
    WindowInit(w, x1, y1, x2, y2, frame, 0x1A, 0x1B, 0x18, 0x17, 0x1E, 0x71, title);
  }
  // The cells of a window's rectangle as they are on the screen now.
  static std::vector<std::uint8_t> Face(const WindowDesc& w) {
    std::vector<std::uint8_t> face;
    for (int r = w.y1; r <= w.y2; ++r)
      for (int c = w.x1; c <= w.x2; ++c) {
        face.push_back(probe::CharAt(c, r));
        face.push_back(probe::AttrAt(c, r));
      }
    return face;
  }
  // True when every cell outside the rectangles is the background's.
  bool BackgroundOutside(std::initializer_list<const WindowDesc*> windows) const {
    const Cells now = Screenful();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        bool covered = false;
        for (const WindowDesc* w : windows)
          covered |= c >= w->x1 && c <= w->x2 && r >= w->y1 && r <= w->y2;
        const int at = CellOffset(c, r);
        if (!covered && (now[at] != background[at] || now[at + 1] != background[at + 1]))
          return false;
      }
    return true;
  }

  console::HeadlessHost host;
  Cells background{};
};

// --- The window table ------------------------------------------------------

TEST_F(WindowsTest, TableIsDeliveredWithRectanglesFramesAndTitles) {
  struct Row {
    WindowNumber n;
    int x1, y1, x2, y2, frame;
    std::string title;
  };
  const Row rows[] = {
      {kHelpWindow, 1, 1, 80, 24, 2, ""},
      {kQuestionsWindow, 1, 1, 80, 24, 2, ""},
      {kMainWindow, 1, 1, 80, 24, 2, ""},
      {kLeftWindow, 1, 1, 33, 17, 0, ""},
      {kSourceWindow, 33, 1, 59, 17, 0, " Исх.  текст "_cp},
      {kIOWindow, 59, 1, 80, 24, 0, " Вход / Выход "_cp},
      {kDataWindow, 1, 17, 80, 24, 0, " Переменные"_cp},
      {kErrorWindow, 1, 13, 80, 15, 2, " Ошибка"_cp},
      {kMessageWindow, 1, 11, 80, 13, 1, ""},
      {kStartWindow, 20, 8, 60, 16, 2, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("window " + std::to_string(row.n));
    const WindowDesc& w = Window(row.n);
    EXPECT_EQ(w.x1, row.x1);
    EXPECT_EQ(w.y1, row.y1);
    EXPECT_EQ(w.x2, row.x2);
    EXPECT_EQ(w.y2, row.y2);
    EXPECT_EQ(w.frameStyle, row.frame);
    EXPECT_EQ(w.title, row.title);
    EXPECT_EQ(w.state, 0);
    EXPECT_EQ(w.cursorX, 0);
    EXPECT_EQ(w.cursorY, 0);
    EXPECT_EQ(w.colours, ColorSet{});
  }
  EXPECT_EQ(Windows.count, 0);
  EXPECT_EQ(Windows.current, nullptr);
  EXPECT_EQ(Windows.normalColour, 7);
  EXPECT_EQ(Windows.highColour, 14);
  EXPECT_EQ(Windows.inverseColour, 112);
  EXPECT_EQ(Windows.boundY2, 25);
}

TEST_F(WindowsTest, WindowInitCutsTheTitleAndGivesBackAHeldBuffer) {
  WindowDesc w;
  Make(w, 1, 1, 10, 5);
  OpenWindow(w);
  CloseWindow();
  EXPECT_EQ(Windows.allocatedBuffers, 1);
  Make(w, 1, 1, 30, 5, 1, std::string(90, 'T'));
  EXPECT_EQ(w.state, 0);
  EXPECT_EQ(w.title, std::string(78, 'T'));
  EXPECT_EQ(Windows.allocatedBuffers, 0);
  EXPECT_EQ(Heap.used, 4000u);  // the scratch buffer only
  EXPECT_EQ(w.colours, (ColorSet{0x1A, 0x1B, 0x18, 0x17, 0x1E, 0x71}));
}

// --- Frames and titles -----------------------------------------------------

TEST_F(WindowsTest, FrameStylesDrawTheirCharacters) {
  struct Style {
    int style;
    std::string top, side, bottom;
  };
  const Style styles[] = {
      {1, "┌──┐"_cp, "│"_cp, "└──┘"_cp},
      {2, "╔══╗"_cp, "║"_cp, "╚══╝"_cp},
      {3, "╒══╕"_cp, "│"_cp, "└──┘"_cp},
      {4, "╓──╖"_cp, "║"_cp, "╙──╜"_cp},
      {5, "┌──┐"_cp, "│"_cp, "╘══╛"_cp},
  };
  for (const Style& s : styles) {
    SCOPED_TRACE("style " + std::to_string(s.style));
    WindowDesc w;
    Make(w, 5, 3, 8, 6, s.style);
    OpenWindow(w);
    EXPECT_EQ(probe::RowBytes(3, 5, 8), s.top);
    EXPECT_EQ(probe::RowBytes(4, 5, 5) + probe::RowBytes(5, 8, 8), s.side + s.side);
    EXPECT_EQ(probe::RowBytes(4, 6, 7), "  ");
    EXPECT_EQ(probe::RowBytes(6, 5, 8), s.bottom);
    EXPECT_TRUE(probe::RunHasAttr(3, 5, 8, 0x1A));
    EXPECT_TRUE(probe::RunHasAttr(6, 5, 8, 0x1A));
    EXPECT_TRUE(probe::RunHasAttr(5, 6, 7, 0x17));
    CloseWindow();
    DisposeWindow(w);
    EXPECT_EQ(Screenful(), background);
  }
}

TEST_F(WindowsTest, TitleIsCentredBetweenTheTopLines) {
  struct Case {
    int x2;
    std::string title, top;
  };
  const Case cases[] = {
      {20, "ABCD", "┌───────ABCD───────┐"_cp},     // width 20
      {21, "ABCD", "┌───────ABCD────────┐"_cp},    // width 21: the odd line goes right
      {20, "", "┌──────────────────┐"_cp},
      {10, "0123456789AB", "┌01234567┐"_cp},        // cut to width - 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("width " + std::to_string(c.x2) + " title " + c.title);
    WindowDesc w;
    Make(w, 1, 2, c.x2, 5, 1, c.title);
    OpenWindow(w);
    EXPECT_EQ(probe::RowBytes(2, 1, c.x2), c.top);
    const std::size_t at = c.top.find(c.title.substr(0, 4));
    if (!c.title.empty()) {
      EXPECT_EQ(probe::AttrAt(static_cast<int>(at) + 1, 2), 0x1B);
      EXPECT_EQ(probe::AttrAt(static_cast<int>(at), 2), 0x1A);
    }
    CloseWindow();
    DisposeWindow(w);
  }
}

TEST_F(WindowsTest, DrawFrameLeavesTheConsoleCursorAfterTheLastThingWritten) {
  WindowDesc framed, bare;
  Make(framed, 3, 4, 12, 8, 2, "T");
  Make(bare, 30, 4, 49, 8, 0, "Title");
  OpenWindow(framed);
  DrawFrame();
  EXPECT_EQ(console::CursorColumn(), 13);
  EXPECT_EQ(console::CursorRow(), 8);
  OpenWindow(bare);
  DrawFrame();
  EXPECT_EQ(console::CursorColumn(), 30 + (20 - 5) / 2 + 5);
  EXPECT_EQ(console::CursorRow(), 4);
}

TEST_F(WindowsTest, UnframedWindowShowsOnlyItsTitleOnTheBorder) {
  WindowDesc w;
  Make(w, 11, 5, 30, 9, 0, "Name");
  OpenWindow(w);
  // Title centred: (20 - 4) div 2 = 8 cells in.
  EXPECT_EQ(probe::RowBytes(5, 19, 22), "Name");
  EXPECT_TRUE(probe::RunHasAttr(5, 19, 22, 0x1B));
  // The rest of the border ring is what lay there before.
  EXPECT_TRUE(BackgroundOutside({&w}));
  for (int c = 11; c <= 30; ++c) {
    if (c >= 19 && c <= 22) continue;
    EXPECT_EQ(probe::AttrAt(c, 5), kBackground) << "column " << c;
    EXPECT_EQ(probe::AttrAt(c, 9), kBackground) << "column " << c;
  }
  for (int r = 6; r <= 8; ++r) {
    EXPECT_EQ(probe::AttrAt(11, r), kBackground);
    EXPECT_EQ(probe::AttrAt(30, r), kBackground);
    EXPECT_TRUE(probe::RunHasAttr(r, 12, 29, 0x17));
  }
  // The interior still starts one cell in.
  WriteWinAt("x", 1, 1, 0x1E);
  EXPECT_EQ(probe::CharAt(12, 6), 'x');
}

// --- Open, close, reopen ---------------------------------------------------

TEST_F(WindowsTest, NewWindowIsBlankAndCurrentWithItsColours) {
  WindowDesc w;
  Make(w, 21, 6, 40, 12);
  OpenWindow(w);
  EXPECT_EQ(w.state, 1);
  EXPECT_EQ(w.width, 20);
  EXPECT_EQ(w.height, 7);
  EXPECT_EQ(w.bufferSize, 20 * 7 * 2);
  EXPECT_EQ(w.stackLevel, 1);
  EXPECT_EQ(Windows.count, 1);
  EXPECT_EQ(Windows.current, &w);
  EXPECT_EQ(Windows.allocatedBuffers, 1);
  EXPECT_EQ(Windows.lowColour, 0x18);
  EXPECT_EQ(Windows.normalColour, 0x17);
  EXPECT_EQ(Windows.highColour, 0x1E);
  EXPECT_EQ(Windows.inverseColour, 0x71);
  EXPECT_EQ(console::TextAttr(), 0x17);
  EXPECT_EQ(w.cursorX, 1);
  EXPECT_EQ(w.cursorY, 1);
  EXPECT_EQ(console::CursorColumn(), 22);
  EXPECT_EQ(console::CursorRow(), 7);
  for (int r = 7; r <= 11; ++r) EXPECT_EQ(probe::RowBytes(r, 22, 39), std::string(18, ' '));
  EXPECT_TRUE(BackgroundOutside({&w}));
}

TEST_F(WindowsTest, CloseAndReopenKeepTheFaceAndTheCursor) {
  WindowDesc w;
  Make(w, 21, 6, 40, 12, 1, "Old");
  OpenWindow(w);
  WriteWinAt("kept text", 3, 2, 0x1E);
  const auto face = Face(w);

  EXPECT_EQ(CloseWindow(), &w);
  EXPECT_EQ(w.state, 2);
  EXPECT_EQ(w.stackLevel, 0);
  EXPECT_EQ(Windows.count, 0);
  EXPECT_EQ(Windows.current, nullptr);
  EXPECT_EQ(console::TextAttr(), 7);
  EXPECT_EQ(Screenful(), background);

  w.title = "New";  // the frame and title are drawn again on reopening
  OpenWindow(w);
  EXPECT_EQ(probe::RowBytes(8, 24, 32), "kept text");
  EXPECT_EQ(probe::RowBytes(6, 29, 31), "New");
  auto expected = face;
  for (int i = 0; i < 3; ++i) expected[(8 + i) * 2] = static_cast<std::uint8_t>("New"[i]);
  EXPECT_EQ(Face(w), expected);
  EXPECT_EQ(w.cursorX, 12);
  EXPECT_EQ(w.cursorY, 2);
  EXPECT_EQ(console::CursorColumn(), 33);
  EXPECT_EQ(console::CursorRow(), 8);
  EXPECT_EQ(Windows.allocatedBuffers, 1);

  // Disposed, it opens fresh.
  CloseWindow();
  DisposeWindow(w);
  EXPECT_EQ(w.state, 0);
  EXPECT_EQ(Windows.allocatedBuffers, 0);
  OpenWindow(w);
  EXPECT_EQ(probe::RowBytes(8, 22, 39), std::string(18, ' '));
  EXPECT_EQ(w.cursorX, 1);
  EXPECT_EQ(w.cursorY, 1);
}

TEST_F(WindowsTest, ClosingTheTopWindowGivesBackTheOneBelow) {
  WindowDesc a, b;
  Make(a, 5, 3, 30, 10);
  WindowInit(b, 20, 6, 60, 15, 2, 0x2A, 0x2B, 0x28, 0x27, 0x2E, 0x72, "");
  OpenWindow(a);
  WriteWinAt("in a", 4, 3, 0x1E);
  OpenWindow(b);
  EXPECT_EQ(a.savedCursorX, 8);
  EXPECT_EQ(a.savedCursorY, 3);
  WriteWin("in b", 0x2E);
  const Cells withBoth = Screenful();

  EXPECT_EQ(CloseWindow(), &b);
  EXPECT_EQ(Windows.current, &a);
  EXPECT_EQ(Windows.count, 1);
  EXPECT_EQ(Windows.normalColour, 0x17);
  EXPECT_EQ(console::TextAttr(), 0x17);
  EXPECT_EQ(console::CursorColumn(), 5 + 8);
  EXPECT_EQ(console::CursorRow(), 3 + 3);
  EXPECT_TRUE(BackgroundOutside({&a}));
  EXPECT_EQ(probe::RowBytes(6, 9, 12), "in a");

  OpenWindow(b);
  EXPECT_EQ(Screenful(), withBoth);
  CloseWindow();
  CloseWindow();
  EXPECT_EQ(CloseWindow(), nullptr);
  EXPECT_EQ(Screenful(), background);
}

TEST_F(WindowsTest, BuriedWindowComesToTheTopInOneStep) {
  WindowDesc a, b;
  Make(a, 5, 3, 30, 10);
  Make(b, 20, 6, 60, 15);
  OpenWindow(a);
  for (int row = 1; row <= 6; ++row) WriteWinAt(std::string(24, 'A'), 1, row, 0x1E);
  GotoWindowXY(5, 2);
  const auto faceA = Face(a);
  OpenWindow(b);
  for (int row = 1; row <= 8; ++row) WriteWinAt(std::string(39, 'B'), 1, row, 0x1E);
  const auto faceB = Face(b);

  const long writes = Screen.screenWrites;
  const int presents = host.Presents();
  OpenWindow(a);
  EXPECT_EQ(Screen.screenWrites, writes + 1);
  EXPECT_EQ(host.Presents(), presents);

  // A is whole again over B; B keeps its own text where A does not cover it.
  EXPECT_EQ(Face(a), faceA);
  EXPECT_EQ(probe::RowBytes(12, 21, 59), std::string(39, 'B'));
  EXPECT_EQ(probe::RowBytes(8, 31, 59), std::string(29, 'B'));
  EXPECT_EQ(Windows.current, &a);
  EXPECT_EQ(Windows.stack[1], &b);
  EXPECT_EQ(Windows.stack[2], &a);
  EXPECT_EQ(a.stackLevel, 2);
  EXPECT_EQ(b.stackLevel, 1);
  EXPECT_EQ(console::CursorColumn(), 5 + 5);
  EXPECT_EQ(console::CursorRow(), 3 + 2);
  EXPECT_TRUE(BackgroundOutside({&a, &b}));

  // Closing A shows B whole, and closing B the screen under both.
  CloseWindow();
  EXPECT_EQ(Windows.current, &b);
  EXPECT_EQ(Face(b), faceB);
  EXPECT_TRUE(BackgroundOutside({&b}));
  CloseWindow();
  EXPECT_EQ(Screenful(), background);
}

TEST_F(WindowsTest, BringingTheBottomOfThreeUpKeepsTheOthersInOrder) {
  WindowDesc a, b, c;
  Make(a, 1, 1, 30, 12);
  Make(b, 10, 5, 45, 18);
  Make(c, 25, 9, 70, 22);
  OpenWindow(a);
  WriteWin(std::string(28 * 10, 'a'), 0x1E);
  const auto faceA = Face(a);
  OpenWindow(b);
  WriteWin(std::string(34 * 12, 'b'), 0x1E);
  OpenWindow(c);
  WriteWin(std::string(44 * 12, 'c'), 0x1E);

  OpenWindow(a);
  EXPECT_EQ(Face(a), faceA);
  EXPECT_EQ(Windows.stack[1], &b);
  EXPECT_EQ(Windows.stack[2], &c);
  EXPECT_EQ(Windows.stack[3], &a);
  // Where B and C overlap outside A, C is still over B.
  EXPECT_EQ(probe::CharAt(40, 15), 'c');
  EXPECT_EQ(probe::CharAt(12, 15), 'b');

  CloseWindow();  // a
  EXPECT_EQ(Windows.current, &c);
  EXPECT_EQ(probe::CharAt(26, 10), 'c');
  EXPECT_EQ(probe::CharAt(15, 8), 'b');
  CloseWindow();  // c
  EXPECT_EQ(probe::CharAt(40, 15), 'b');
  EXPECT_TRUE(BackgroundOutside({&b}));
  CloseWindow();  // b
  EXPECT_EQ(Screenful(), background);
}

TEST_F(WindowsTest, OpeningTheCurrentWindowChangesNothing) {
  WindowDesc w;
  Make(w, 10, 10, 30, 15);
  OpenWindow(w);
  WriteWin("abc", 0x1E);
  const Cells before = Screenful();
  const long writes = Screen.screenWrites;
  OpenWindow(w);
  EXPECT_EQ(Screenful(), before);
  EXPECT_EQ(Screen.screenWrites, writes);
  EXPECT_EQ(w.cursorX, 4);
  EXPECT_EQ(Windows.count, 1);
}

// --- Text output -------------------------------------------------------------

class WriteWinTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    Make(w, 11, 3, 32, 9);  // interior 20 wide, 5 high: columns 12..31, rows 4..8
    OpenWindow(w);
    for (int row = 1; row <= 5; ++row) WriteWinAt(std::string(20, '0' + row), 1, row, 0x1E);
  }
  WindowDesc w;
};

TEST_F(WriteWinTest, TextPastTheLastRowScrollsTheInterior) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123";
  WriteWinAt(text, 1, 5, 0x1C);
  EXPECT_EQ(probe::RowBytes(4, 12, 31), std::string(20, '2'));
  EXPECT_EQ(probe::RowBytes(6, 12, 31), std::string(20, '4'));
  EXPECT_EQ(probe::RowBytes(7, 12, 31), text.substr(0, 20));
  EXPECT_EQ(probe::RowBytes(8, 12, 31), text.substr(20) + std::string(10, ' '));
  EXPECT_TRUE(probe::RunHasAttr(8, 12, 21, 0x1C));
  EXPECT_TRUE(probe::RunHasAttr(8, 22, 31, 0x17));  // the scroll fill
  EXPECT_EQ(w.cursorX, 11);
  EXPECT_EQ(w.cursorY, 5);
  EXPECT_EQ(console::CursorColumn(), 22);
  EXPECT_EQ(console::CursorRow(), 8);
  // The frame did not move.
  EXPECT_EQ(probe::RowBytes(3, 11, 12), "┌─"_cp);
  EXPECT_EQ(probe::RowBytes(9, 11, 12), "└─"_cp);
  EXPECT_EQ(probe::RowBytes(8, 32, 32), "│"_cp);
}

TEST_F(WriteWinTest, AFullRowLeavesTheCursorOnePastItUntilTheNextCharacter) {
  WriteWinAt(std::string(20, 'x'), 1, 2, 0x1C);
  EXPECT_EQ(w.cursorX, 21);
  EXPECT_EQ(w.cursorY, 2);
  EXPECT_EQ(console::CursorColumn(), 31);  // the last interior column
  EXPECT_EQ(console::CursorRow(), 5);
  WriteWin("y", 0x1C);
  EXPECT_EQ(probe::CharAt(12, 6), 'y');
  EXPECT_EQ(probe::RowBytes(6, 13, 31), std::string(19, '3'));
  EXPECT_EQ(w.cursorX, 2);
  EXPECT_EQ(w.cursorY, 3);
}

TEST_F(WriteWinTest, EmptyTextOnlyPlacesTheConsoleCursor) {
  GotoWindowXY(4, 3);
  console::SetCursor(1, 1);
  const Cells before = Screenful();
  WriteWin("", 0x1C);
  EXPECT_EQ(Screenful(), before);
  EXPECT_EQ(console::CursorColumn(), 15);
  EXPECT_EQ(console::CursorRow(), 6);
}

TEST_F(WriteWinTest, WriteWinLnEndsTheRowAndScrollsAtTheBottom) {
  WriteWinLnAt("line", 3, 4, 0x1C);
  EXPECT_EQ(probe::RowBytes(7, 14, 17), "line");
  EXPECT_EQ(w.cursorX, 1);
  EXPECT_EQ(w.cursorY, 5);

  WriteWinLn("last", 0x1C);
  EXPECT_EQ(probe::RowBytes(7, 12, 31), "last" + std::string(16, '5'));
  EXPECT_EQ(probe::RowBytes(8, 12, 31), std::string(20, ' '));
  EXPECT_EQ(w.cursorY, 5);
  EXPECT_EQ(console::CursorColumn(), 12);
  EXPECT_EQ(console::CursorRow(), 8);
}

// Text at a position just past the interior (the row below it, the column
// after it, the cell beyond the corner) never reaches the frame.
TEST_F(WriteWinTest, TextJustPastTheInteriorLeavesTheFrameAlone) {
  const std::pair<int, int> kPositions[] = {{1, 6}, {20, 6}, {21, 5}, {21, 6}, {1, 7}};
  for (const auto& [x, y] : kPositions) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    const Cells before = Screenful();
    WriteWinAt("zz", x, y, 0x1C);
    for (int c = 11; c <= 32; ++c) {
      EXPECT_EQ(probe::CharAt(c, 9), before[((9 - 1) * 80 + c - 1) * 2]) << "column " << c;
      EXPECT_EQ(probe::AttrAt(c, 9), before[((9 - 1) * 80 + c - 1) * 2 + 1]) << "column " << c;
    }
    for (int r = 3; r <= 9; ++r)
      EXPECT_EQ(probe::CharAt(32, r), before[((r - 1) * 80 + 32 - 1) * 2]) << "row " << r;
    EXPECT_TRUE(BackgroundOutside({&w}));
  }
}

TEST_F(WriteWinTest, CursorPlacedPastTheInteriorStaysInsideOnTheConsole) {
  GotoWindowXY(40, 30);
  EXPECT_EQ(w.cursorX, 40);
  EXPECT_EQ(console::CursorColumn(), 31);
  EXPECT_EQ(console::CursorRow(), 8);
  const Cells before = Screenful();
  WriteWin("z", 0x1C);  // wraps, scrolls once, and the row is still below
  EXPECT_EQ(probe::RowBytes(4, 12, 31), std::string(20, '2'));
  EXPECT_EQ(probe::CharAt(12, 8), ' ');
  EXPECT_TRUE(BackgroundOutside({&w}));
  EXPECT_NE(Screenful(), before);
}

TEST_F(WindowsTest, WindowWithoutInteriorTakesNoText) {
  WindowDesc thin;
  Make(thin, 10, 10, 11, 14);
  OpenWindow(thin);
  WriteWin("nothing fits", 0x1C);
  WriteWinLn("nor here", 0x1C);
  EXPECT_EQ(probe::RowBytes(10, 10, 11), "┌┐"_cp);
  EXPECT_TRUE(BackgroundOutside({&thin}));
  for (int r = 11; r <= 13; ++r) EXPECT_EQ(probe::RowBytes(r, 10, 11), "││"_cp);
}

TEST_F(WindowsTest, ClearWindowBlanksTheInteriorInTheNormalColour) {
  WindowDesc w;
  Make(w, 2, 2, 12, 6, 1, "T");
  OpenWindow(w);
  WriteWinAt("text", 2, 2, 0x1E);
  ClearWindow();
  for (int r = 3; r <= 5; ++r) {
    EXPECT_EQ(probe::RowBytes(r, 3, 11), std::string(9, ' '));
    EXPECT_TRUE(probe::RunHasAttr(r, 3, 11, 0x17));
  }
  EXPECT_EQ(probe::RowBytes(2, 2, 12), "┌────T────┐"_cp);
  EXPECT_EQ(w.cursorX, 1);
  EXPECT_EQ(console::CursorColumn(), 3);
  EXPECT_EQ(console::CursorRow(), 3);
}

// --- Fatal stops and the exit step -----------------------------------------

TEST_F(WindowsTest, WindowBufferThatCannotBeHadStopsTheProgram) {
  WindowDesc a, b;
  Make(a, 1, 1, 20, 10);
  Make(b, 1, 1, 80, 24);
  OpenWindow(a);
  Heap.capacity = Heap.used + 80 * 24 * 2 - 1;
  EXPECT_THROW(OpenWindow(b), FatalStop);
  EXPECT_EQ(ProgramEnd.fatalMessage, "Недостаточно памяти новому окну  - 1 уже распределено. "_cp);
  EXPECT_EQ(Windows.current, &a);
  EXPECT_EQ(Windows.count, 1);

  RunExitSteps();
  EXPECT_EQ(Windows.count, 0);
  EXPECT_EQ(Windows.allocatedBuffers, 0);
  EXPECT_EQ(Heap.used, 0u);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(probe::RowBytes(r), std::string(80, ' '));
}

TEST_F(WindowsTest, FiftyFirstWindowStopsTheProgram) {
  std::vector<WindowDesc> many(kMaxOpenWindows + 1);
  for (int i = 0; i < kMaxOpenWindows; ++i) {
    Make(many[i], 1 + i, 1 + i % 20, 10 + i, 4 + i % 20);
    OpenWindow(many[i]);
  }
  EXPECT_EQ(Windows.count, 50);
  Make(many[50], 60, 1, 70, 5);
  EXPECT_THROW(OpenWindow(many[50]), FatalStop);
  EXPECT_EQ(ProgramEnd.fatalMessage, "Получить на 1 экране  > 50 окон нельзя.    "_cp);
  EXPECT_EQ(Windows.count, 50);
  EXPECT_EQ(Windows.current, &many[49]);

  // A buried window still comes to the top with a full stack.
  OpenWindow(many[0]);
  EXPECT_EQ(Windows.stack[50], &many[0]);

  RunExitSteps();
  EXPECT_EQ(Windows.count, 0);
  EXPECT_EQ(Windows.allocatedBuffers, 0);
  EXPECT_EQ(Heap.used, 0u);
  EXPECT_EQ(console::TextAttr(), 7);
}

TEST_F(WindowsTest, ExitStepClosesEveryWindowAndRestoresTheScreen) {
  WindowDesc& main = Window(kMainWindow);
  WindowInit(main, 1, 1, 80, 24, 2, 0x1F, 0x1E, 0x17, 0x17, 0x1E, 0x71, "");
  OpenWindow(main);
  OpenWindow(Window(kErrorWindow));
  WriteWin("boom", 0x4F);
  SetCursorShape(kHiddenCursorShape);
  EXPECT_EQ(Heap.used, 4000u + 80 * 24 * 2 + 80 * 3 * 2);

  RunExitSteps();
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(probe::RowBytes(r), std::string(80, ' ')) << "row " << r;
    EXPECT_TRUE(probe::RunHasAttr(r, 1, 80, 7)) << "row " << r;
  }
  EXPECT_EQ(GetCursorShape(), 0x0B0C);
  EXPECT_EQ(console::TextAttr(), 7);
  EXPECT_EQ(Windows.count, 0);
  EXPECT_EQ(main.state, 0);
  EXPECT_EQ(Window(kErrorWindow).state, 0);
  EXPECT_FALSE(Screen.scratch);
  EXPECT_EQ(Heap.used, 0u);
}

}  // namespace
