// The arrays lesson from end to end: the 9 x 9 grid of A in the left
// window, storing C into A[X, Y] and writing A[X, Y] out, the index test
// with its message, the readers, the addresses and the restart.
#include <cstdint>
#include <cstring>
#include <string>

#include "lessons/basic/arrays.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::AttrAt;
using probe::CharAt;
using probe::RowBytes;
using probe::RowText;

// Screen rows of the data window's variable rows (three variables: the
// divider on row 18, header and rule below it).
constexpr int kRowC = 21, kRowX = 22, kRowY = 23;

// The screen cell of A[x, y]: the left window's interior starts at column 2,
// row 2, and the cell stands at window column 2x + 2, row y + 2.
int CellColumn(int x) { return 2 * x + 3; }
int CellRow(int y) { return y + 3; }

// True when the grid on the screen shows every element of A.
bool GridShowsTheArray() {
  for (int x = 1; x <= 9; ++x)
    for (int y = 1; y <= 9; ++y)
      if (CharAt(CellColumn(x), CellRow(y)) != Arrays.A[x - 1][y - 1]) return false;
  return true;
}

class ArraysScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(13);  // Массив
  }
  // Sets C, X and Y through their readers.
  void ReadAll(char c, int x, int y) {
    Readln(1, std::string(1, c));
    Readln(2, std::to_string(x));
    Readln(3, std::to_string(y));
  }
};

TEST_F(ArraysScenario, GridOfTheArrayReplacesTheIntroduction) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 13);
    EXPECT_EQ(Window(kHelpWindow).title, " Массив Спр. "_cp);
    // The introduction stands in the left window while the prompt waits.
    EXPECT_EQ(RowText(2, 3, 6), "Урок");
  });
  Type(' ');
  Check([] {
    // Items of width 17 with the I/O window: the menu in columns 31..51.
    EXPECT_EQ(LessonMenu.window.x1, 31);
    EXPECT_EQ(LessonMenu.window.x2, 51);
    EXPECT_EQ(LessonMenu.count, 5);
    EXPECT_EQ(RowText(7, 32, 50), " Writeln(A[X, Y]); ");
    EXPECT_EQ(RowText(18, 1, 2), "╟─");
    EXPECT_EQ(RowText(18, 31, 31), "┴");
    EXPECT_EQ(RowText(kRowC, 2, 20), " C      │ Char     ");
    EXPECT_EQ(RowText(kRowX, 2, 20), " X      │ Byte     ");
    EXPECT_EQ(RowText(kRowY, 2, 20), " Y      │ Byte     ");
    // The index labels, the column numbers and the row numbers.
    const ColorSet& colours = Window(kLeftWindow).colours;
    EXPECT_EQ(RowText(3, 2, 30), "   1 2 3 4 5 6 7 8 9 X       ");
    EXPECT_EQ(RowText(13, 2, 30), " Y                           ");
    EXPECT_EQ(AttrAt(23, 3), colours[kInverse]);
    EXPECT_EQ(AttrAt(3, 13), colours[kInverse]);
    EXPECT_EQ(AttrAt(5, 3), colours[kNormal]);
    for (int y = 1; y <= 9; ++y) {
      EXPECT_EQ(CharAt(3, CellRow(y)), '0' + y);
      EXPECT_EQ(AttrAt(3, CellRow(y)), colours[kNormal]);
      EXPECT_TRUE(probe::RunHasAttr(CellRow(y), 4, 21, colours[kHigh])) << "row " << y;
    }
    // The random start contents of all 81 elements, X across, Y down.
    EXPECT_TRUE(GridShowsTheArray()) << probe::ScreenText();
    EXPECT_FALSE(OnScreen("Урок"));
  });
  Run();
}

struct CellCase {
  char c;
  int x, y;
};
std::string CaseName(const CellCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Char_", std::string(1, c.c), "_At_", Number(c.x), "_", Number(c.y)});
}
void PrintTo(const CellCase& c, std::ostream* os) { *os << CaseName(c); }

class ArraysCells : public ArraysScenario, public testing::WithParamInterface<CellCase> {
 protected:
  ArraysVars before;
};

