#include "lessons/basic/reals.h"

#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/msgbox.h"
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

// One call of the statement handler: its error flag and the tests that
// raise it. A refused statement leaves Z as it was.
class StatementRun {
 public:
  bool error = false;

  bool ArgumentFits(const Real& a, ArgumentKind kind) {
    if (ArgumentInRange(a, kind)) return true;
    Refuse(ArgumentMessage(kind));
    return false;
  }

  void Divide(const Real& dividend, const Real& divisor, Real& z) {
    if (divisor.IsZero()) {
      Refuse("Деление числа на 0 невозможно.  "_cp);
      return;
    }
    Store(Div(dividend, divisor, z));
  }

  // Every result of the lesson's values lies within the Real range except a
  // quotient by a very small divisor (1E18 / 1E-30); it has no Real value
  // and is refused in the manner of a division by 0.
  void Store(RealStatus status) {
    if (status != RealStatus::kOk) Refuse("Частное больше наибольшего значения Real.  "_cp);
  }

 private:
  void Refuse(const std::string& message) {
    error = true;
    ShowError(message);
  }
};

void Statement() {
  RealsVars& v = Reals;
  StatementRun run;
  switch (SelectedItem) {
    case 3: run.Store(Add(v.X, v.Y, v.Z)); break;
    case 4: run.Store(Sub(v.X, v.Y, v.Z)); break;
    case 5: run.Store(Sub(v.Y, v.X, v.Z)); break;
    case 6: run.Store(Mul(v.X, v.Y, v.Z)); break;
    case 7: run.Divide(v.X, v.Y, v.Z); break;
    case 8: run.Divide(v.Y, v.X, v.Z); break;
    case 9: run.Store(ArcTan(v.X, v.Z)); break;
    case 10: run.Store(ArcTan(v.Y, v.Z)); break;
    case 11: run.Store(Cos(v.X, v.Z)); break;
    case 12: run.Store(Cos(v.Y, v.Z)); break;
    case 13: if (run.ArgumentFits(v.X, kExpArgument)) run.Store(Exp(v.X, v.Z)); break;
    case 14: if (run.ArgumentFits(v.Y, kExpArgument)) run.Store(Exp(v.Y, v.Z)); break;
    case 15: if (run.ArgumentFits(v.X, kLnArgument)) run.Store(Ln(v.X, v.Z)); break;
    case 16: if (run.ArgumentFits(v.Y, kLnArgument)) run.Store(Ln(v.Y, v.Z)); break;
    case 17: run.Store(Sin(v.X, v.Z)); break;
    case 18: run.Store(Sin(v.Y, v.Z)); break;
    case 19: run.Store(Sqr(v.X, v.Z)); break;
    case 20: run.Store(Sqr(v.Y, v.Z)); break;
    case 21: if (run.ArgumentFits(v.X, kSqrtArgument)) run.Store(Sqrt(v.X, v.Z)); break;
    case 22: if (run.ArgumentFits(v.Y, kSqrtArgument)) run.Store(Sqrt(v.Y, v.Z)); break;
    default: return;
  }
  if (!run.error) ShowVar(3);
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

const char* const kStatements[22] = {
    "Readln(X);",      "Readln(Y);",      "Z := X + Y;",    "Z := X - Y;",
    "Z := Y - X;",     "Z := X * Y;",     "Z := X / Y;",    "Z := Y / X;",
    "Z := ArcTan(X);", "Z := ArcTan(Y);", "Z := Cos(X);",   "Z := Cos(Y);",
    "Z := Exp(X);",    "Z := Exp(Y);",    "Z := Ln(X);",    "Z := Ln(Y);",
    "Z := Sin(X);",    "Z := Sin(Y);",    "Z := Sqr(X);",   "Z := Sqr(Y);",
    "Z := Sqrt(X);",   "Z := Sqrt(Y);"};

}  // namespace

void RealsLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  for (int n = 1; n <= 22; ++n) {
    void (*handler)() = n == 1 ? &ReadX : n == 2 ? &ReadY : &Statement;
    MenuAddItem(LessonMenu, n, kStatements[n - 1], kActionItem, handler);
  }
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
