// The scalar type lesson from end to end: its screen, the Day values with
// their names and the bare ordinals of bytes outside the type, the range
// test of every new value (signed bytes, X added as a number), the Ord
// output, the reader's bounds and the long layout (the restart:
// lesson_restart_test.cpp).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lesson/vartable.h"
#include "lessons/basic/scalar.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

const char* const kRefused = "Результат вне допустимого диапазона.  ";

// Screen rows of the data window's variable rows (three variables).
constexpr int kRowD1 = 21, kRowD2 = 22, kRowX = 23;

const char* const kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                              "Thursday", "Friday", "Saturday"};

// The value cell of an enumerated row (14 columns): the ordinal in 3
// columns, then the value's name, or "(Неизв.)" for a byte outside the type,
// in 10 columns.
std::string DayCell(int ordinal) {
  std::string number = std::to_string(ordinal);
  number.insert(0, 3 - number.size(), ' ');
  const std::string name = ordinal < 7 ? kDays[ordinal] : "(Неизв.)";
  const std::size_t columns = ordinal < 7 ? name.size() : 8;
  return number + " " + name + std::string(10 - columns, ' ');
}

// The lines of the I/O window down to the last one written, trailing
// blanks removed.
std::vector<std::string> IOLines() {
  const WindowDesc& io = Window(kIOWindow);
  std::vector<std::string> lines;
  for (int row = io.y1 + 1; row < io.y2; ++row) {
    std::string text = RowText(row, io.x1 + 1, io.x2 - 1);
    text.erase(text.find_last_not_of(' ') + 1);
    lines.push_back(text);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class ScalarScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(10);  // Скалярный тип
  }
  void ReadlnX(const std::string& value) {
    Choose(1);
    Type(value);
    Enter();
  }
  // Puts bytes into the variables, as the random start may leave them.
  void Set(std::uint8_t d1, std::uint8_t d2, std::uint8_t x) {
    Check([d1, d2, x] { Scalar = ScalarVars{d1, d2, x}; });
  }
};

TEST_F(ScalarScenario, ScreenShowsTheDayVariablesAndSeventeenStatements) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 10);
    EXPECT_EQ(Window(kHelpWindow).title, " Скалярный тип Спр. "_cp);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
  });
  Type(' ');
  Check([] {
    // Items of width 17 with the I/O window: the menu in columns 31..51.
    EXPECT_EQ(LessonMenu.window.x1, 31);
    EXPECT_EQ(LessonMenu.window.x2, 51);
    EXPECT_EQ(LessonMenu.count, 17);
    EXPECT_EQ(VarTable.lessonType.name, "Day");
    EXPECT_EQ(VarTable.lessonType.valueCount, 7);
    EXPECT_EQ(RowText(19, 1, 30), "║   Имя  │    Тип   │   Знач. ");
    EXPECT_EQ(RowText(kRowD1, 2, 20), " D1     │ Day      ");
    EXPECT_EQ(RowText(kRowD2, 2, 20), " D2     │ Day      ");
    EXPECT_EQ(RowText(kRowX, 2, 20), " X      │ Byte     ");
    EXPECT_EQ(RowText(3, 32, 49), " Readln(X);       ");
    EXPECT_EQ(RowText(10, 32, 49), " Writeln(Ord(D1));");
    // The rows show the random bytes the start put there: a byte outside
    // 0..6 as a bare ordinal.
    EXPECT_EQ(RowText(kRowD1, 23, 36), DayCell(Scalar.D1))
        << RowText(kRowD1);
    EXPECT_EQ(RowText(kRowD2, 23, 36), DayCell(Scalar.D2))
        << RowText(kRowD2);
  });
  Run();
}

struct DayCase {
  std::uint8_t d1, d2, x;  // the bytes before the statement
  int item;
  std::optional<int> stored;  // the new ordinal; none = refused
};
std::string CaseName(const DayCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Item", Number(c.item), "_D1_", Number(c.d1), "_D2_", Number(c.d2), "_X_", Number(c.x)});
}
void PrintTo(const DayCase& c, std::ostream* os) { *os << CaseName(c); }

class DayStatements : public ScalarScenario, public testing::WithParamInterface<DayCase> {};

