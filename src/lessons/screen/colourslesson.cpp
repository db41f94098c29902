#include "lessons/screen/colourslesson.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"

ColoursVars ColoursData;

namespace {

Menu* CurrentStatement = nullptr;

// Where the picture stands on the screen (absolute columns and rows).
constexpr int kLeftColumn = 4;
constexpr int kSampleTop = 9, kSampleBottom = 13, kSampleWidth = 23;
constexpr int kBitRow = 15, kLegendRow = 16, kBitSampleRow = 17;

// The sample of each bit under its name, bit 7 first: the background bits
// as solid blocks in their colour, the foreground and intensity bits as
// letters in theirs, the blink bit as blinking letters.
struct BitSample {
  std::string text;
  std::uint8_t attribute;
};
const BitSample kBitSamples[8] = {
    {"XX", 135}, {"██"_cp, 4}, {"██"_cp, 2}, {"██"_cp, 1},
    {"XX", 15},  {"XX", 4},    {"XX", 2},    {"XX", 1}};

// Draws the sample, the bits, the legend and the bit samples over the left
// window; the rest of the window (the introduction text) stays as it is.
void DrawPicture() {
  WindowDesc& left = Window(kLeftWindow);
  OpenWindow(left);
  const std::uint8_t color = ColoursData.Color;

  ScrollRect(0, 0, kLeftColumn, kSampleTop, kLeftColumn + kSampleWidth - 1, kSampleBottom, color);
  for (int row = kSampleTop; row <= kSampleBottom; ++row)
    WriteCells(std::string(kSampleWidth, 'X'), kLeftColumn, row, color);

  std::string bits;
  for (int bit = 7; bit >= 0; --bit) bits += (color >> bit & 1) ? "1  " : "0  ";
  WriteCells(bits, kLeftColumn, kBitRow, left.colours[kHigh]);
  WriteCells("BL RB GB BB IN RF GF BF", kLeftColumn, kLegendRow, left.colours[kNormal]);

  WriteCells(std::string(kSampleWidth, ' '), kLeftColumn, kBitSampleRow, 15);
  for (int i = 0; i < 8; ++i)
    if (color >> (7 - i) & 1)
      WriteCells(kBitSamples[i].text, kLeftColumn + 3 * i, kBitSampleRow,
                 kBitSamples[i].attribute);
}

void ReadColor() {
  const std::uint16_t value = ReadWord(9, 0, 255);
  if (Keys.HotKeyHit) return;
  ColoursData.Color = static_cast<std::uint8_t>(value);
  ShowVar(1);
  DrawPicture();
}

void ToggleBit(int bit) {
  ColoursData.Color ^= static_cast<std::uint8_t>(1u << bit);
  ShowVar(1);
  DrawPicture();
}

void Init() {
  DeclareVar(1, kVarByte, "Color", &ColoursData.Color);
  FillGarbage(&ColoursData, sizeof ColoursData);
  LayoutLessonScreen(true);
  if (!Keys.HotKeyHit) DrawPicture();
}

// The Toggle statements name the bits of the attribute from 7 down to 0.
constexpr LessonStatement kStatements[] = {
    {"Readln(Color);", &ReadColor},
    {"Toggle(Blink);", [] { ToggleBit(7); }},
    {"Toggle(RedBG);", [] { ToggleBit(6); }},
    {"Toggle(GreenBG);", [] { ToggleBit(5); }},
    {"Toggle(BlueBG);", [] { ToggleBit(4); }},
    {"Toggle(Intensity);", [] { ToggleBit(3); }},
    {"Toggle(RedFG);", [] { ToggleBit(2); }},
    {"Toggle(GreenFG);", [] { ToggleBit(1); }},
    {"Toggle(BlueFG);", [] { ToggleBit(0); }},
};

}  // namespace

void ColoursLesson() {
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord ColoursLessonRecord = {
    .number = 19,
    .group = LessonGroup::kScreensAndSounds,
    .menuText = "Цвета"_cpz,
    .run = &ColoursLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<ColoursData>(),
};
