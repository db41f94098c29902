// The strings lesson from end to end: its screen, every string operation at
// its edges (indexes and counts outside the string, results cut to 20
// characters, the number forms of Val), the reader of lines, the long
// layout and the restart.
#include <cstdint>
#include <string>
#include <vector>

#include "lessons/basic/strings.h"
#include "menu/menu.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

// Screen rows of the data window's variable rows (four variables: the
// divider on row 17, header and rule below it).
constexpr int kRowX1 = 20, kRowX2 = 21, kRowS1 = 22, kRowS2 = 23;

bool RowShows(int row, const std::string& text) {
  return RowText(row).find(text) != std::string::npos;
}

class StringsScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    // Val redisplays two rows, one blink after the other: the next key
    // comes after both.
    keyGapMs = 2500;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(12);  // Строки
  }
  // Readln(S1), Readln(S2), Readln(X1), Readln(X2).
  void SetAll(const std::string& s1, const std::string& s2, const std::string& x1,
              const std::string& x2) {
    Readln(1, s1);
    Readln(2, s2);
    Readln(3, x1);
    Readln(4, x2);
  }
};

TEST_F(StringsScenario, LessonScreenShowsFourRowsAndTheStatementMenu) {
  ToLesson();
  Type(' ');
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 12);
    // Items up to 23 characters wide with the I/O window: columns 28..54.
    EXPECT_EQ(LessonMenu.window.x1, 28);
    EXPECT_EQ(LessonMenu.window.x2, 54);
    EXPECT_EQ(LessonMenu.count, 22);
    EXPECT_EQ(RowText(3, 29, 41), " Readln(S1); ");
    EXPECT_EQ(RowText(14, 29, 53), " S2 := Concat(S1, S2);   ");
    EXPECT_EQ(RowText(17, 1, 2), "╟─");
    EXPECT_EQ(RowText(kRowX1, 2, 20), " X1     │ Integer  ");
    EXPECT_EQ(RowText(kRowX2, 2, 20), " X2     │ Integer  ");
    EXPECT_EQ(RowText(kRowS1, 2, 20), " S1     │ String   ");
    EXPECT_EQ(RowText(kRowS2, 2, 20), " S2     │ String   ");
    // Fresh strings: a length from 0 to 10 over the bytes they held.
    EXPECT_LE(Strings.S1.length, 10);
    EXPECT_LE(Strings.S2.length, 10);
    // Zero bytes show as blanks.
    std::string shown(Strings.S1.Text());
    for (char& c : shown) c = c == '\0' ? ' ' : c;
    EXPECT_TRUE(RowShows(kRowS1, " '" + shown + "' ")) << RowText(kRowS1);
  });
  Run();
}

struct StatementCase {
  std::string s1, s2, x1, x2;
  std::vector<int> items;
  std::string expectS1, expectS2;
  int expectX1, expectX2;
};
std::string Items(const std::vector<int>& items) {
  std::string text;
  for (int item : items) text += "_" + std::to_string(item);
  return text;
}
std::string CaseName(const StatementCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Items", Items(c.items), "_S1_", c.s1, "_S2_", c.s2, "_X1_", c.x1, "_X2_", c.x2});
}
void PrintTo(const StatementCase& c, std::ostream* os) { *os << CaseName(c); }

class StringsStatements : public StringsScenario,
                          public testing::WithParamInterface<StatementCase> {};