TEST_P(DayStatements, StoreResultsInsideTheTypeOnly) {
  const DayCase& c = GetParam();
  ToLesson();
  Type(' ');
  Set(c.d1, c.d2, c.x);
  Choose(c.item);
  Check([c] {
    // Odd items store into D2, even ones into D1; X never changes.
    const bool intoD2 = c.item % 2 == 1;
    const std::uint8_t got = intoD2 ? Scalar.D2 : Scalar.D1;
    const std::uint8_t other = intoD2 ? Scalar.D1 : Scalar.D2;
    EXPECT_EQ(other, intoD2 ? c.d1 : c.d2) << "item " << c.item;
    EXPECT_EQ(Scalar.X, c.x);
    if (c.stored) {
      EXPECT_EQ(got, *c.stored) << "item " << c.item;
      EXPECT_FALSE(OnScreen(kRefused));
      const int row = intoD2 ? kRowD2 : kRowD1;
      EXPECT_EQ(RowText(row, 23, 36), DayCell(*c.stored)) << RowText(row);
    } else {
      EXPECT_EQ(got, intoD2 ? c.d2 : c.d1) << "item " << c.item << ": kept its value";
      EXPECT_TRUE(OnScreen(kRefused)) << probe::ScreenText();
    }
  });
  if (!c.stored) {
    Esc();
    Check([] { EXPECT_FALSE(OnScreen(kRefused)); });
  }
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    ScalarTable, DayStatements,
    testing::Values(
        DayCase{9, 9, 3, 2, 3},              // D1 := Day(X): Wednesday
        DayCase{9, 9, 6, 2, 6},              // Saturday, the last value
        DayCase{9, 9, 7, 2, std::nullopt},   // no ordinal 7
        DayCase{9, 9, 0, 3, 0},              // D2 := Day(X): Sunday
        DayCase{9, 9, 255, 3, std::nullopt},
        DayCase{9, 0, 0, 4, std::nullopt},   // D1 := Pred(D2) of Sunday
        DayCase{9, 1, 0, 4, 0},
        DayCase{6, 9, 0, 5, 5},              // D2 := Pred(D1)
        DayCase{9, 6, 0, 6, std::nullopt},   // D1 := Succ(D2) of Saturday
        DayCase{9, 5, 0, 6, 6},
        DayCase{0, 9, 0, 7, 1},              // D2 := Succ(D1)
        DayCase{200, 9, 0, 10, std::nullopt},  // Inc(D1) of a random 200
        DayCase{127, 9, 0, 10, std::nullopt},  // 127 + 1 is the byte -128
        DayCase{255, 9, 0, 10, 0},           // the byte -1 plus 1
        DayCase{9, 6, 0, 11, std::nullopt},  // Inc(D2) of Saturday
        DayCase{9, 2, 0, 11, 3},
        DayCase{7, 9, 0, 12, 6},             // Dec(D1) of a random 7
        DayCase{0, 9, 0, 12, std::nullopt},
        DayCase{9, 0, 0, 13, std::nullopt},  // Dec(D2) of Sunday
        DayCase{1, 9, 5, 14, 6},             // Inc(D1, X): Monday + 5
        DayCase{1, 9, 6, 14, std::nullopt},
        DayCase{250, 9, 8, 14, 2},           // -6 + 8: Tuesday
        DayCase{0, 9, 255, 14, std::nullopt},
        DayCase{9, 4, 0, 15, 4},             // Inc(D2, X) by 0
        DayCase{1, 9, 1, 16, 0},             // Dec(D1, X): Monday - 1
        DayCase{1, 9, 2, 16, std::nullopt},
        DayCase{9, 6, 6, 17, 0},             // Dec(D2, X): Saturday - 6
        DayCase{9, 250, 255, 17, std::nullopt}),
    testnames::ByCaseName<DayCase>);

TEST_F(ScalarScenario, ReadlnAndOrdGoThroughTheIOWindow) {
  ToLesson();
  Type(' ');
  ReadlnX("256");
  Check([] {
    EXPECT_TRUE(OnScreen("Число должно быть  от   0 до 255.")) << probe::ScreenText();
  });
  Esc();
  Type("$03");
  Enter();
  Check([] {
    EXPECT_EQ(Scalar.X, 3);
    EXPECT_EQ(RowText(kRowX, 23, 29), "  3    ");
  });
  Choose(2);  // D1 := Day(X);
  Choose(8);  // Writeln(Ord(D1));
  Check([] {
    EXPECT_EQ(RowText(kRowD1, 23, 36), "  3 Wednesday ");
    const std::vector<std::string> lines = IOLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Writeln(Ord(D1));");
    EXPECT_EQ(lines.back(), "3");
  });
  // Ord writes a byte outside the type as it is.
  Check([] { Scalar.D2 = 200; });
  Choose(9);  // Writeln(Ord(D2));
  Check([] {
    const std::vector<std::string> lines = IOLines();
    EXPECT_EQ(lines.back(), "200") << probe::ScreenText();
    EXPECT_FALSE(OnScreen(kRefused));
    EXPECT_EQ(Scalar.D2, 200);
  });
  Run();
}

TEST_F(ScalarScenario, LongLayoutShowsOneByteAddresses) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson();
  Type(' ');
  ReadlnX("5");
  Choose(3);  // D2 := Day(X);
  Check([] {
    EXPECT_EQ(RowText(kRowD1, 21, 33), "│  DSEG:$0000");
    EXPECT_EQ(RowText(kRowD2, 1, 50), "║ D2     │ Day      │  DSEG:$0001 │   5 Friday    ");
    EXPECT_EQ(RowText(kRowX, 21, 33), "│  DSEG:$0002");
  });
  Run();
}

}  // namespace
}  // namespace shelltest
