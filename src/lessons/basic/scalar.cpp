#include "lessons/basic/scalar.h"

#include <cstdint>
#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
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

void Statement() {
  ScalarVars& s = Scalar;
  const int n = SelectedItem;
  // The variable the statement stores into, and its new ordinal.
  std::uint8_t* target = nullptr;
  int v = 0;
  switch (n) {
    case 2: target = &s.D1, v = s.X; break;
    case 3: target = &s.D2, v = s.X; break;
    case 4: target = &s.D1, v = Step(s.D2, -1); break;
    case 5: target = &s.D2, v = Step(s.D1, -1); break;
    case 6: target = &s.D1, v = Step(s.D2, +1); break;
    case 7: target = &s.D2, v = Step(s.D1, +1); break;
    // Ord writes the stored byte as it is, in range or not.
    case 8: WriteIO(std::to_string(s.D1)); return;
    case 9: WriteIO(std::to_string(s.D2)); return;
    case 10: target = &s.D1, v = Step(s.D1, +1); break;
    case 11: target = &s.D2, v = Step(s.D2, +1); break;
    case 12: target = &s.D1, v = Step(s.D1, -1); break;
    case 13: target = &s.D2, v = Step(s.D2, -1); break;
    case 14: target = &s.D1, v = StepBy(s.D1, s.X); break;
    case 15: target = &s.D2, v = StepBy(s.D2, s.X); break;
    case 16: target = &s.D1, v = StepBy(s.D1, -s.X); break;
    case 17: target = &s.D2, v = StepBy(s.D2, -s.X); break;
    default: return;
  }
  const bool error = !InRange(v);
  if (error) return;  // the variable keeps its old value
  *target = static_cast<std::uint8_t>(v);
  // Odd items store into D2, even ones into D1.
  ShowVar(n % 2 == 1 ? 2 : 1);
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

const char* const kStatements[17] = {
    "Readln(X);",       "D1 := Day(X);",     "D2 := Day(X);",   "D1 := Pred(D2);",
    "D2 := Pred(D1);",  "D1 := Succ(D2);",   "D2 := Succ(D1);", "Writeln(Ord(D1));",
    "Writeln(Ord(D2));", "Inc(D1);",         "Inc(D2);",        "Dec(D1);",
    "Dec(D2);",         "Inc(D1, X);",       "Inc(D2, X);",     "Dec(D1, X);",
    "Dec(D2, X);"};

}  // namespace

void ScalarLesson() {
  MenuInit(LessonMenu, 1, 1, 13, true, "", &Init, nullptr);
  for (int n = 1; n <= 17; ++n) {
    void (*handler)() = n == 1 ? &ReadX : &Statement;
    MenuAddItem(LessonMenu, n, kStatements[n - 1], kActionItem, handler);
  }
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
