// The stacks lesson from end to end: the stack view in the left window, the
// six variables read and pushed word by word, pops into other types that
// reinterpret the bits, the multi-word pushes and pops of R and S stopped by
// a full or empty stack, the length check of S, and the restart.
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "lesson/stackview.h"
#include "lessons/topics/stacks.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/real48.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using probe::RowText;

enum Item {
  kReadC = 1, kReadB, kReadI, kReadW, kReadR, kReadS,
  kPushC, kPushB, kPushI, kPushW, kPushR, kPushS,
  kPopC, kPopB, kPopI, kPopW, kPopR, kPopS,
};

// Six variables: the data window from row 15, slot s on row 17 + s, its value
// field from column 22 in the short layout (a blank, then the value).
std::string ValueCell(int slot) { return TrimLeft(TrimRight(RowText(17 + slot, 22, 79))); }

std::string SText() {
  return std::string(reinterpret_cast<const char*>(Stacks.S + 1), Stacks.S[0]);
}

class StacksScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(23);  // Стеки
  }
};

TEST_F(StacksScenario, TheStackViewTakesTheLeftWindowAfterTheStartPrompt) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 23);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
    // Menu items of width 10 with the I/O window: the menu in columns 34..47.
    EXPECT_EQ(LessonMenu.window.x1, 34);
    EXPECT_EQ(LessonMenu.window.x2, 47);
    EXPECT_EQ(RowText(18, 2, 20), " C      │ Char     ");
    EXPECT_EQ(RowText(23, 2, 20), " S      │ String   ");
    // S starts as garbage of a legal length.
    EXPECT_LE(Stacks.S[0], kStacksStringLength);
  });
  Type(' ');
  Check([] {
    EXPECT_EQ(RowText(2, 2, 8), " Стек: ");
    EXPECT_EQ(RowText(3, 12, 22), "SSEG:$FFFF:");
    EXPECT_EQ(RowText(4, 3, 10), "StkPtr →");
    EXPECT_EQ(RowText(14, 12, 22), "SSEG:$FFF4:");
    EXPECT_EQ(StackView.stackPointer, 0xFFFE);
    EXPECT_EQ(ValueCell(6), "'" + cp866::ToUtf8(SText()) + "'");
  });
  Run();
}

