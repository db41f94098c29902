#include "lessons/basic/reals.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/msgbox.h"
#include "lesson/statements.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"

RealsVars Reals;

Real RealsBound() {
  static const Real bound = Real::FromDouble(1e18);
  return bound;
}

namespace {

Menu* CurrentStatement = nullptr;

void ReadX() {
  Reals.X = ReadReal(15, -RealsBound(), RealsBound());
  if (!Keys.HotKeyHit) ShowVar(1);
}

void ReadY() {
  Reals.Y = ReadReal(15, -RealsBound(), RealsBound());
  if (!Keys.HotKeyHit) ShowVar(2);
}

// The argument tests of Exp, Ln and Sqrt: the accepted range and the
// message of each kind.
enum ArgumentKind { kExpArgument = 1, kLnArgument = 2, kSqrtArgument = 3 };

bool ArgumentInRange(const Real& a, ArgumentKind kind) {
  const Real zero;
  switch (kind) {
    case kExpArgument: return zero <= a && a <= Real::FromLong(88);
    case kLnArgument: return zero < a && a <= RealsBound();
    case kSqrtArgument: return zero <= a && a <= RealsBound();
  }
  return false;
}

std::string ArgumentMessage(ArgumentKind kind) {
  switch (kind) {
    case kExpArgument: return "Аргумент ф-ции   Exp() должен быть  от 0  до 88."_cp;
    case kLnArgument: return "Для функции  Ln аргумент должен быть > 0 ."_cp;
    case kSqrtArgument: return "Для функции Sqrt() аргумент должен быть > 0."_cp;
  }
  return {};
}

// The tests of a statement on Z: each refuses the statement with its
// message (Z then stays as it was) or lets it go on.
bool ArgumentFits(const Real& a, ArgumentKind kind) {
  if (ArgumentInRange(a, kind)) return true;
  ShowError(ArgumentMessage(kind));
  return false;
}

// Every result of the lesson's values lies within the Real range except a
// quotient by a very small divisor (1E18 / 1E-30); it has no Real value
// and is refused in the manner of a division by 0.
bool Stored(RealStatus status) {
  if (status == RealStatus::kOk) return true;
  ShowError("Частное больше наибольшего значения Real.  "_cp);
  return false;
}

bool Divided(const Real& dividend, const Real& divisor, Real& z) {
  if (divisor.IsZero()) {
    ShowError("Деление числа на 0 невозможно.  "_cp);
    return false;
  }
  return Stored(Div(dividend, divisor, z));
}

void Init() {
  DeclareVar(1, kVarReal, "X", &Reals.X);
  DeclareVar(2, kVarReal, "Y", &Reals.Y);
  DeclareVar(3, kVarReal, "Z", &Reals.Z);
  const Real bound = RealsBound();
  Reals.X = RandomReal(-bound, bound);
  Reals.Y = RandomReal(-bound, bound);
  Reals.Z = RandomReal(-bound, bound);
  LayoutLessonScreen(true);
}

// The lesson's variables, as the statements name them.
RealsVars& v = Reals;

constexpr LessonStatement kStatements[] = {
    {"Readln(X);", &ReadX},
    {"Readln(Y);", &ReadY},
    {"Z := X + Y;", [] { if (Stored(Add(v.X, v.Y, v.Z))) ShowVar(3); }},
    {"Z := X - Y;", [] { if (Stored(Sub(v.X, v.Y, v.Z))) ShowVar(3); }},
    {"Z := Y - X;", [] { if (Stored(Sub(v.Y, v.X, v.Z))) ShowVar(3); }},
    {"Z := X * Y;", [] { if (Stored(Mul(v.X, v.Y, v.Z))) ShowVar(3); }},
    {"Z := X / Y;", [] { if (Divided(v.X, v.Y, v.Z)) ShowVar(3); }},
    {"Z := Y / X;", [] { if (Divided(v.Y, v.X, v.Z)) ShowVar(3); }},
    {"Z := ArcTan(X);", [] { if (Stored(ArcTan(v.X, v.Z))) ShowVar(3); }},
    {"Z := ArcTan(Y);", [] { if (Stored(ArcTan(v.Y, v.Z))) ShowVar(3); }},
    {"Z := Cos(X);", [] { if (Stored(Cos(v.X, v.Z))) ShowVar(3); }},
    {"Z := Cos(Y);", [] { if (Stored(Cos(v.Y, v.Z))) ShowVar(3); }},
    {"Z := Exp(X);", [] { if (ArgumentFits(v.X, kExpArgument) && Stored(Exp(v.X, v.Z))) ShowVar(3); }},
    {"Z := Exp(Y);", [] { if (ArgumentFits(v.Y, kExpArgument) && Stored(Exp(v.Y, v.Z))) ShowVar(3); }},
    {"Z := Ln(X);", [] { if (ArgumentFits(v.X, kLnArgument) && Stored(Ln(v.X, v.Z))) ShowVar(3); }},
    {"Z := Ln(Y);", [] { if (ArgumentFits(v.Y, kLnArgument) && Stored(Ln(v.Y, v.Z))) ShowVar(3); }},
    {"Z := Sin(X);", [] { if (Stored(Sin(v.X, v.Z))) ShowVar(3); }},
    {"Z := Sin(Y);", [] { if (Stored(Sin(v.Y, v.Z))) ShowVar(3); }},
    {"Z := Sqr(X);", [] { if (Stored(Sqr(v.X, v.Z))) ShowVar(3); }},
    {"Z := Sqr(Y);", [] { if (Stored(Sqr(v.Y, v.Z))) ShowVar(3); }},
    {"Z := Sqrt(X);", [] { if (ArgumentFits(v.X, kSqrtArgument) && Stored(Sqrt(v.X, v.Z))) ShowVar(3); }},
    {"Z := Sqrt(Y);", [] { if (ArgumentFits(v.Y, kSqrtArgument) && Stored(Sqrt(v.Y, v.Z))) ShowVar(3); }},
};

}  // namespace

void RealsLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord RealsLessonRecord = {
    .number = 4,
    .group = LessonGroup::kBasicElements,
    .menuText = "Вещественные"_cpz,
    .run = &RealsLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Reals>(),
};
