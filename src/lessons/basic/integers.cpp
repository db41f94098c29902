#include "lessons/basic/integers.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/msgbox.h"
#include "lesson/statements.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/machineint.h"
#include "screen/keys.h"
#include "screen/textutil.h"

IntegersVars Integers;

namespace {

Menu* CurrentStatement = nullptr;

// div truncates toward zero; mod has the sign of the dividend. The one
// quotient without a 16-bit value, -32768 div -1, wraps to -32768 (and the
// remainder is 0), as the other results wrap.
std::int16_t Div(std::int16_t a, std::int16_t b) { return WrapInteger(long{a} / b); }
std::int16_t Mod(std::int16_t a, std::int16_t b) { return WrapInteger(long{a} % b); }
std::int16_t Abs(std::int16_t a) { return a < 0 ? WrapInteger(-long{a}) : a; }

void ReadX() {
  Integers.X = ReadInteger(18, -32768, 32767);
  if (!Keys.HotKeyHit) ShowVar(1);
}

void ReadY() {
  Integers.Y = ReadInteger(18, -32768, 32767);
  if (!Keys.HotKeyHit) ShowVar(2);
}

// A divisor of 0 is refused with the operator's name.
bool DivisorIsZero(std::int16_t divisor, const char* op) {
  if (divisor != 0) return false;
  ShowError("Оператор   "_cp + op + " : деление на 0"_cp);
  return true;
}

void SetX(long x) {
  Integers.X = WrapInteger(x);
  ShowVar(1);
}

void SetY(long y) {
  Integers.Y = WrapInteger(y);
  ShowVar(2);
}

void SetZ(long z) {
  Integers.Z = WrapInteger(z);
  ShowVar(3);
}

void Init() {
  DeclareVar(1, kVarInteger, "X", &Integers.X);
  DeclareVar(2, kVarInteger, "Y", &Integers.Y);
  DeclareVar(3, kVarInteger, "Z", &Integers.Z);
  FillGarbage(&Integers, sizeof Integers);
  LayoutLessonScreen(true);
}

// The lesson's variables, as the statements name them.
const IntegersVars& v = Integers;

constexpr LessonStatement kStatements[] = {
    {"Readln(X);", &ReadX},
    {"Readln(Y);", &ReadY},
    {"Z := X + Y;", [] { SetZ(long{v.X} + v.Y); }},
    {"Z := X - Y;", [] { SetZ(long{v.X} - v.Y); }},
    {"Z := Y - X;", [] { SetZ(long{v.Y} - v.X); }},
    {"Z := X * Y;", [] { SetZ(long{v.X} * v.Y); }},
    {"Z := X div Y;", [] { if (!DivisorIsZero(v.Y, "div")) SetZ(Div(v.X, v.Y)); }},
    {"Z := Y div X;", [] { if (!DivisorIsZero(v.X, "div")) SetZ(Div(v.Y, v.X)); }},
    {"Z := X mod Y;", [] { if (!DivisorIsZero(v.Y, "mod")) SetZ(Mod(v.X, v.Y)); }},
    {"Z := Y mod X;", [] { if (!DivisorIsZero(v.X, "mod")) SetZ(Mod(v.Y, v.X)); }},
    {"Z := Abs(X);", [] { SetZ(Abs(v.X)); }},
    {"Z := Abs(Y);", [] { SetZ(Abs(v.Y)); }},
    {"Inc(X);", [] { SetX(long{v.X} + 1); }},
    {"Inc(Y);", [] { SetY(long{v.Y} + 1); }},
    {"Dec(X);", [] { SetX(long{v.X} - 1); }},
    {"Dec(Y);", [] { SetY(long{v.Y} - 1); }},
    {"Inc(X, Y);", [] { SetX(long{v.X} + v.Y); }},
    {"Inc(Y, X);", [] { SetY(long{v.Y} + v.X); }},
    {"Dec(X, Y);", [] { SetX(long{v.X} - v.Y); }},
    {"Dec(Y, X);", [] { SetY(long{v.Y} - v.X); }},
};

}  // namespace

void IntegersLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord IntegersLessonRecord = {
    .number = 1,
    .group = LessonGroup::kBasicElements,
    .menuText = "Целые   "_cpz,
    .run = &IntegersLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Integers>(),
};
