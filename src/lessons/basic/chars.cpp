#include "lessons/basic/chars.h"

#include "runtime/cp866.h"

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "screen/keys.h"
#include "screen/textutil.h"

CharsVars Chars;

namespace {

Menu* CurrentStatement = nullptr;

// All character arithmetic is on the 8-bit code, modulo 256: the
// predecessor of character 0 is character 255.
std::uint8_t Code(int v) { return static_cast<std::uint8_t>(v); }

// Only the Latin letters a..z have an upper case here; every other code,
// the Cyrillic letters included, stays as it is.
std::uint8_t UpCase(std::uint8_t c) { return c >= 'a' && c <= 'z' ? Code(c - 32) : c; }

void ReadC1() {
  Chars.C1 = ReadChar(CharSet{});
  if (!Keys.HotKeyHit) ShowVar(1);
}

void ReadC2() {
  Chars.C2 = ReadChar(CharSet{});
  if (!Keys.HotKeyHit) ShowVar(2);
}

void ReadX() {
  Chars.X = Code(ReadInteger(10, 0, 255));
  if (!Keys.HotKeyHit) ShowVar(4);
}

void SetC1(int c) {
  Chars.C1 = Code(c);
  ShowVar(1);
}

void SetC2(int c) {
  Chars.C2 = Code(c);
  ShowVar(2);
}

void SetC3(int c) {
  Chars.C3 = Code(c);
  ShowVar(3);
}

void SetX(int x) {
  Chars.X = Code(x);
  ShowVar(4);
}

void Init() {
  DeclareVar(1, kVarChar, "C1", &Chars.C1);
  DeclareVar(2, kVarChar, "C2", &Chars.C2);
  DeclareVar(3, kVarChar, "C3", &Chars.C3);
  DeclareVar(4, kVarByte, "X", &Chars.X);
  FillGarbage(&Chars, sizeof Chars);
  LayoutLessonScreen(true);
}

// The lesson's variables, as the statements name them.
const CharsVars& v = Chars;

constexpr LessonStatement kStatements[] = {
    {"Readln(C1);", &ReadC1},
    {"Readln(C2);", &ReadC2},
    {"Readln(X);", &ReadX},
    {"C3 := Pred(C1);", [] { SetC3(v.C1 - 1); }},
    {"C3 := Pred(C2);", [] { SetC3(v.C2 - 1); }},
    {"C3 := Succ(C1);", [] { SetC3(v.C1 + 1); }},
    {"C3 := Succ(C2);", [] { SetC3(v.C2 + 1); }},
    {"C3 := UpCase(C1);", [] { SetC3(UpCase(v.C1)); }},
    {"C3 := UpCase(C2);", [] { SetC3(UpCase(v.C2)); }},
    {"C3 := Chr(X);", [] { SetC3(v.X); }},
    {"Inc(C1);", [] { SetC1(v.C1 + 1); }},
    {"Inc(C2);", [] { SetC2(v.C2 + 1); }},
    {"Dec(C1);", [] { SetC1(v.C1 - 1); }},
    {"Dec(C2);", [] { SetC2(v.C2 - 1); }},
    {"Inc(C1, X);", [] { SetC1(v.C1 + v.X); }},
    {"Inc(C2, X);", [] { SetC2(v.C2 + v.X); }},
    {"Dec(C1, X);", [] { SetC1(v.C1 - v.X); }},
    {"Dec(C2, X);", [] { SetC2(v.C2 - v.X); }},
    {"X := Ord(C1);", [] { SetX(v.C1); }},
    {"X := Ord(C2);", [] { SetX(v.C2); }},
};

}  // namespace

void CharsLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord CharsLessonRecord = {
    .number = 3,
    .group = LessonGroup::kBasicElements,
    .menuText = "Символы   "_cpz,
    .run = &CharsLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Chars>(),
};
