#include "lessons/basic/words.h"

#include "runtime/cp866.h"

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "screen/keys.h"
#include "screen/textutil.h"

WordsVars Words;

namespace {

Menu* CurrentStatement = nullptr;

// The shift operators use only the low five bits of the count: counts
// 16..31 shift every bit out, a count of 32 leaves the value as it was.
// Shifted-out bits are lost; the result keeps 16 bits.
std::uint16_t ShiftLeft(std::uint16_t x, std::uint16_t count) {
  return static_cast<std::uint16_t>(std::uint32_t{x} << (count % 32));
}
std::uint16_t ShiftRight(std::uint16_t x, std::uint16_t count) {
  return static_cast<std::uint16_t>(std::uint32_t{x} >> (count % 32));
}

std::uint16_t Lo(std::uint16_t x) { return x & 0xFF; }
std::uint16_t Hi(std::uint16_t x) { return x >> 8; }
std::uint16_t Swap(std::uint16_t x) { return static_cast<std::uint16_t>(x << 8 | x >> 8); }

void ReadX() {
  Words.X = ReadWord(17, 0, 65535);
  if (!Keys.HotKeyHit) ShowVar(1);
}

void ReadY() {
  Words.Y = ReadWord(17, 0, 65535);
  if (!Keys.HotKeyHit) ShowVar(2);
}

// Every statement puts its result into Z; X and Y stay as they are.
void Statement() {
  WordsVars& v = Words;
  switch (SelectedItem) {
    case 3: v.Z = v.X & v.Y; break;
    case 4: v.Z = v.X | v.Y; break;
    case 5: v.Z = v.X ^ v.Y; break;
    case 6: v.Z = ShiftLeft(v.X, v.Y); break;
    case 7: v.Z = ShiftLeft(v.Y, v.X); break;
    case 8: v.Z = ShiftRight(v.X, v.Y); break;
    case 9: v.Z = ShiftRight(v.Y, v.X); break;
    case 10: v.Z = static_cast<std::uint16_t>(~v.X); break;
    case 11: v.Z = static_cast<std::uint16_t>(~v.Y); break;
    case 12: v.Z = Lo(v.X); break;
    case 13: v.Z = Lo(v.Y); break;
    case 14: v.Z = Hi(v.X); break;
    case 15: v.Z = Hi(v.Y); break;
    case 16: v.Z = Swap(v.X); break;
    case 17: v.Z = Swap(v.Y); break;
    default: return;
  }
  ShowVar(3);
}

void Init() {
  DeclareVar(1, kVarWord, "X", &Words.X);
  DeclareVar(2, kVarWord, "Y", &Words.Y);
  DeclareVar(3, kVarWord, "Z", &Words.Z);
  FillGarbage(&Words, sizeof Words);
  LayoutLessonScreen(true);
}

const char* const kStatements[17] = {
    "Readln(X);",     "Readln(Y);",     "Z := X and Y;", "Z := X or Y;",  "Z := X xor Y;",
    "Z := X shl Y;",  "Z := Y shl X;",  "Z := X shr Y;", "Z := Y shr X;", "Z := not X;",
    "Z := not Y;",    "Z := Lo(X);",    "Z := Lo(Y);",   "Z := Hi(X);",   "Z := Hi(Y);",
    "Z := Swap(X);",  "Z := Swap(Y);"};

}  // namespace

void WordsLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  for (int n = 1; n <= 17; ++n) {
    void (*handler)() = n == 1 ? &ReadX : n == 2 ? &ReadY : &Statement;
    MenuAddItem(LessonMenu, n, kStatements[n - 1], kActionItem, handler);
  }
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord WordsLessonRecord = {
    .number = 2,
    .group = LessonGroup::kBasicElements,
    .menuText = "Слова"_cpz,
    .run = &WordsLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Words>(),
};