struct Step {
  int item;
  std::string input;  // typed after choosing a Readln item
  int errors = 0;     // error boxes the statement shows, each left with Esc
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::function<void()> check;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class Sequences : public StacksScenario, public testing::WithParamInterface<SequenceCase> {};

TEST_P(Sequences, PopReinterpretsTheWordsOnTheStack) {
  const SequenceCase& c = GetParam();
  ToLesson();
  Type(' ');
  for (const Step& s : c.steps) {
    if (s.item <= kReadS) Readln(s.item, s.input);
    else Choose(s.item);
    for (int e = 0; e < s.errors; ++e) Esc();
  }
  Check(c.check);
  Run();
}

Real RealOf(const std::uint8_t (&bytes)[6]) {
  std::array<std::uint8_t, 6> a{};
  std::memcpy(a.data(), bytes, 6);
  return Real::FromBytes(a);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, Sequences,
    testing::Values(
        SequenceCase{"CharIntoInteger",
                     {{kReadC, "A"}, {kPushC, ""}, {kPopI, ""}},
                     [] {
                       EXPECT_EQ(Stacks.I, 65);
                       EXPECT_EQ(ValueCell(3), "65");
                       EXPECT_EQ(StackView.stackPointer, 0xFFFE);
                     }},
        SequenceCase{"MinusOneIntoByte",
                     {{kReadI, "-1"}, {kPushI, ""}, {kPopB, ""}},
                     [] {
                       EXPECT_EQ(Stacks.B, 255);
                       EXPECT_EQ(ValueCell(2), "255");
                     }},
        SequenceCase{"WordIntoChar",
                     {{kReadW, "$4142"}, {kPushW, ""}, {kPopC, ""}},
                     [] {
                       EXPECT_EQ(Stacks.C, 'B');
                       EXPECT_EQ(ValueCell(1), "'B'");
                     }},
        SequenceCase{"RealBackIntoReal",
                     {{kReadR, "-12.75"}, {kPushR, ""}, {kReadR, "3"}, {kPopR, ""}},
                     [] {
                       EXPECT_EQ(RealOf(Stacks.R).ToDouble(), -12.75);
                       EXPECT_EQ(ValueCell(5), "-12.75000000");
                       EXPECT_EQ(StackView.stackPointer, 0xFFFE);
                     }},
        SequenceCase{"StringBackIntoString",
                     {{kReadS, "Stack"}, {kPushS, ""}, {kReadS, "x"}, {kPopS, ""}},
                     [] {
                       EXPECT_EQ(SText(), "Stack");
                       EXPECT_EQ(ValueCell(6), "'Stack'");
                     }},
        SequenceCase{"EmptyStringBackIntoString",
                     {{kReadS, ""}, {kPushS, ""}, {kReadS, "abc"}, {kPopS, ""}},
                     [] {
                       EXPECT_EQ(SText(), "");
                       EXPECT_EQ(ValueCell(6), "''");
                     }},
        SequenceCase{"ZeroRealIntoStringIsEmptyWithoutMessage",
                     {{kReadR, "0"}, {kPushR, ""}, {kPopS, ""}},
                     [] {
                       EXPECT_EQ(Stacks.S[0], 0);
                       EXPECT_EQ(ValueCell(6), "''");
                       EXPECT_FALSE(OnScreen("перезаписан"));
                     }},
        // R = 1.5: bytes $81 0 0 0 0 $40; S's length byte is R's byte 4, 0.
        // R = -1.5: byte 5 is $C0, byte 4 0, so S's length is 0 too, and
        // its first character R's byte 5. R = 0.1: byte 4 is $CC.
        SequenceCase{"RealIntoStringWithTooLongALength",
                     {{kReadS, "ok"}, {kReadR, "0.1"}, {kPushR, ""}, {kPopS, "", 1}},
                     [] {
                       EXPECT_EQ(Stacks.S[0], 0);
                       EXPECT_EQ(ValueCell(6), "''");
                     }},
        // One word on the stack: its low byte is the length; the second pop
        // fails, S is not shown, and the length 65 is reset with the message.
        SequenceCase{"OneWordIntoStringTooLong",
                     {{kReadW, "65"}, {kPushW, ""}, {kPopS, "", 2}},
                     [] {
                       EXPECT_EQ(Stacks.S[0], 0);
                       EXPECT_EQ(ValueCell(6), "''");
                       EXPECT_EQ(StackView.stackPointer, 0xFFFE);
                     }},
        SequenceCase{"OneWordIntoStringOfLegalLength",
                     {{kReadS, "abcde"}, {kReadW, "$4103"}, {kPushW, ""}, {kPopS, "", 1}},
                     [] {
                       // Word 1 came: length 3 and 'A'; the row is not shown.
                       EXPECT_EQ(SText(), "Abc");
                       EXPECT_EQ(ValueCell(6), "'abcde'");
                     }},
        SequenceCase{"PopOnTheEmptyStackKeepsTheVariable",
                     {{kReadI, "1234"}, {kPopI, "", 1}, {kPopR, "", 1}},
                     [] {
                       EXPECT_EQ(Stacks.I, 1234);
                       EXPECT_EQ(ValueCell(3), "1234");
                     }}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// The error box of the last statement waits: its text is on the screen.
TEST_F(StacksScenario, MessagesOfTheEmptyStackAndOfAnOverwrittenString) {
  ToLesson();
  Type(' ');
  Choose(kPopW);
  Check([] { EXPECT_TRUE(OnScreen("Стек сейчас пустой.")); });
  Esc();
  Readln(kReadW, "200");
  Choose(kPushW);
  Choose(kPopS);
  Check([] { EXPECT_TRUE(OnScreen("Стек сейчас пустой.")); });
  Esc();
  Check([] { EXPECT_TRUE(OnScreen("S был перезаписан.  S теперь установлен в ''.")); });
  Esc();
  Run();
}

// With one free word left, Push(R) pushes its first word, the second shows
// the full message and the third is not tried.
TEST_F(StacksScenario, PushOfRStopsAtTheFullStack) {
  ToLesson();
  Type(' ');
  Readln(kReadW, "7");
  Choose(kPushW);
  for (int i = 1; i < 126; ++i) Enter();
  Readln(kReadR, "2.5");
  Check([] { EXPECT_EQ(StackView.stackPointer, 0xFF02); });
  Choose(kPushR);
  Check([] { EXPECT_TRUE(OnScreen("Стек заполнен.")); });
  Esc();
  Check([] {
    EXPECT_EQ(StackView.stackPointer, 0xFF00);
    EXPECT_EQ(StackView.cells[1].label, "R");
    std::uint16_t word1 = static_cast<std::uint16_t>(Stacks.R[1] << 8 | Stacks.R[0]);
    EXPECT_EQ(StackView.cells[0].value | StackView.cells[1].value << 8, word1);
    EXPECT_FALSE(OnScreen("Стек заполнен."));
  });
  Run();
}

TEST_F(StacksScenario, RestartGivesNewGarbageAndAnEmptyStack) {
  ToLesson();
  Type(' ');
  Readln(kReadC, "Z");
  Choose(kPushC);
  Check([] { EXPECT_EQ(StackView.stackPointer, 0xFFFC); });
  Press({kScanAltR});
  Check([] { EXPECT_TRUE(OnScreen("рестарт")); });
  Type(' ');
  Check([] {
    EXPECT_EQ(StackView.stackPointer, 0xFFFE);
    EXPECT_TRUE(StackView.cells[0xFD].label.empty());
    EXPECT_EQ(RowText(4, 3, 10), "StkPtr →");
    EXPECT_EQ(RowText(3, 3, 8), "      ");
    EXPECT_LE(Stacks.S[0], kStacksStringLength);
  });
  Run();
}

}  // namespace
}  // namespace shelltest
