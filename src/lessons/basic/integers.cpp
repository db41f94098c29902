#include "lessons/basic/integers.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/msgbox.h"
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

void Statement() {
  IntegersVars& v = Integers;
  const int n = SelectedItem;
  bool error = false;
  switch (n) {
    case 3: v.Z = WrapInteger(long{v.X} + v.Y); break;
    case 4: v.Z = WrapInteger(long{v.X} - v.Y); break;
    case 5: v.Z = WrapInteger(long{v.Y} - v.X); break;
    case 6: v.Z = WrapInteger(long{v.X} * v.Y); break;
    case 7: if (!(error = DivisorIsZero(v.Y, "div"))) v.Z = Div(v.X, v.Y); break;
    case 8: if (!(error = DivisorIsZero(v.X, "div"))) v.Z = Div(v.Y, v.X); break;
    case 9: if (!(error = DivisorIsZero(v.Y, "mod"))) v.Z = Mod(v.X, v.Y); break;
    case 10: if (!(error = DivisorIsZero(v.X, "mod"))) v.Z = Mod(v.Y, v.X); break;
    case 11: v.Z = Abs(v.X); break;
    case 12: v.Z = Abs(v.Y); break;
    case 13: v.X = WrapInteger(long{v.X} + 1); break;
    case 14: v.Y = WrapInteger(long{v.Y} + 1); break;
    case 15: v.X = WrapInteger(long{v.X} - 1); break;
    case 16: v.Y = WrapInteger(long{v.Y} - 1); break;
    case 17: v.X = WrapInteger(long{v.X} + v.Y); break;
    case 18: v.Y = WrapInteger(long{v.Y} + v.X); break;
    case 19: v.X = WrapInteger(long{v.X} - v.Y); break;
    case 20: v.Y = WrapInteger(long{v.Y} - v.X); break;
    default: return;
  }
  if (error) return;
  if (n <= 12)
    ShowVar(3);
  else
    ShowVar(n % 2 == 1 ? 1 : 2);
}

void Init() {
  DeclareVar(1, kVarInteger, "X", &Integers.X);
  DeclareVar(2, kVarInteger, "Y", &Integers.Y);
  DeclareVar(3, kVarInteger, "Z", &Integers.Z);
  FillGarbage(&Integers, sizeof Integers);
  LayoutLessonScreen(true);
}

const char* const kStatements[20] = {
    "Readln(X);",    "Readln(Y);",    "Z := X + Y;",   "Z := X - Y;",   "Z := Y - X;",
    "Z := X * Y;",   "Z := X div Y;", "Z := Y div X;", "Z := X mod Y;", "Z := Y mod X;",
    "Z := Abs(X);",  "Z := Abs(Y);",  "Inc(X);",       "Inc(Y);",       "Dec(X);",
    "Dec(Y);",       "Inc(X, Y);",    "Inc(Y, X);",    "Dec(X, Y);",    "Dec(Y, X);"};

}  // namespace

void IntegersLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  for (int n = 1; n <= 20; ++n) {
    void (*handler)() = n == 1 ? &ReadX : n == 2 ? &ReadY : &Statement;
    MenuAddItem(LessonMenu, n, kStatements[n - 1], kActionItem, handler);
  }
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