TEST_P(StringsStatements, CarryOutTheStringOperations) {
  const StatementCase& c = GetParam();
  ToLesson();
  Type(' ');
  SetAll(c.s1, c.s2, c.x1, c.x2);
  for (int item : c.items) Choose(item);
  Check([c] {
    const StringsVars& v = Strings;
    EXPECT_EQ(v.S1.Text(), c.expectS1);
    EXPECT_EQ(v.S2.Text(), c.expectS2);
    EXPECT_EQ(v.X1, c.expectX1);
    EXPECT_EQ(v.X2, c.expectX2);
    EXPECT_TRUE(RowShows(kRowS1, " '" + c.expectS1 + "' ")) << RowText(kRowS1);
    EXPECT_TRUE(RowShows(kRowS2, " '" + c.expectS2 + "' ")) << RowText(kRowS2);
    EXPECT_TRUE(RowShows(kRowX1, " " + std::to_string(c.expectX1) + " ")) << RowText(kRowX1);
    EXPECT_TRUE(RowShows(kRowX2, " " + std::to_string(c.expectX2) + " ")) << RowText(kRowX2);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringsStatements,
    testing::Values(
        // Length and Pos.
        StatementCase{"Hello", "", "9", "9", {5, 6}, "Hello", "", 5, 0},
        StatementCase{"AB", "XXABYY", "0", "9", {7, 8}, "AB", "XXABYY", 3, 0},
        StatementCase{"", "XXABYY", "0", "0", {7}, "", "XXABYY", 1, 0},
        StatementCase{"ab", "XXABYY", "9", "0", {7}, "ab", "XXABYY", 0, 0},
        StatementCase{"XXABYY", "AB", "0", "9", {8}, "XXABYY", "AB", 0, 3},
        // + and Concat, cut to 20 characters.
        StatementCase{"abc", "XY", "0", "0", {9}, "XYabc", "XY", 0, 0},
        StatementCase{"abc", "XY", "0", "0", {12}, "abc", "abcXY", 0, 0},
        StatementCase{"abcdefghij", "ABCDEFGHIJ", "0", "0", {9, 11},
                      "ABCDEFGHIJABCDEFGHIJ", "ABCDEFGHIJ", 0, 0},
        StatementCase{"abcdefghij", "ABCDEFGHIJ", "0", "0", {10, 10},
                      "abcdefghij", "abcdefghijabcdefghij", 0, 0},
        // Insert: inside, in front, beyond the end, cut.
        StatementCase{"xy", "ABCDE", "3", "0", {13}, "xy", "ABxyCDE", 3, 0},
        StatementCase{"xy", "ABCDE", "0", "0", {13}, "xy", "xyABCDE", 0, 0},
        StatementCase{"xy", "ABCDE", "9", "0", {13}, "xy", "ABCDExy", 9, 0},
        StatementCase{"xy", "ABCDE", "2", "0", {14}, "xABCDEy", "ABCDE", 2, 0},
        StatementCase{"ABCDEFGHIJ", "KLMNOPQRST", "3", "0", {10, 14},
                      "ABABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQRST", 3, 0},
        // Delete.
        StatementCase{"ABCDE", "", "2", "2", {15}, "ADE", "", 2, 2},
        StatementCase{"ABCDE", "", "0", "2", {15}, "BCDE", "", 0, 2},
        StatementCase{"ABCDE", "", "6", "2", {15}, "ABCDE", "", 6, 2},
        StatementCase{"ABCDE", "", "2", "0", {15}, "ABCDE", "", 2, 0},
        StatementCase{"ABCDE", "", "3", "32767", {15}, "AB", "", 3, 32767},
        StatementCase{"", "ABCDE", "4", "-1", {16}, "", "ABCDE", 4, -1},
        StatementCase{"", "ABCDE", "4", "1", {16}, "", "ABCE", 4, 1},
        // Copy.
        StatementCase{"", "ABCDE", "0", "2", {17}, "AB", "ABCDE", 0, 2},
        StatementCase{"", "ABCDE", "4", "10", {17}, "DE", "ABCDE", 4, 10},
        StatementCase{"old", "ABCDE", "6", "1", {17}, "", "ABCDE", 6, 1},
        StatementCase{"old", "ABCDE", "2", "-1", {17}, "", "ABCDE", 2, -1},
        StatementCase{"ABCDE", "", "-32768", "3", {18}, "ABCDE", "ABC", -32768, 3},
        // Str.
        StatementCase{"", "", "-32768", "7", {19, 20}, "-32768", "7", -32768, 7},
        // Val: the number into the first Integer, the error position into
        // the other.
        StatementCase{" 12", "", "5", "5", {21}, " 12", "", 12, 0},
        StatementCase{"12a", "", "5", "5", {21}, "12a", "", 0, 3},
        StatementCase{"$FF", "", "5", "5", {21}, "$FF", "", 255, 0},
        StatementCase{"", "", "5", "5", {21}, "", "", 0, 1},
        StatementCase{"99999", "", "5", "5", {21}, "99999", "", -31073, 0},
        StatementCase{"40000", "", "5", "5", {21}, "40000", "", -25536, 0},
        StatementCase{"   ", "", "5", "5", {21}, "   ", "", 0, 4},
        StatementCase{"", "-$10", "5", "5", {22}, "", "-$10", 0, -16},
        StatementCase{"", "1x", "5", "5", {22}, "", "1x", 2, 0}),
    testnames::ByCaseName<StatementCase>);

TEST_F(StringsScenario, ReadlnTakesAtMostTenPrintableCharacters) {
  ToLesson();
  Type(' ');
  Readln(1, "ABCDEFGHIJKLM");
  Readln(2, "");
  Check([] {
    EXPECT_EQ(Strings.S1.Text(), "ABCDEFGHIJ");
    EXPECT_EQ(Strings.S2.Text(), "");
    EXPECT_TRUE(RowShows(kRowS1, " 'ABCDEFGHIJ' "));
    EXPECT_TRUE(RowShows(kRowS2, " '' "));
  });
  Run();
}

TEST_F(StringsScenario, HotKeyDuringReadlnLeavesTheStringAsItWas) {
  ToLesson();
  Type(' ');
  Readln(1, "keep");
  Choose(1);
  Type("zz");
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_EQ(Strings.S1.Text(), "keep");
  });
  Run();
}

