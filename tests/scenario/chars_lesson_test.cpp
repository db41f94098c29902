// The characters lesson from end to end: its screen, the statements on
// 8-bit character codes that wrap around, UpCase of the Latin letters only,
// the readers and the long layout (the restart: lesson_restart_test.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "lessons/basic/chars.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowBytes;
using probe::RowText;

// Screen rows of the data window's variable rows (four variables: the
// divider on row 17, header and rule below it).
constexpr int kRowC1 = 20, kRowC2 = 21, kRowC3 = 22, kRowX = 23;

class CharsScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(3);  // Символы
  }
};

TEST_F(CharsScenario, ScreenShowsThreeCharsAndAByte) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 3);
    EXPECT_EQ(Window(kHelpWindow).title, " Символы Спр. "_cp);
  });
  Type(' ');
  Check([] {
    // Items of width 17 with the I/O window: the menu in columns 31..51.
    EXPECT_EQ(LessonMenu.window.x1, 31);
    EXPECT_EQ(LessonMenu.window.x2, 51);
    EXPECT_EQ(LessonMenu.count, 20);
    EXPECT_EQ(RowText(17, 1, 2), "╟─");
    EXPECT_EQ(RowText(17, 31, 31), "┴");
    EXPECT_EQ(RowText(17, 51, 51), "┴");
    EXPECT_EQ(RowText(kRowC1, 2, 20), " C1     │ Char     ");
    EXPECT_EQ(RowText(kRowC3, 2, 20), " C3     │ Char     ");
    EXPECT_EQ(RowText(kRowX, 2, 20), " X      │ Byte     ");
    EXPECT_EQ(RowText(10, 32, 50), " C3 := UpCase(C1); ");
    // The random start values are shown: C3 as its quoted character, X as
    // its number.
    EXPECT_EQ(RowBytes(kRowC3, 23, 25), "'" + std::string(1, static_cast<char>(Chars.C3)) + "'");
    EXPECT_EQ(RowText(kRowX, 22, 25), " " + std::string(3 - std::to_string(Chars.X).size(), ' ') +
                                          std::to_string(Chars.X));
  });
  Run();
}

struct CharCase {
  std::string c1, c2, x;  // typed into the readers; empty: not read
  std::vector<int> items;
  char changed;  // '1', '2', '3' for C1..C3, 'X'
  int expected;  // the code or number
};
std::string Items(const std::vector<int>& items) {
  std::string text;
  for (int item : items) text += "_" + std::to_string(item);
  return text;
}
std::string CaseName(const CharCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Items", Items(c.items), "_C1_", c.c1, "_C2_", c.c2, "_X_", c.x});
}
void PrintTo(const CharCase& c, std::ostream* os) { *os << CaseName(c); }

class CharStatements : public CharsScenario,
                       public testing::WithParamInterface<CharCase> {};