TEST_P(ArraysCells, StoreTheCharacterAndWriteItBack) {
  const CellCase& k = GetParam();
  ToLesson();
  Type(' ');
  ReadAll(k.c, k.x, k.y);
  Check([this] { before = Arrays; });
  Choose(4);  // A[X, Y] := C;
  Check([this, k] {
    EXPECT_EQ(Arrays.A[k.x - 1][k.y - 1], k.c);
    // Only that element changed: the byte at (X - 1) * 9 + (Y - 1).
    ArraysVars expected = before;
    expected.A[k.x - 1][k.y - 1] = static_cast<std::uint8_t>(k.c);
    EXPECT_EQ(std::memcmp(&Arrays, &expected, sizeof Arrays), 0);
    EXPECT_EQ(CharAt(CellColumn(k.x), CellRow(k.y)), k.c);
    EXPECT_EQ(AttrAt(CellColumn(k.x), CellRow(k.y)), Window(kLeftWindow).colours[kHigh]);
    EXPECT_TRUE(GridShowsTheArray()) << probe::ScreenText();
    EXPECT_EQ(RowText(8, 52, 70), "A[X, Y] := C;      ");
  });
  Choose(5);  // Writeln(A[X, Y]);
  Check([k] {
    // Echoes of the three reads and their entries, of item 4, of item 5,
    // then the character.
    EXPECT_EQ(RowText(9, 52, 70), "Writeln(A[X, Y]);  ");
    EXPECT_EQ(RowBytes(10, 52, 53), std::string(1, k.c) + " ");
    EXPECT_EQ(AttrAt(52, 10), Window(kIOWindow).colours[kHigh]);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(Table, ArraysCells,
                         testing::Values(CellCase{'Q', 2, 5}, CellCase{'#', 9, 9},
                                         CellCase{'a', 1, 1}, CellCase{'~', 9, 1},
                                         CellCase{' ', 1, 9}),
    testnames::ByCaseName<CellCase>);

TEST_F(ArraysScenario, WritelnOfACellNeverWrittenShowsItsRandomCharacter) {
  ToLesson();
  Type(' ');
  Readln(2, "3");
  Readln(3, "7");
  Choose(5);
  Check([] {
    EXPECT_EQ(CharAt(52, 7), Arrays.A[2][6]) << RowText(7);
    EXPECT_EQ(CharAt(52, 7), CharAt(CellColumn(3), CellRow(7)));
  });
  Run();
}

struct IndexCase {
  int x, y;
  int item;
  const char* named;  // the index the message names
};
std::string CaseName(const IndexCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Item", Number(c.item), "_X_", Number(c.x), "_Y_", Number(c.y)});
}
void PrintTo(const IndexCase& c, std::ostream* os) { *os << CaseName(c); }

class ArraysIndexTest : public ArraysScenario,
                        public testing::WithParamInterface<IndexCase> {
 protected:
  ArraysVars before;
};

// The readers accept 1..9 only: an index is out of range only while it
// holds its random start byte, which the scenario sets here.
TEST_P(ArraysIndexTest, RefusesTheFirstIndexOutOfRange) {
  const IndexCase& k = GetParam();
  ToLesson();
  Type(' ');
  Check([this, k] {
    Arrays.X = static_cast<std::uint8_t>(k.x);
    Arrays.Y = static_cast<std::uint8_t>(k.y);
    before = Arrays;
  });
  Choose(k.item);
  Check([k] {
    const std::string other = std::string(k.named) == "X" ? "Y" : "X";
    EXPECT_TRUE(OnScreen("Значение вел " + std::string(k.named) + " вне диапазона.   "))
        << probe::ScreenText();
    EXPECT_FALSE(OnScreen("Значение вел " + other));
  });
  Esc();
  Check([this] {
    EXPECT_FALSE(OnScreen("диапазона"));
    EXPECT_EQ(std::memcmp(&Arrays, &before, sizeof Arrays), 0);
    EXPECT_TRUE(GridShowsTheArray());
    // Nothing follows the echo of the statement in the I/O window.
    EXPECT_EQ(RowText(3, 52, 79), std::string(28, ' '));
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(Table, ArraysIndexTest,
                         testing::Values(IndexCase{0, 5, 4, "X"}, IndexCase{10, 5, 5, "X"},
                                         IndexCase{255, 0, 4, "X"},  // both: only X
                                         IndexCase{0, 200, 5, "X"}, IndexCase{3, 0, 4, "Y"},
                                         IndexCase{9, 10, 5, "Y"}, IndexCase{1, 255, 4, "Y"}),
    testnames::ByCaseName<IndexCase>);

TEST_F(ArraysScenario, IndexReadersAcceptOneToNineOnly) {
  ToLesson();
  Type(' ');
  Choose(2);
  Type("0");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   1 до 9.")) << probe::ScreenText(); });
  Esc();
  Type("1234");  // the field holds three characters: 123
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   1 до 9.")); });
  Esc();
  Type("9");
  Enter();
  Readln(3, "$1");
  Readln(1, "z");
  Check([] {
    EXPECT_EQ(Arrays.X, 9);
    EXPECT_EQ(Arrays.Y, 1);
    EXPECT_EQ(Arrays.C, 'z');
    EXPECT_EQ(RowText(kRowX, 21, 26), "│   9 ");
    EXPECT_EQ(RowText(kRowY, 21, 26), "│   1 ");
    EXPECT_EQ(RowText(kRowC, 21, 26), "│ 'z' ");
  });
  Run();
}

TEST_F(ArraysScenario, AddressesFollowTheDeclarations) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson();
  Type(' ');
  Check([] {
    EXPECT_NE(RowText(kRowC).find("DSEG:$0000"), std::string::npos) << RowText(kRowC);
    EXPECT_NE(RowText(kRowX).find("DSEG:$0001"), std::string::npos) << RowText(kRowX);
    EXPECT_NE(RowText(kRowY).find("DSEG:$0002"), std::string::npos) << RowText(kRowY);
  });
  Run();
}

TEST_F(ArraysScenario, RestartFillsTheArrayAgainAndRedrawsTheGrid) {
  ToLesson();
  Type(' ');
  ReadAll('Q', 2, 5);
  Choose(4);
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    // The introduction is back in the left window under the prompt.
    EXPECT_EQ(RowText(2, 3, 6), "Урок");
  });
  Type(' ');
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 13);
    EXPECT_EQ(SelectedItem, 1);
    EXPECT_TRUE(GridShowsTheArray()) << probe::ScreenText();
    EXPECT_EQ(RowText(3, 2, 30), "   1 2 3 4 5 6 7 8 9 X       ");
    // The I/O window is cleared.
    EXPECT_EQ(RowText(2, 52, 79), std::string(28, ' '));
  });
  Run();
}

}  // namespace
}  // namespace shelltest
