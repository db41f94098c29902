#include "lessons/basic/scalar.h"

#include <cstdint>
#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"

ScalarVars Scalar;

namespace {

Menu* CurrentStatement = nullptr;

constexpr int kDayCount = 7;
const char* const kDayNames[kDayCount] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

// A one-step result: the old byte plus or minus 1, read back as a signed
// byte (so 0 - 1 is -1 and 127 + 1 is -128, both outside the type).
int Step(std::uint8_t old, int delta) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(old + delta));
}

// A result with X: the old byte read as a signed byte, X added or taken
// away as a 16-bit number (a garbage 250 is -6, and -6 + 8 is Tuesday).
int StepBy(std::uint8_t old, int delta) { return static_cast<std::int8_t>(old) + delta; }

// The range check of the Day type: only the ordinals 0..6 are values; any
// other result is refused with the message.
bool InRange(int v) {
  if (v >= 0 && v < kDayCount) return true;
  ShowError("Результат вне допустимого диапазона.  "_cp);
  return false;
}

void ReadX() {
  Scalar.X = static_cast<std::uint8_t>(ReadWord(9, 0, 255));
  if (!Keys.HotKeyHit) ShowVar(3);
}

// Stores a new ordinal into D1 (row 1) or D2 (row 2) when it is in range;
// otherwise the variable keeps its old value.
void SetDay(int row, int v) {
  if (!InRange(v)) return;
  (row == 1 ? Scalar.D1 : Scalar.D2) = static_cast<std::uint8_t>(v);
  ShowVar(row);
}

void Init() {
  DeclareVar(1, kVarEnum, "D1", &Scalar.D1);
  DeclareVar(2, kVarEnum, "D2", &Scalar.D2);
  DeclareVar(3, kVarByte, "X", &Scalar.X);
  SetEnumType(kDayCount, "Day");
  for (int k = 1; k <= kDayCount; ++k) SetEnumValueName(k, kDayNames[k - 1]);
  FillGarbage(&Scalar, sizeof Scalar);
  LayoutLessonScreen(true);
}

// The lesson's variables, as the statements name them.
const ScalarVars& v = Scalar;

constexpr LessonStatement kStatements[] = {
    {"Readln(X);", &ReadX},
    {"D1 := Day(X);", [] { SetDay(1, v.X); }},
    {"D2 := Day(X);", [] { SetDay(2, v.X); }},
    {"D1 := Pred(D2);", [] { SetDay(1, Step(v.D2, -1)); }},
    {"D2 := Pred(D1);", [] { SetDay(2, Step(v.D1, -1)); }},
    {"D1 := Succ(D2);", [] { SetDay(1, Step(v.D2, +1)); }},
    {"D2 := Succ(D1);", [] { SetDay(2, Step(v.D1, +1)); }},
    // Ord writes the stored byte as it is, in range or not.
    {"Writeln(Ord(D1));", [] { WriteIO(std::to_string(v.D1)); }},
    {"Writeln(Ord(D2));", [] { WriteIO(std::to_string(v.D2)); }},
    {"Inc(D1);", [] { SetDay(1, Step(v.D1, +1)); }},
    {"Inc(D2);", [] { SetDay(2, Step(v.D2, +1)); }},
    {"Dec(D1);", [] { SetDay(1, Step(v.D1, -1)); }},
    {"Dec(D2);", [] { SetDay(2, Step(v.D2, -1)); }},
    {"Inc(D1, X);", [] { SetDay(1, StepBy(v.D1, v.X)); }},
    {"Inc(D2, X);", [] { SetDay(2, StepBy(v.D2, v.X)); }},
    {"Dec(D1, X);", [] { SetDay(1, StepBy(v.D1, -v.X)); }},
    {"Dec(D2, X);", [] { SetDay(2, StepBy(v.D2, -v.X)); }},
};

}  // namespace

void ScalarLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord ScalarLessonRecord = {
    .number = 10,
    .group = LessonGroup::kBasicElements,
    .menuText = "Скалярный тип   "_cpz,
    .run = &ScalarLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Scalar>(),
};
