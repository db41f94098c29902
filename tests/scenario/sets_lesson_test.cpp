// The sets lesson from end to end: its screen, ReadSet and Readln(C), the
// set operators on all 32 bits with the Boolean results written to the I/O
// window, the hidden non-letter members, a hot key inside a reader, the
// long layout (the restart: lesson_restart_test.cpp).
#include <string>
#include <vector>

#include "lessons/basic/sets.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/pascalset.h"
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
constexpr int kRowS1 = 20, kRowS2 = 21, kRowS3 = 22, kRowC = 23;
// The I/O window's interior: columns 52..79, rows 2..16.
constexpr int kIOLeft = 52, kIORight = 79, kIOTop = 2, kIOBottom = 16;

// The last line written into the I/O window, without trailing blanks.
std::string LastIOLine() {
  for (int row = kIOBottom; row >= kIOTop; --row) {
    std::string text = RowText(row, kIOLeft, kIORight);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) return text;
  }
  return {};
}

// The value cell of a set row as the short layout shows it.
std::string ValueCell(int row) {
  std::string text = RowText(row, 22, 79);
  text.erase(text.find_last_not_of(' ') + 1);
  return text.erase(0, text.find_first_not_of(' '));
}

LetterSet Of(const std::string& members) {
  LetterSet s;
  for (char c : members) s = Include(s, static_cast<std::uint8_t>(c));
  return s;
}

class SetsScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(11);  // Множ
  }
  void ReadSet(int item, const std::string& line) {
    Choose(item);
    Type(line);
    Enter();
  }
};

TEST_F(SetsScenario, ScreenShowsThreeSetsOfLettersAndAChar) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 11);
    EXPECT_EQ(Window(kHelpWindow).title, " Множ Спр. "_cp);
  });
  Type(' ');
  Check([] {
    // Items of width 18 with the I/O window: the menu in columns 30..51,
    // twelve of its nineteen items visible.
    EXPECT_EQ(LessonMenu.window.x1, 30);
    EXPECT_EQ(LessonMenu.window.x2, 51);
    EXPECT_EQ(LessonMenu.count, 19);
    EXPECT_EQ(RowText(17, 1, 2), "╟─");
    EXPECT_EQ(RowText(17, 30, 30), "┴");
    EXPECT_EQ(RowText(17, 51, 51), "┴");
    EXPECT_EQ(RowText(kRowS1, 2, 20), " S1     │ Letters  ");
    EXPECT_EQ(RowText(kRowS2, 2, 20), " S2     │ Letters  ");
    EXPECT_EQ(RowText(kRowS3, 2, 20), " S3     │ Letters  ");
    EXPECT_EQ(RowText(kRowC, 2, 20), " C      │ Char     ");
    EXPECT_EQ(RowText(3, 31, 50), " ReadSet(S1);       ");
    EXPECT_EQ(RowText(14, 31, 50), " Writeln(C in S1);  ");
    EXPECT_FALSE(OnScreen("Writeln(C in S2);"));
    // The random start values show as sets of letters.
    EXPECT_EQ(ValueCell(kRowS1).front(), '[');
    EXPECT_EQ(ValueCell(kRowS1).back(), ']');
  });
  Run();
}

TEST_F(SetsScenario, ReadSetTakesEachLetterOnceAndClearsTheHiddenBits) {
  ToLesson();
  Type(' ');
  ReadSet(1, "hello");
  Check([] {
    EXPECT_EQ(Sets.S1, Of("EHLO"));
    EXPECT_EQ(ValueCell(kRowS1), "[E,H,L,O]");
    // The line is echoed in capitals; digits and signs cannot be typed.
    EXPECT_EQ(LastIOLine(), "HELLO");
  });
  ReadSet(2, "a1b-c d+z");
  Check([] {
    EXPECT_EQ(Sets.S2, Of("ABCDZ"));
    EXPECT_EQ(ValueCell(kRowS2), "[A..D,Z]");
    // As at the start, a set may hold members that are not letters.
    Sets.S1 = Of("@[_");
  });
  ReadSet(1, "");
  Check([] {
    EXPECT_EQ(Sets.S1, LetterSet{});
    EXPECT_EQ(ValueCell(kRowS1), "[]");
  });
  // At most 26 letters are taken.
  ReadSet(2, std::string(30, 'q') + "zz");
  Check([] { EXPECT_EQ(Sets.S2, Of("Q")); });
  Run();
}

