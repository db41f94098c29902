// The words lesson from end to end: its screen, the bit operations on
// 16-bit unsigned values with the shift count taken modulo 32, the reader's
// bounds and the long layout (the restart: lesson_restart_test.cpp).
#include <cstdint>
#include <string>

#include "lessons/basic/words.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

// Screen rows of the data window's variable rows (three variables: the
// divider on row 18, header and rule below it).
constexpr int kRowX = 21, kRowY = 22, kRowZ = 23;

class WordsScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(2);  // Слова
  }
};

TEST_F(WordsScenario, ScreenShowsThreeWordsAndSeventeenStatements) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 2);
    EXPECT_EQ(Window(kHelpWindow).title, " Слова Спр. "_cp);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
  });
  Type(' ');
  Check([] {
    // Items of width 13 with the I/O window: the menu in columns 33..49.
    EXPECT_EQ(LessonMenu.window.x1, 33);
    EXPECT_EQ(LessonMenu.window.x2, 49);
    EXPECT_EQ(LessonMenu.count, 17);
    EXPECT_EQ(RowText(18, 1, 2), "╟─");
    EXPECT_EQ(RowText(19, 1, 30), "║   Имя  │    Тип   │   Знач. ");
    EXPECT_EQ(RowText(kRowX, 2, 20), " X      │ Word     ");
    EXPECT_EQ(RowText(kRowY, 2, 20), " Y      │ Word     ");
    EXPECT_EQ(RowText(kRowZ, 2, 20), " Z      │ Word     ");
    EXPECT_EQ(RowText(3, 34, 47), " Readln(X);   ");
    EXPECT_EQ(RowText(5, 34, 47), " Z := X and Y;");
    // Every row shows the random contents the start put there.
    EXPECT_NE(RowText(kRowZ).find(" " + std::to_string(Words.Z)), std::string::npos)
        << RowText(kRowZ);
  });
  Run();
}

struct WordCase {
  std::string x, y;
  int item;
  int expected;  // Z
};
std::string CaseName(const WordCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Item", Number(c.item), "_X_", c.x, "_Y_", c.y});
}
void PrintTo(const WordCase& c, std::ostream* os) { *os << CaseName(c); }

class WordStatements : public WordsScenario,
                       public testing::WithParamInterface<WordCase> {
 protected:
  std::uint16_t x = 0, y = 0;  // X and Y as read
};

TEST_P(WordStatements, PutTheirResultIntoZ) {
  const WordCase& c = GetParam();
  ToLesson();
  Type(' ');
  Readln(1, c.x);
  Readln(2, c.y);
  Check([this] { x = Words.X, y = Words.Y; });
  Choose(c.item);
  Check([this, c] {
    EXPECT_EQ(Words.Z, c.expected) << "item " << c.item;
    // X and Y are never changed by the statements.
    EXPECT_EQ(Words.X, x);
    EXPECT_EQ(Words.Y, y);
    EXPECT_EQ(RowText(kRowZ, 22, 29), " " + std::string(7 - std::to_string(c.expected).size(), ' ') +
                                          std::to_string(c.expected))
        << RowText(kRowZ);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, WordStatements,
    testing::Values(
        WordCase{"$F0F0", "$FF00", 3, 0xF000},   // and
        WordCase{"$F0F0", "$FF00", 4, 0xFFF0},   // or
        WordCase{"$F0F0", "$FF00", 5, 0x0FF0},   // xor
        WordCase{"1", "15", 6, 32768},           // X shl Y
        WordCase{"1", "16", 6, 0},               // every bit shifted out
        WordCase{"1", "32", 6, 1},               // the count is taken mod 32
        WordCase{"1", "33", 6, 2},
        WordCase{"65535", "65535", 6, 0},        // count 31
        WordCase{"$8001", "1", 6, 2},            // bit 15 is lost
        WordCase{"3", "$C003", 7, 0x0018},       // Y shl X
        WordCase{"65535", "4", 8, 4095},         // X shr Y: zeros enter
        WordCase{"$8000", "47", 8, 1},           // 47 mod 32 = 15
        WordCase{"8", "65535", 9, 255},          // Y shr X
        WordCase{"0", "1", 10, 65535},           // not X
        WordCase{"0", "$00FF", 11, 0xFF00},      // not Y
        WordCase{"4660", "0", 12, 52},           // Lo(X): $34
        WordCase{"0", "$ABCD", 13, 0xCD},        // Lo(Y)
        WordCase{"4660", "0", 14, 18},           // Hi(X): $12
        WordCase{"0", "$ABCD", 15, 0xAB},        // Hi(Y)
        WordCase{"4660", "0", 16, 13330},        // Swap(X): $3412
        WordCase{"0", "1111111100000000B", 17, 255}),
    testnames::ByCaseName<WordCase>);  // Swap(Y), binary entry

TEST_F(WordsScenario, ReaderTakesWordsOnlyWithinZeroTo65535) {
  ToLesson();
  Type(' ');
  Readln(1, "70000");
  Check([] {
    EXPECT_TRUE(OnScreen("Число должно быть  от   0 до 65535.")) << probe::ScreenText();
  });
  Esc();
  // A minus sign cannot be typed: "-5" is read as 5.
  Type("-5");
  Enter();
  Check([] {
    EXPECT_EQ(Words.X, 5);
    EXPECT_EQ(RowText(kRowX, 22, 29), "       5");
  });
  Readln(2, "$FFFF");
  Check([] { EXPECT_EQ(Words.Y, 65535); });
  Run();
}

TEST_F(WordsScenario, LongLayoutShowsAddressesHexAndBinary) {
  SwitchHexBinOn();
  ToLesson();
  Type(' ');
  Readln(1, "$1234");
  Choose(16);  // Z := Swap(X);
  Check([] {
    EXPECT_EQ(RowText(19, 1, 58), "║   Имя  │    Тип   │    Адрес    │   Знач. Шест. Двоич.  ");
    EXPECT_EQ(RowText(kRowX, 1, 67),
              "║ X      │ Word     │  DSEG:$0000 │    4660 $1234 00010010 00110100");
    EXPECT_EQ(RowText(kRowY, 21, 33), "│  DSEG:$0002");
    EXPECT_EQ(RowText(kRowZ, 1, 67),
              "║ Z      │ Word     │  DSEG:$0004 │   13330 $3412 00110100 00010010");
  });
  Run();
}

}  // namespace
}  // namespace shelltest
