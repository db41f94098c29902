#include "lessons/basic/words.h"

#include "runtime/cp866.h"

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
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

// Every statement but the two Readln puts its result into Z; X and Y stay
// as they are.
void SetZ(std::uint16_t z) {
  Words.Z = z;
  ShowVar(3);
}

void Init() {
  DeclareVar(1, kVarWord, "X", &Words.X);
  DeclareVar(2, kVarWord, "Y", &Words.Y);
  DeclareVar(3, kVarWord, "Z", &Words.Z);
  FillGarbage(&Words, sizeof Words);
  LayoutLessonScreen(true);
}

constexpr LessonStatement kStatements[] = {
    {"Readln(X);", &ReadX},
    {"Readln(Y);", &ReadY},
    {"Z := X and Y;", [] { SetZ(Words.X & Words.Y); }},
    {"Z := X or Y;", [] { SetZ(Words.X | Words.Y); }},
    {"Z := X xor Y;", [] { SetZ(Words.X ^ Words.Y); }},
    {"Z := X shl Y;", [] { SetZ(ShiftLeft(Words.X, Words.Y)); }},
    {"Z := Y shl X;", [] { SetZ(ShiftLeft(Words.Y, Words.X)); }},
    {"Z := X shr Y;", [] { SetZ(ShiftRight(Words.X, Words.Y)); }},
    {"Z := Y shr X;", [] { SetZ(ShiftRight(Words.Y, Words.X)); }},
    {"Z := not X;", [] { SetZ(static_cast<std::uint16_t>(~Words.X)); }},
    {"Z := not Y;", [] { SetZ(static_cast<std::uint16_t>(~Words.Y)); }},
    {"Z := Lo(X);", [] { SetZ(Lo(Words.X)); }},
    {"Z := Lo(Y);", [] { SetZ(Lo(Words.Y)); }},
    {"Z := Hi(X);", [] { SetZ(Hi(Words.X)); }},
    {"Z := Hi(Y);", [] { SetZ(Hi(Words.Y)); }},
    {"Z := Swap(X);", [] { SetZ(Swap(Words.X)); }},
    {"Z := Swap(Y);", [] { SetZ(Swap(Words.Y)); }},
};

}  // namespace

void WordsLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  AddStatements(kStatements);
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
