// The colours lesson from end to end: the attribute byte Color, its
// picture over the left window (sample, bits, legend, bit samples), the
// Readln and the eight bit toggles, and the restart.
#include <cstdint>
#include <string>

#include "lessons/screen/colourslesson.h"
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
using probe::RowText;

// The bit row as the picture writes it: a digit and two blanks per bit.
std::string BitRow(std::uint8_t color) {
  std::string s;
  for (int bit = 7; bit >= 0; --bit) s += (color >> bit & 1) ? "1  " : "0  ";
  return s;
}

// The sample rectangle: columns 4..26, rows 9..13, all "X" in Color.
void ExpectSample(std::uint8_t color) {
  for (int row = 9; row <= 13; ++row) {
    EXPECT_EQ(RowText(row, 4, 26), std::string(23, 'X')) << "row " << row;
    EXPECT_TRUE(probe::RunHasAttr(row, 4, 26, color)) << "row " << row;
  }
}

class ColoursLessonScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window to the lesson's start prompt.
  void ToLesson() {
    OpenLesson(19);  // Цвета
  }
  void ReadColor(const std::string& value) {
    Choose(1);
    Type(value);
    Enter();
  }
};

TEST_F(ColoursLessonScenario, ScreenShowsTheMenuAndThePictureOfTheRandomStart) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 19);
    // Items of width 18 with the I/O window: the menu stands in columns
    // 30..51 and the left window ends at column 30; one variable: the
    // divider on row 20.
    EXPECT_EQ(LessonMenu.window.x1, 30);
    EXPECT_EQ(LessonMenu.window.x2, 51);
    EXPECT_EQ(Window(kLeftWindow).x2, 30);
    EXPECT_EQ(RowText(20, 30, 30), "┴");
    EXPECT_EQ(RowText(23, 2, 20), " Color  │ Byte     ");
    EXPECT_TRUE(OnScreen("старт   примера"));
  });
  Type(' ');
  Check([] {
    // The picture follows the garbage Color, and the introduction text
    // above it stays.
    const std::uint8_t color = ColoursData.Color;
    ExpectSample(color);
    EXPECT_EQ(RowText(15, 4, 27), BitRow(color));
    EXPECT_EQ(RowText(16, 4, 26), "BL RB GB BB IN RF GF BF");
    EXPECT_EQ(RowText(2, 3, 12), "Байт Color");
    EXPECT_EQ(RowText(3, 32, 45), "Readln(Color);");
    EXPECT_EQ(RowText(11, 32, 46), "Toggle(BlueFG);");
  });
  Run();
}

struct ReadCase {
  std::string typed;
  std::uint8_t color;
  std::string samples;  // row 17, columns 4..26
};
std::string CaseName(const ReadCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Typed_", c.typed});
}
void PrintTo(const ReadCase& c, std::ostream* os) { *os << CaseName(c); }

class ColoursRead : public ColoursLessonScenario,
                    public testing::WithParamInterface<ReadCase> {};

TEST_P(ColoursRead, DrawsSampleBitsAndBitSamples) {
  const ReadCase& c = GetParam();
  ToLesson();
  Type(' ');
  ReadColor(c.typed);
  Check([c] {
    EXPECT_EQ(ColoursData.Color, c.color);
    EXPECT_NE(RowText(23).find(" " + std::to_string(c.color) + " "), std::string::npos)
        << RowText(23);
    ExpectSample(c.color);
    EXPECT_EQ(RowText(15, 4, 27), BitRow(c.color));
    EXPECT_EQ(RowText(17, 4, 26), c.samples);
    // Each set bit has its sample in its own attribute; the rest of the
    // row is white on black.
    const std::uint8_t attrs[8] = {135, 4, 2, 1, 15, 4, 2, 1};
    for (int i = 0; i < 8; ++i) {
      const int column = 4 + 3 * i;
      const bool set = c.color >> (7 - i) & 1;
      EXPECT_EQ(AttrAt(column, 17), set ? attrs[i] : 15) << "bit " << 7 - i;
      EXPECT_EQ(AttrAt(column + 1, 17), set ? attrs[i] : 15) << "bit " << 7 - i;
      if (i < 7) {
        EXPECT_EQ(AttrAt(column + 2, 17), 15) << "bit " << 7 - i;
      }
    }
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColoursRead,
    testing::Values(
        // Black on black: the sample cannot be seen, the sample row is blank.
        ReadCase{"0", 0, std::string(23, ' ')},
        // Every bit: the sample blinks, bright white on light grey.
        ReadCase{"255", 255, "XX ██ ██ ██ XX XX XX XX"},
        // Only the blink sample.
        ReadCase{"128", 128, "XX                     "},
        // Yellow on blue, read in hexadecimal and in binary.
        ReadCase{"$1E", 30, "         ██ XX XX XX   "},
        ReadCase{"00011110B", 30, "         ██ XX XX XX   "}),
    testnames::ByCaseName<ReadCase>);

TEST_F(ColoursLessonScenario, EachToggleFlipsItsBitAndTwiceRestoresThePicture) {
  ToLesson();
  Type(' ');
  ReadColor("0");
  for (int item = 2; item <= 9; ++item) {
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << (9 - item));
    Choose(item);
    Check([mask] {
      EXPECT_EQ(ColoursData.Color, mask);
      EXPECT_EQ(RowText(15, 4, 27), BitRow(mask));
      ExpectSample(mask);
    });
    Choose(item);
    Check([] {
      EXPECT_EQ(ColoursData.Color, 0);
      EXPECT_EQ(RowText(15, 4, 27), BitRow(0));
      EXPECT_EQ(RowText(17, 4, 26), std::string(23, ' '));
    });
  }
  Run();
}

TEST_F(ColoursLessonScenario, RefusedInputAsksAgainAndAHotKeyLeavesColorAlone) {
  ToLesson();
  Type(' ');
  ReadColor("7");
  Choose(1);
  Type("256");
  Enter();
  Check([] {
    EXPECT_TRUE(OnScreen("Число должно быть  от   0 до 255.")) << probe::ScreenText();
  });
  Esc();
  Type("1");
  Press({kScanAltR});  // in the middle of the entry
  Check([] {
    EXPECT_TRUE(OnScreen("рестарт   примера"));
    EXPECT_EQ(ColoursData.Color, 7);
  });
  Type(' ');
  Check([] {
    // The restart gives a new random Color and draws its picture.
    EXPECT_EQ(RowText(15, 4, 27), BitRow(ColoursData.Color));
    ExpectSample(ColoursData.Color);
    EXPECT_EQ(SelectedItem, 1);
  });
  Run();
}

}  // namespace
}  // namespace shelltest
