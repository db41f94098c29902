// The reals lesson from end to end: its screen, its statements in the 6-byte
// Real format, the tests of divisors and of the arguments of Exp, Ln and
// Sqrt and the bounds of the values read (the restart: lesson_restart_test.cpp).
#include <array>
#include <cstdint>
#include <string>

#include "lessons/basic/reals.h"
#include "menu/menu.h"
#include "runtime/real48.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

// The data-window rows of X, Y and Z.
constexpr int kRowX = 21, kRowY = 22, kRowZ = 23;

// The value text of a data-window row in the short layout (from column 23
// to the first blank after it).
std::string ValueText(int row) {
  const std::string text = RowText(row, 23, 79);
  return text.substr(0, text.find(' '));
}

std::string Shown(const Real& r) { return RealToFixed(r, 1, 8); }

const std::string kDivisionByZero = "Деление числа на 0 невозможно.  ";
const std::string kExpMessage = "Аргумент ф-ции   Exp() должен быть  от 0  до 88.";
const std::string kLnMessage = "Для функции  Ln аргумент должен быть > 0 .";
const std::string kSqrtMessage = "Для функции Sqrt() аргумент должен быть > 0.";
const std::string kOverflow = "Частное больше наибольшего значения Real.  ";

class RealsScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(4);  // Вещественные
  }
};

TEST_F(RealsScenario, LessonScreenShowsThreeRealsWithinTheBounds) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 4);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
    // The widest item, "Z := ArcTan(X);", is 15 characters: the menu
    // window spans columns 32..50.
    EXPECT_EQ(LessonMenu.window.x1, 32);
    EXPECT_EQ(LessonMenu.window.x2, 50);
    EXPECT_EQ(RowText(1, 32, 32), "╤");
    EXPECT_EQ(RowText(1, 50, 50), "╤");
    EXPECT_EQ(RowText(kRowX, 2, 20), " X      │ Real     ");
    EXPECT_EQ(RowText(kRowY, 2, 20), " Y      │ Real     ");
    EXPECT_EQ(RowText(kRowZ, 2, 20), " Z      │ Real     ");
    // Every start gives all three, Z too, a random value between -1E18 and
    // 1E18, shown with 8 decimals.
    const Real bound = RealsBound();
    const std::array<const Real*, 3> vars = {&Reals.X, &Reals.Y, &Reals.Z};
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(-bound <= *vars[i] && *vars[i] < bound) << Shown(*vars[i]);
      EXPECT_EQ(ValueText(kRowX + i), Shown(*vars[i]));
    }
    EXPECT_NE(Reals.X, Reals.Y);
    EXPECT_NE(Reals.Y, Reals.Z);
  });
  Type(' ');
  Check([] {
    EXPECT_TRUE(Shell.LessonBuilt);
    EXPECT_EQ(RowText(3, 33, 49), " Readln(X);      ");
    EXPECT_EQ(RowText(18, 32, 32), "┴");
    EXPECT_EQ(RowText(18, 50, 50), "┴");
  });
  Run();
}

TEST_F(RealsScenario, TheBoundsAreReadAsTheNearestRealsToTheirTexts) {
  ToLesson();
  Type(' ');
  Readln(1, "1E18");
  Readln(2, "-1E18");
  Check([] {
    const std::array<std::uint8_t, 6> plus = {0xBC, 0x76, 0x3A, 0x6B, 0x0B, 0x5E};
    const std::array<std::uint8_t, 6> minus = {0xBC, 0x76, 0x3A, 0x6B, 0x0B, 0xDE};
    EXPECT_EQ(Reals.X.bytes, plus);
    EXPECT_EQ(Reals.Y.bytes, minus);
    EXPECT_EQ(Reals.X.ToDouble(), 999999999999737856.0);
    EXPECT_EQ(ValueText(kRowX), "1000000000000000000.00000000");
    EXPECT_EQ(ValueText(kRowY), "-1000000000000000000.00000000");
  });
  Run();
}

TEST_F(RealsScenario, ValuesBeyondTheBoundsAreRefusedAndAskedForAgain) {
  ToLesson();
  Type(' ');
  Choose(1);
  Type("1E19");
  Enter();
  Check([] {
    EXPECT_TRUE(OnScreen(
        "Число должно быть  от   -1000000000000000000 до 1000000000000000000."))
        << probe::ScreenText();
  });
  Esc();
  Type("-2.5E1");
  Enter();
  Check([] {
    EXPECT_EQ(Reals.X, -Real::FromLong(25));
    EXPECT_EQ(ValueText(kRowX), "-25.00000000");
    // The retry stood in the field of the refused entry.
    EXPECT_EQ(RowText(3, 51, 58), "-2.5E1  ");
  });
  Run();
}

struct StatementCase {
  std::string x, y;
  int item;
  std::string z;  // Z as the data window shows it
};
std::string CaseName(const StatementCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Item", Number(c.item), "_X_", c.x, "_Y_", c.y});
}
void PrintTo(const StatementCase& c, std::ostream* os) { *os << CaseName(c); }

class RealStatements : public RealsScenario,
                   public testing::WithParamInterface<StatementCase> {};