struct SetCase {
  std::string s1, s2, c;  // typed into the readers; empty c: not read
  std::vector<int> items;
  int row;               // the row changed, or 0 for a Boolean written
  std::string expected;  // the members of the changed set, or the text
  std::string shown;     // the changed set as the data window shows it
};
std::string Items(const std::vector<int>& items) {
  std::string text;
  for (int item : items) text += "_" + std::to_string(item);
  return text;
}
std::string CaseName(const SetCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Items", Items(c.items), "_S1_", c.s1, "_S2_", c.s2, "_C_", c.c});
}
void PrintTo(const SetCase& c, std::ostream* os) { *os << CaseName(c); }

class SetStatements : public SetsScenario, public testing::WithParamInterface<SetCase> {};

TEST_P(SetStatements, ActOnTheSetsOrWriteTheirRelation) {
  const SetCase& c = GetParam();
  ToLesson();
  Type(' ');
  ReadSet(1, c.s1);
  ReadSet(2, c.s2);
  if (!c.c.empty()) ReadSet(3, c.c);
  for (int item : c.items) Choose(item);
  Check([c] {
    if (c.row == 0) {
      EXPECT_EQ(LastIOLine(), c.expected) << probe::ScreenText();
      return;
    }
    const LetterSet* sets[] = {&Sets.S1, &Sets.S2, &Sets.S3};
    EXPECT_EQ(*sets[c.row - 1], Of(c.expected));
    EXPECT_EQ(ValueCell(kRowS1 + c.row - 1), c.shown);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetStatements,
    testing::Values(
        SetCase{"ABC", "BCD", "", {4}, 3, "ABCD", "[A..D]"},   // S3 := S1 + S2
        SetCase{"ABC", "BCD", "", {7}, 3, "A", "[A]"},      // S3 := S1 - S2
        SetCase{"ABC", "BCD", "", {8}, 3, "D", "[D]"},      // S3 := S2 - S1
        SetCase{"ABC", "BCD", "", {11}, 3, "BC", "[B,C]"},    // S3 := S1 * S2
        SetCase{"AB", "YZ", "", {11}, 3, "", "[]"},
        SetCase{"A", "B", "q", {5}, 1, "AQ", "[A,Q]"},        // S1 := S1 + [C]
        SetCase{"Q", "B", "q", {5}, 1, "Q", "[Q]"},         // already a member
        SetCase{"A", "B", "b", {6}, 2, "B", "[B]"},         // S2 := S2 + [C]
        SetCase{"AQ", "B", "Q", {9}, 1, "A", "[A]"},        // S1 := S1 - [C]
        SetCase{"A", "B", "Q", {9}, 1, "A", "[A]"},         // not a member
        SetCase{"A", "BX", "x", {10}, 2, "B", "[B]"},       // S2 := S2 - [C]
        SetCase{"", "B", "q", {5, 12}, 0, "TRUE", ""},   // C in S1, after S1 + [C]
        SetCase{"A", "B", "q", {12}, 0, "FALSE", ""},
        SetCase{"A", "KM", "m", {13}, 0, "TRUE", ""},    // C in S2
        SetCase{"A", "A", "", {14}, 0, "TRUE", ""},      // S1 = S2
        SetCase{"A", "A", "", {15}, 0, "FALSE", ""},     // S1 <> S2
        SetCase{"A", "A", "", {16}, 0, "TRUE", ""},      // S1 >= S2
        SetCase{"A", "A", "", {17}, 0, "TRUE", ""},      // S2 >= S1
        SetCase{"A", "A", "", {18}, 0, "TRUE", ""},      // S1 <= S2
        SetCase{"A", "A", "", {19}, 0, "TRUE", ""},      // S2 <= S1
        SetCase{"AB", "BA", "", {14}, 0, "TRUE", ""},    // order does not count
        SetCase{"AB", "ABC", "", {15}, 0, "TRUE", ""},
        SetCase{"AB", "ABC", "", {16}, 0, "FALSE", ""},  // S1 >= S2
        SetCase{"AB", "ABC", "", {17}, 0, "TRUE", ""},   // S2 >= S1
        SetCase{"AB", "ABC", "", {18}, 0, "TRUE", ""},   // S1 <= S2
        SetCase{"AB", "ABC", "", {19}, 0, "FALSE", ""},  // S2 <= S1
        SetCase{"AB", "BC", "", {18}, 0, "FALSE", ""},   // neither a subset
        SetCase{"AB", "BC", "", {19}, 0, "FALSE", ""},
        SetCase{"", "", "", {18}, 0, "TRUE", ""}),
    testnames::ByCaseName<SetCase>);      // [] <= []

TEST_F(SetsScenario, BooleanResultIsWrittenWithItsTrailingBlank) {
  ToLesson();
  Type(' ');
  ReadSet(1, "A");
  ReadSet(2, "A");
  Choose(14);  // Writeln(S1 = S2);
  Check([] {
    const int row = Window(kIOWindow).y1 + Window(kIOWindow).cursorY - 1;
    EXPECT_EQ(probe::RowBytes(row, kIOLeft, kIOLeft + 5), "TRUE  ") << probe::ScreenText();
    EXPECT_EQ(RowText(row - 1, kIOLeft, kIOLeft + 16), "Writeln(S1 = S2);");
  });
  Choose(15);  // Writeln(S1 <> S2);
  Check([] { EXPECT_EQ(LastIOLine(), "FALSE"); });
  Run();
}

TEST_F(SetsScenario, HiddenMembersCountThoughTheyAreNotShown) {
  ToLesson();
  Type(' ');
  ReadSet(1, "AB");
  ReadSet(2, "AB");
  // As the random start may leave them: S1 holds '@' as well, C is '['.
  Check([] {
    Sets.S1 = Include(Sets.S1, '@');
    Sets.C = '[';
  });
  Choose(14);  // Writeln(S1 = S2);
  Check([] {
    EXPECT_EQ(ValueCell(kRowS1), ValueCell(kRowS2));
    EXPECT_EQ(LastIOLine(), "FALSE");
  });
  Choose(18);  // Writeln(S1 <= S2);
  Check([] { EXPECT_EQ(LastIOLine(), "FALSE"); });
  Choose(17);  // Writeln(S2 >= S1);
  Check([] { EXPECT_EQ(LastIOLine(), "FALSE"); });
  Choose(6);   // S2 := S2 + [C];
  Choose(13);  // Writeln(C in S2);
  Check([] {
    EXPECT_EQ(Sets.S2, Of("AB["));
    EXPECT_EQ(ValueCell(kRowS2), "[A,B]");
    EXPECT_EQ(LastIOLine(), "TRUE");
  });
  Choose(7);  // S3 := S1 - S2;
  Check([] { EXPECT_EQ(Sets.S3, Of("@")); EXPECT_EQ(ValueCell(kRowS3), "[]"); });
  Run();
}

TEST_F(SetsScenario, CharOutsideTheSetBaseAddsAndRemovesNothing) {
  ToLesson();
  Type(' ');
  ReadSet(1, "AZ");
  Check([] { Sets.C = 200; });
  Choose(5);  // S1 := S1 + [C];
  Check([] { EXPECT_EQ(Sets.S1, Of("AZ")); });
  Choose(9);  // S1 := S1 - [C];
  Check([] { EXPECT_EQ(Sets.S1, Of("AZ")); });
  Choose(12);  // Writeln(C in S1);
  Check([] { EXPECT_EQ(LastIOLine(), "FALSE"); });
  Run();
}

TEST_F(SetsScenario, ReadlnTakesOneLetterAsACapital) {
  ToLesson();
  Type(' ');
  Choose(3);
  Enter();    // an empty entry is refused
  Type("5");  // not a letter: not taken
  Type("q");
  Enter();
  Check([] {
    EXPECT_EQ(Sets.C, 'Q');
    EXPECT_EQ(RowText(kRowC, 23, 25), "'Q'");
  });
  Run();
}

TEST_F(SetsScenario, HotKeyInsideReadSetKeepsTheOldSet) {
  ToLesson();
  Type(' ');
  ReadSet(1, "AB");
  Choose(1);
  Type("CD");
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_EQ(Sets.S1, Of("AB"));
  });
  Run();
}

TEST_F(SetsScenario, LongLayoutShowsSetsFourBytesApart) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson();
  Type(' ');
  ReadSet(1, "ace");
  Check([] {
    EXPECT_EQ(RowText(kRowS1, 1, 44), "║ S1     │ Letters  │  DSEG:$0000 │ [A,C,E] ");
    EXPECT_EQ(RowText(kRowS2, 21, 33), "│  DSEG:$0004");
    EXPECT_EQ(RowText(kRowS3, 21, 33), "│  DSEG:$0008");
    EXPECT_EQ(RowText(kRowC, 21, 33), "│  DSEG:$000C");
  });
  Run();
}

}  // namespace
}  // namespace shelltest
