// The integers lesson from end to end: its screen, its statements with
// 16-bit arithmetic, and the lesson run's restart and exit paths.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lesson/helpfile.h"
#include "lessons/basic/integers.h"
#include "lessons/lessons.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

class IntegersScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(1);  // Целые
  }
  void ReadlnX(const std::string& value) {
    Choose(1);
    Type(value);
    Enter();
  }
  void ReadlnY(const std::string& value) {
    Choose(2);
    Type(value);
    Enter();
  }
};

TEST_F(IntegersScenario, StartPromptStandsOverTheLessonScreen) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 1);
    EXPECT_EQ(Window(kHelpWindow).title, " Целые Спр. "_cp);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
    // Menu of item width 13 with the I/O window: columns 33..49; three
    // variables: the divider on row 18, the data window below it.
    EXPECT_EQ(LessonMenu.window.x1, 33);
    EXPECT_EQ(LessonMenu.window.x2, 49);
    EXPECT_EQ(RowText(1, 33, 33), "╤");
    EXPECT_EQ(RowText(1, 49, 49), "╤");
    EXPECT_EQ(RowText(21, 2, 20), " X      │ Integer  ");
    EXPECT_EQ(RowText(23, 2, 20), " Z      │ Integer  ");
    EXPECT_EQ(RowText(25, 1, 9), " F1-Спр. ");
  });
  Type(' ');
  Check([] {
    EXPECT_FALSE(OnScreen("примера"));
    EXPECT_EQ(RowText(18, 1, 2), "╟─");
    EXPECT_EQ(RowText(18, 33, 33), "┴");
    EXPECT_EQ(RowText(18, 49, 49), "┴");
    EXPECT_EQ(RowText(18, 80, 80), "╢");
    EXPECT_EQ(RowText(19, 1, 30), "║   Имя  │    Тип   │   Знач. ");
    EXPECT_TRUE(Shell.LessonBuilt);
    EXPECT_EQ(RowText(3, 34, 45), " Readln(X); ");
  });
  Run();
}

// Every lesson's introduction text fits its left window: nothing scrolls
// away, so the first word of the text stays on the window's first row.
TEST_F(IntegersScenario, IntroductionTextOfEveryLessonFitsItsLeftWindow) {
  std::vector<int> lessons;
  for (int n = 1; n <= 28; ++n)
    if (LessonProcedure(n)) lessons.push_back(n);
  ASSERT_FALSE(lessons.empty());
  for (const int lesson : lessons) {
    OpenLesson(lesson);
    Check([lesson] {
      const WindowDesc& left = Window(kLeftWindow);
      SeekHelpFile(HelpTopic(lesson).introOffset);
      const std::string first = ReadHelpLine();
      const std::string word = first.substr(0, first.find(' '));
      ASSERT_FALSE(word.empty()) << "lesson " << lesson << " has no introduction";
      EXPECT_EQ(probe::RowBytes(left.y1 + 1, left.x1 + 2, left.x1 + 1 + word.size()), word)
          << "lesson " << lesson << "\n" << probe::ScreenText();
      EXPECT_LE(left.cursorY, left.y2 - left.y1 - 1) << "lesson " << lesson;
    });
    Press({kScanF10});
    Esc();
  }
  Run();
}

struct StatementCase {
  std::string x, y;
  int item;
  char changed;  // 'X', 'Y' or 'Z'
  int expected;
};
std::string CaseName(const StatementCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Item", Number(c.item), "_X_", c.x, "_Y_", c.y});
}
void PrintTo(const StatementCase& c, std::ostream* os) { *os << CaseName(c); }

class Statements : public IntegersScenario,
                   public testing::WithParamInterface<StatementCase> {};

