#include "lessons/topics/stacks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "lesson/stackview.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/real48.h"
#include "screen/keys.h"
#include "screen/textutil.h"

StacksVars Stacks;

namespace {

Menu* CurrentStatement = nullptr;

constexpr int kStackRows = 12;

enum Row { kRowC = 1, kRowB, kRowI, kRowW, kRowR, kRowS };

// Word k (1..3) of a 6-byte variable: bytes 2k-2 and 2k-1, low byte first.
std::uint16_t WordOf(const std::uint8_t* bytes, int k) {
  return static_cast<std::uint16_t>(bytes[2 * k - 1] << 8 | bytes[2 * k - 2]);
}
void SetWord(std::uint8_t* bytes, int k, std::uint16_t w) {
  bytes[2 * k - 2] = static_cast<std::uint8_t>(w);
  bytes[2 * k - 1] = static_cast<std::uint8_t>(w >> 8);
}

// --- Readln ----------------------------------------------------------------

void ReadC() {
  const std::uint8_t c = ReadChar(CharSet{});
  if (Keys.HotKeyHit) return;
  Stacks.C = c;
  ShowVar(kRowC);
}

void ReadB() {
  const std::uint16_t b = ReadWord(9, 0, 255);
  if (Keys.HotKeyHit) return;
  Stacks.B = static_cast<std::uint8_t>(b);
  ShowVar(kRowB);
}

void ReadI() {
  const std::int16_t i = ReadInteger(18, -32768, 32767);
  if (Keys.HotKeyHit) return;
  Stacks.I = i;
  ShowVar(kRowI);
}

void ReadW() {
  const std::uint16_t w = ReadWord(17, 0, 65535);
  if (Keys.HotKeyHit) return;
  Stacks.W = w;
  ShowVar(kRowW);
}

void ReadR() {
  static const Real bound = Real::FromDouble(1e31);
  const Real r = ReadReal(31, -bound, bound);
  if (Keys.HotKeyHit) return;
  std::memcpy(Stacks.R, r.bytes.data(), sizeof Stacks.R);
  ShowVar(kRowR);
}

// S takes what was typed even when a hot key ended the input; it is then
// not shown.
void ReadS() {
  const std::string text = ReadLine(kStacksStringLength, CharSet{});
  const std::size_t length = std::min<std::size_t>(text.size(), kStacksStringLength);
  Stacks.S[0] = static_cast<std::uint8_t>(length);
  std::memcpy(Stacks.S + 1, text.data(), length);
  if (!Keys.HotKeyHit) ShowVar(kRowS);
}

// --- Push ------------------------------------------------------------------

void PushC() { StackPush(Stacks.C, "C"); }
void PushB() { StackPush(Stacks.B, "B"); }
void PushI() { StackPush(static_cast<std::uint16_t>(Stacks.I), "I"); }
void PushW() { StackPush(Stacks.W, "W"); }

// Pushes the words in the order given, the first one labelled; stops at the
// first word that does not fit (the stack view has said so), so a variable
// may stay partly on the stack.
void PushWords(const std::uint8_t* bytes, const int (&order)[3], const char* label) {
  for (int i = 0; i < 3; ++i) {
    const std::uint16_t before = StackView.stackPointer;
    StackPush(WordOf(bytes, order[i]), i == 0 ? label : "");
    if (StackView.stackPointer == before || Keys.HotKeyHit) return;
  }
}

// R from its first word up, S from its last word down; the pops are the
// mirror image, so a push and a pop of the same variable restore it.
void PushR() { PushWords(Stacks.R, {1, 2, 3}, "R"); }
void PushS() { PushWords(Stacks.S, {3, 2, 1}, "S"); }

// --- Pop -------------------------------------------------------------------

void PopC() {
  std::uint16_t w = 0;
  if (!StackPop(w)) return;
  Stacks.C = static_cast<std::uint8_t>(w);
  ShowVar(kRowC);
}

void PopB() {
  std::uint16_t w = 0;
  if (!StackPop(w)) return;
  Stacks.B = static_cast<std::uint8_t>(w);
  ShowVar(kRowB);
}

void PopI() {
  std::uint16_t w = 0;
  if (!StackPop(w)) return;
  Stacks.I = static_cast<std::int16_t>(w);
  ShowVar(kRowI);
}

void PopW() {
  std::uint16_t w = 0;
  if (!StackPop(w)) return;
  Stacks.W = w;
  ShowVar(kRowW);
}

// Pops into the words in the order given; the words popped before an empty
// stack stopped the run stay in the variable. True when all three came.
bool PopWords(std::uint8_t* bytes, const int (&order)[3]) {
  for (int k : order) {
    std::uint16_t w = 0;
    if (!StackPop(w)) return false;
    SetWord(bytes, k, w);
  }
  return true;
}

void PopR() {
  if (PopWords(Stacks.R, {3, 2, 1})) ShowVar(kRowR);
}

// A length byte that came from another variable may exceed the string's
// room: S is then reset to the empty string. Such a length is never shown:
// the row would read past the five characters of S.
void PopS() {
  const bool complete = PopWords(Stacks.S, {1, 2, 3});
  const bool overlong = Stacks.S[0] > kStacksStringLength;
  if (complete && !overlong) ShowVar(kRowS);
  if (!overlong) return;
  ShowError("S был перезаписан.  S теперь установлен в ''."_cp);
  Stacks.S[0] = 0;
  ShowVar(kRowS);
}

void Init() {
  DeclareVar(kRowC, kVarChar, "C", &Stacks.C);
  DeclareVar(kRowB, kVarByte, "B", &Stacks.B);
  DeclareVar(kRowI, kVarInteger, "I", &Stacks.I);
  DeclareVar(kRowW, kVarWord, "W", &Stacks.W);
  DeclareVar(kRowR, kVarReal, "R", Stacks.R);
  DeclareStringVar(kRowS, "S", Stacks.S, kStacksStringLength);
  FillGarbage(&Stacks, sizeof Stacks);
  Stacks.S[0] = static_cast<std::uint8_t>(RandomInRange(0, kStacksStringLength));
  LayoutLessonScreen(true);
  if (!Keys.HotKeyHit) StackInit(kStackRows, true);
}

constexpr LessonStatement kStatements[] = {
    {"Readln(C);", &ReadC}, {"Readln(B);", &ReadB}, {"Readln(I);", &ReadI},
    {"Readln(W);", &ReadW}, {"Readln(R);", &ReadR}, {"Readln(S);", &ReadS},
    {"Push(C);", &PushC},   {"Push(B);", &PushB},   {"Push(I);", &PushI},
    {"Push(W);", &PushW},   {"Push(R);", &PushR},   {"Push(S);", &PushS},
    {"Pop(C);", &PopC},     {"Pop(B);", &PopB},     {"Pop(I);", &PopI},
    {"Pop(W);", &PopW},     {"Pop(R);", &PopR},     {"Pop(S);", &PopS},
};

}  // namespace

void StacksLesson() {
  MenuInit(LessonMenu, 1, 1, 10, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord StacksLessonRecord = {
    .number = 23,
    .group = LessonGroup::kOtherTopics,
    .menuText = "Стеки "_cpz,
    .run = &StacksLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Stacks>(),
};