TEST_P(RealStatements, CarryOutRealArithmetic) {
  const StatementCase& c = GetParam();
  ToLesson();
  Type(' ');
  Readln(1, c.x);
  Readln(2, c.y);
  Choose(c.item);
  Check([c] {
    EXPECT_EQ(ValueText(kRowZ), c.z) << "item " << c.item << ": " << RowText(kRowZ);
    EXPECT_EQ(Shown(Reals.Z), c.z);
    // X and Y stay as read.
    EXPECT_EQ(ValueText(kRowX), Shown(Reals.X));
    EXPECT_EQ(ValueText(kRowY), Shown(Reals.Y));
  });
  Run();
}

const std::string k1E36 = "1" + std::string(36, '0') + ".00000000";

INSTANTIATE_TEST_SUITE_P(
    Table, RealStatements,
    testing::Values(
        StatementCase{"1.5", "4", 3, "5.50000000"},           // X + Y
        StatementCase{"1.5", "4", 4, "-2.50000000"},          // X - Y
        StatementCase{"1.5", "4", 5, "2.50000000"},           // Y - X
        StatementCase{"1.5", "4", 6, "6.00000000"},           // X * Y
        StatementCase{"7", "2", 7, "3.50000000"},             // X / Y
        StatementCase{"7", "2", 8, "0.28571429"},             // Y / X
        StatementCase{"5", "0", 8, "0.00000000"},             // only the divisor is tested
        StatementCase{"1", "-1", 9, "0.78539816"},            // ArcTan(1) = Pi/4
        StatementCase{"1", "-1", 10, "-0.78539816"},
        StatementCase{"0", "1", 11, "1.00000000"},            // Cos
        StatementCase{"0", "1", 12, "0.54030231"},
        StatementCase{"0", "1", 13, "1.00000000"},            // Exp(0): the lower bound
        StatementCase{"0", "1", 14, "2.71828183"},
        StatementCase{"88", "0", 13, "165163625500000000000000000000000000000.00000000"},
        StatementCase{"1", "10", 15, "0.00000000"},           // Ln
        StatementCase{"1", "10", 16, "2.30258509"},
        StatementCase{"0", "1", 17, "0.00000000"},            // Sin
        StatementCase{"0", "1", 18, "0.84147098"},
        StatementCase{"1.5", "-3", 19, "2.25000000"},         // Sqr
        StatementCase{"1.5", "-3", 20, "9.00000000"},
        StatementCase{"0", "16", 21, "0.00000000"},           // Sqrt(0) is accepted
        StatementCase{"0", "16", 22, "4.00000000"},
        StatementCase{"1E18", "-1E18", 19, k1E36},            // no overflow
        StatementCase{"1E18", "-1E18", 6, "-" + k1E36},
        StatementCase{"1E18", "1", 3, "1000000000000000000.00000000"},  // 1 is lost
        StatementCase{"1E18", "1E-30", 8, "0.00000000"}),
    testnames::ByCaseName<StatementCase>);    // underflow gives 0

struct RefusalCase {
  std::string x, y;
  int item;
  std::string message;
};
std::string CaseName(const RefusalCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Item", Number(c.item), "_X_", c.x, "_Y_", c.y});
}
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << CaseName(c); }

class RealRefusals : public RealsScenario, public testing::WithParamInterface<RefusalCase> {
 protected:
  Real zBefore;
};

TEST_P(RealRefusals, ShowTheirMessageAndLeaveZAsItWas) {
  const RefusalCase& c = GetParam();
  ToLesson();
  Type(' ');
  Readln(1, c.x);
  Readln(2, c.y);
  Check([this] { zBefore = Reals.Z; });
  Choose(c.item);
  Check([c] {
    EXPECT_TRUE(OnScreen(c.message)) << "item " << c.item << "\n" << probe::ScreenText();
  });
  Esc();
  Check([this, c] {
    EXPECT_FALSE(OnScreen(c.message));
    EXPECT_EQ(Reals.Z.bytes, zBefore.bytes) << "item " << c.item;
    EXPECT_EQ(ValueText(kRowZ), Shown(zBefore));
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, RealRefusals,
    testing::Values(
        RefusalCase{"5", "0", 7, kDivisionByZero},
        RefusalCase{"0", "5", 8, kDivisionByZero},
        RefusalCase{"-1", "0", 13, kExpMessage},     // a negative argument is refused
        RefusalCase{"0", "88.5", 14, kExpMessage},
        RefusalCase{"0", "1", 15, kLnMessage},       // Ln(0)
        RefusalCase{"1", "-1", 16, kLnMessage},
        RefusalCase{"-4", "0", 21, kSqrtMessage},
        RefusalCase{"0", "-0.001", 22, kSqrtMessage},
        RefusalCase{"1E18", "1E-30", 7, kOverflow},  // the quotient has no Real value
        RefusalCase{"-1E-30", "1E18", 8, kOverflow}),
    testnames::ByCaseName<RefusalCase>);

TEST_F(RealsScenario, LongLayoutShowsAddressesSixBytesApart) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson();
  Type(' ');
  Readln(1, "2.5");
  Check([] {
    EXPECT_EQ(RowText(19, 1, 58), "║   Имя  │    Тип   │    Адрес    │   Знач. Шест. Двоич.  ");
    // No hexadecimal or binary digits for a Real.
    EXPECT_EQ(RowText(kRowX, 22, 51), "  DSEG:$0000 │ 2.50000000     ");
    EXPECT_EQ(RowText(kRowY, 22, 35), "  DSEG:$0006 │");
    EXPECT_EQ(RowText(kRowZ, 22, 35), "  DSEG:$000C │");
  });
  Run();
}

}  // namespace
}  // namespace shelltest