TEST_P(Statements, CarryOutSixteenBitArithmetic) {
  const StatementCase& c = GetParam();
  ToLesson();
  Type(' ');
  ReadlnX(c.x);
  ReadlnY(c.y);
  Choose(c.item);
  Check([c] {
    const IntegersVars& v = Integers;
    const int got = c.changed == 'X' ? v.X : c.changed == 'Y' ? v.Y : v.Z;
    EXPECT_EQ(got, c.expected) << "item " << c.item;
    // The changed row shows the new value.
    const int row = 21 + (c.changed - 'X');
    EXPECT_NE(RowText(row).find(" " + std::to_string(c.expected) + " "), std::string::npos)
        << RowText(row);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, Statements,
    testing::Values(
        StatementCase{"300", "300", 6, 'Z', 24464},     // 90000 mod 65536
        StatementCase{"32767", "1", 3, 'Z', -32768},    // X + Y wraps
        StatementCase{"5", "-32768", 4, 'Z', -32763},   // X - Y wraps
        StatementCase{"5", "9", 5, 'Z', 4},             // Y - X
        StatementCase{"-7", "2", 7, 'Z', -3},           // div truncates
        StatementCase{"-7", "2", 8, 'Z', 0},
        StatementCase{"-7", "2", 9, 'Z', -1},           // mod: sign of the dividend
        StatementCase{"-7", "2", 10, 'Z', 2},
        StatementCase{"0", "5", 7, 'Z', 0},             // only the divisor is tested
        StatementCase{"-32768", "-1", 7, 'Z', -32768},  // the quotient wraps
        StatementCase{"-32768", "-1", 9, 'Z', 0},
        StatementCase{"-32768", "1", 11, 'Z', -32768},  // Abs(-32768)
        StatementCase{"1", "-9", 12, 'Z', 9},
        StatementCase{"32767", "0", 13, 'X', -32768},   // Inc(X)
        StatementCase{"0", "7", 14, 'Y', 8},
        StatementCase{"-32768", "0", 15, 'X', 32767},   // Dec(X)
        StatementCase{"0", "-32768", 16, 'Y', 32767},
        StatementCase{"30000", "30000", 17, 'X', -5536},  // Inc(X, Y)
        StatementCase{"3", "4", 18, 'Y', 7},
        StatementCase{"3", "4", 19, 'X', -1},
        StatementCase{"3", "4", 20, 'Y', 1},
        StatementCase{"$FFFF", "101b", 3, 'Z', 4}),
    testnames::ByCaseName<StatementCase>);     // the readers' notations

TEST_F(IntegersScenario, DivisionByZeroIsRefusedAndNothingChanges) {
  ToLesson();
  Type(' ');
  ReadlnX("7");
  ReadlnY("0");
  Choose(6);  // Z := X * Y gives Z = 0 first
  const auto zeroDivisor = [this](int item, const char* op) {
    Choose(item);
    Check([op] {
      EXPECT_TRUE(OnScreen(std::string("Оператор   ") + op + " : деление на 0"))
          << probe::ScreenText();
      EXPECT_EQ(Integers.Z, 0);
    });
    Esc();
  };
  zeroDivisor(7, "div");
  zeroDivisor(9, "mod");
  Check([] { EXPECT_FALSE(OnScreen("деление на 0")); });
  Run();
}

TEST_F(IntegersScenario, LongLayoutShowsHexAndBinary) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson();
  Type(' ');
  ReadlnX("300");
  ReadlnY("300");
  Choose(6);
  Check([] {
    EXPECT_EQ(RowText(19, 1, 58), "║   Имя  │    Тип   │    Адрес    │   Знач. Шест. Двоич.  ");
    EXPECT_NE(RowText(23).find("24464 $5F90 01011111 10010000"), std::string::npos)
        << RowText(23);
    EXPECT_NE(RowText(21).find("DSEG:$0000"), std::string::npos) << RowText(21);
    EXPECT_NE(RowText(23).find("DSEG:$0004"), std::string::npos) << RowText(23);
  });
  Run();
}

TEST_F(IntegersScenario, AltRRestartsWithTheRestartPrompt) {
  ToLesson();
  Press({kScanAltR});  // at the start prompt
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_FALSE(Keys.HotKeyHit);
  });
  Type(' ');
  ReadlnX("123");
  Press({kScanAltR});  // in the statement menu
  Check([] { EXPECT_TRUE(OnScreen("-   рестарт   примера")); });
  Type(' ');
  Check([] {
    // The restart draws the same screen again: the I/O window is cleared.
    EXPECT_EQ(RowText(2, 50, 79), std::string(30, ' '));
    EXPECT_EQ(Shell.LessonNumber, 1);
    EXPECT_EQ(SelectedItem, 1);
  });
  Run();
}

TEST_F(IntegersScenario, F10LeavesTheLessonWithItsItemHighlighted) {
  ToLesson();
  Type(' ');
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(CurrentMenu, &ElementsMenu);
    EXPECT_EQ(Windows.count, 2);
    EXPECT_EQ(probe::AttrAt(19, 5), ElementsMenu.window.colours[kHigh]);
    EXPECT_EQ(RowText(5, 19, 23), "Целые");
    EXPECT_EQ(RowText(25, 1, 9), " F1-Спр. ");
    EXPECT_EQ(Window(kHelpWindow).title, " Подсказка! "_cp);
  });
  Run();
}

TEST_F(IntegersScenario, F10AtTheStartPromptEndsTheLessonRun) {
  ToLesson();
  Press({kScanF10});
  Check([] { EXPECT_EQ(CurrentMenu, &ElementsMenu); });
  Run();
}

TEST_F(IntegersScenario, AltXInTheLessonEndsTheProgram) {
  ToLesson();
  Type(' ');
  Press({kScanAltX});
  EXPECT_EQ(Run(false), 0);
}

TEST_F(IntegersScenario, HelpAtTheStartPromptReturnsToThePrompt) {
  ToLesson();
  Press({kScanF1});
  Check([] {
    EXPECT_EQ(Windows.current, &Window(kHelpWindow));
    EXPECT_EQ(RowText(1, 35, 46), " Целые Спр. ");
  });
  Esc();
  Check([] {
    EXPECT_TRUE(OnScreen("старт   примера"));
    EXPECT_FALSE(Shell.LessonBuilt);
  });
  Type(' ');
  Check([] { EXPECT_TRUE(Shell.LessonBuilt); });
  Run();
}

TEST_F(IntegersScenario, EveryStartShowsRandomValues) {
  // Four starts of the lesson: each shows the garbage its start put into
  // X, Y and Z (Z before anything was assigned), and the starts differ.
  auto starts = std::make_shared<std::set<std::array<std::int16_t, 3>>>();
  for (int start = 0; start < 4; ++start) {
    ToLesson();
    Check([starts] {
      EXPECT_NE(RowText(23).find(" " + std::to_string(Integers.Z)), std::string::npos) << RowText(23);
      starts->insert({Integers.X, Integers.Y, Integers.Z});
    });
    Type(' ');
    Press({kScanF10});
  }
  Check([starts] { EXPECT_EQ(starts->size(), 4u) << "two starts gave the same values"; });
  Run();
}

}  // namespace
}  // namespace shelltest