TEST_F(StringsScenario, LongLayoutShowsTheOffsetsOfTheVariables) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson();
  Type(' ');
  Readln(3, "-1");
  Check([] {
    EXPECT_TRUE(RowShows(kRowX1, "DSEG:$0000")) << RowText(kRowX1);
    EXPECT_TRUE(RowShows(kRowX2, "DSEG:$0002")) << RowText(kRowX2);
    EXPECT_TRUE(RowShows(kRowS1, "DSEG:$0004")) << RowText(kRowS1);
    EXPECT_TRUE(RowShows(kRowS2, "DSEG:$0019")) << RowText(kRowS2);
    EXPECT_TRUE(RowShows(kRowX1, "-1 $FFFF 11111111 11111111")) << RowText(kRowX1);
  });
  Run();
}

TEST_F(StringsScenario, RestartGivesRandomLengthsOverTheOldCharacters) {
  ToLesson();
  Type(' ');
  Readln(1, "ABCDEFGHIJ");
  Readln(2, "abcdefghij");
  Press({kScanAltR});
  Check([] { EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText(); });
  Type(' ');
  Check([] {
    const StringsVars& v = Strings;
    EXPECT_LE(v.S1.length, 10);
    EXPECT_LE(v.S2.length, 10);
    EXPECT_EQ(v.S1.Text(), std::string("ABCDEFGHIJ").substr(0, v.S1.length));
    EXPECT_EQ(v.S2.Text(), std::string("abcdefghij").substr(0, v.S2.length));
    EXPECT_TRUE(RowShows(kRowS2, " '" + std::string(v.S2.Text()) + "' "));
    EXPECT_EQ(SelectedItem, 1);
    EXPECT_EQ(Shell.LessonNumber, 12);
  });
  Run();
}

TEST_F(StringsScenario, RestartsDrawNewLengthsAndValues) {
  // Over several restarts the random lengths and X1 vary: they are drawn
  // anew each time, not kept from the last run.
  std::vector<int> lengths, values;
  ToLesson();
  Type(' ');
  Readln(1, "ABCDEFGHIJ");
  for (int i = 0; i < 8; ++i) {
    Press({kScanAltR});
    Type(' ');
    Check([&] {
      lengths.push_back(Strings.S1.length);
      values.push_back(Strings.X1);
    });
  }
  Run();
  ASSERT_EQ(lengths.size(), 8u);
  bool lengthsDiffer = false, valuesDiffer = false;
  for (std::size_t i = 1; i < lengths.size(); ++i) {
    lengthsDiffer |= lengths[i] != lengths[0];
    valuesDiffer |= values[i] != values[0];
  }
  EXPECT_TRUE(lengthsDiffer);
  EXPECT_TRUE(valuesDiffer);
}

}  // namespace
}  // namespace shelltest