TEST_P(CharStatements, WorkOnTheEightBitCode) {
  const CharCase& c = GetParam();
  ToLesson();
  Type(' ');
  if (!c.c1.empty()) Readln(1, c.c1);
  if (!c.c2.empty()) Readln(2, c.c2);
  if (!c.x.empty()) Readln(3, c.x);
  for (int item : c.items) Choose(item);
  Check([c] {
    const CharsVars& v = Chars;
    const int got = c.changed == '1' ? v.C1 : c.changed == '2' ? v.C2 : c.changed == '3' ? v.C3 : v.X;
    EXPECT_EQ(got, c.expected);
    // The changed row shows the new value.
    if (c.changed == 'X') {
      const std::string n = std::to_string(c.expected);
      EXPECT_EQ(RowText(kRowX, 22, 25), " " + std::string(3 - n.size(), ' ') + n);
    } else {
      const int row = kRowC1 + (c.changed - '1');
      EXPECT_EQ(RowBytes(row, 23, 25), "'" + std::string(1, static_cast<char>(c.expected)) + "'")
          << RowText(row);
    }
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharStatements,
    testing::Values(
        CharCase{"A", "", "", {4}, '3', 64},            // Pred(C1)
        CharCase{"", "b", "", {5}, '3', 'a'},           // Pred(C2)
        CharCase{"A", "", "", {6}, '3', 'B'},           // Succ(C1)
        CharCase{"", "~", "", {7}, '3', 127},           // Succ(C2)
        CharCase{" ", "", "32", {17, 4}, '3', 255},     // C1 = #0: Pred wraps to #255
        CharCase{"", "~", "129", {16, 12}, '2', 0},     // C2 = #255: Inc wraps to #0
        CharCase{"", "~", "129", {16, 7}, '3', 0},      // Succ(#255) = #0
        CharCase{"a", "", "", {8}, '3', 'A'},           // UpCase(C1)
        CharCase{"z", "", "", {8}, '3', 'Z'},
        CharCase{"5", "", "", {8}, '3', '5'},           // not a letter: unchanged
        CharCase{"A", "", "", {8}, '3', 'A'},
        CharCase{"{", "", "", {8}, '3', '{'},           // the code after 'z'
        CharCase{"", "`", "", {9}, '3', '`'},           // the code before 'a'
        CharCase{"", "q", "", {9}, '3', 'Q'},           // UpCase(C2)
        CharCase{"", "", "65", {10}, '3', 'A'},         // Chr(X)
        CharCase{"z", "", "10", {15}, '1', 132},        // Inc(C1, X): 'Д'
        CharCase{"z", "", "10", {17}, '1', 'p'},        // Dec(C1, X)
        CharCase{"", "a", "200", {16}, '2', 41},        // Inc(C2, X) wraps: 297 - 256
        CharCase{"", "a", "200", {18}, '2', 153},       // Dec(C2, X) wraps: 97 - 200 + 256
        CharCase{"A", "", "", {11}, '1', 'B'},          // Inc(C1)
        CharCase{"A", "", "", {13}, '1', '@'},          // Dec(C1)
        CharCase{"", "A", "", {14}, '2', '@'},          // Dec(C2)
        CharCase{"0", "", "", {19}, 'X', 48},           // Ord(C1)
        CharCase{"", "~", "", {20}, 'X', 126},          // Ord(C2)
        CharCase{"", "", "$FF", {}, 'X', 255},          // Readln(X), hexadecimal
        CharCase{"", "", "1000001B", {10}, '3', 'A'}),
    testnames::ByCaseName<CharCase>);  // Readln(X), binary

TEST_F(CharsScenario, UpCaseLeavesCyrillicLettersAlone) {
  ToLesson();
  Type(' ');
  // Cyrillic letters cannot be typed: C1 := 'ж' (166) is ' ' (32) + 134.
  Readln(1, " ");
  Readln(3, "134");
  Choose(15);  // Inc(C1, X);
  Choose(8);   // C3 := UpCase(C1);
  Check([] {
    EXPECT_EQ(Chars.C1, 166);
    EXPECT_EQ(Chars.C3, 166);
    EXPECT_EQ(RowText(kRowC3, 23, 25), "'ж'");
  });
  Run();
}

TEST_F(CharsScenario, ReadersTakeOneCharacterAndBytesOnly) {
  ToLesson();
  Type(' ');
  // An empty entry is refused: the reader waits for a character.
  Choose(1);
  Enter();
  Type("Q");
  Enter();
  Check([] {
    EXPECT_EQ(Chars.C1, 'Q');
    EXPECT_EQ(RowText(kRowC1, 23, 25), "'Q'");
  });
  Readln(3, "256");
  Check([] {
    EXPECT_TRUE(OnScreen("Число должно быть  от   0 до 255.")) << probe::ScreenText();
  });
  Esc();
  Type("-1");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   0 до 255.")); });
  Esc();
  Type("0");
  Enter();
  Check([] {
    EXPECT_EQ(Chars.X, 0);
    EXPECT_EQ(RowText(kRowX, 22, 25), "   0");
  });
  Run();
}

TEST_F(CharsScenario, LongLayoutShowsCodesAndAddressesOneByteApart) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson();
  Type(' ');
  Readln(1, "A");
  Readln(3, "65");
  Choose(6);  // C3 := Succ(C1);
  Check([] {
    EXPECT_EQ(RowText(kRowC1, 1, 67),
              "║ C1     │ Char     │  DSEG:$0000 │ 'A'  65 $0041 00000000 01000001");
    EXPECT_EQ(RowText(kRowC2, 21, 33), "│  DSEG:$0001");
    EXPECT_EQ(RowText(kRowC3, 1, 67),
              "║ C3     │ Char     │  DSEG:$0002 │ 'B'  66 $0042 00000000 01000010");
    EXPECT_EQ(RowText(kRowX, 1, 67),
              "║ X      │ Byte     │  DSEG:$0003 │  65 'A' $0041 00000000 01000001");
  });
  Run();
}

}  // namespace
}  // namespace shelltest
