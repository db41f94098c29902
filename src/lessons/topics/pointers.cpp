#include "lessons/topics/pointers.h"

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"

PointersState Pointers;

std::int16_t& Designated() {
  PointersState& s = Pointers;
  PointersVars& v = s.vars;
  if (v.P == FarAddressOf(&v.X)) return v.X;
  if (v.P == FarAddressOf(&v.Y)) return v.Y;
  return v.P == 0 ? s.atNil : s.atStartAddress;
}

namespace {

Menu* CurrentStatement = nullptr;

// Row 4, P^, shows the variable at the address P holds; memory that is
// neither X nor Y is shown at that address.
void BindPointee() {
  std::int16_t& target = Designated();
  DeclareVar(4, kVarInteger, "P^", &target);
  PointersVars& v = Pointers.vars;
  if (&target != &v.X && &target != &v.Y) SetShownAddress(4, v.P);
}

// An assignment through P needs a P that was set and is not nil.
bool WriteAllowed() {
  if (Pointers.PSet && Pointers.vars.P != 0) return true;
  if (Pointers.PSet)
    ShowError("Нельзя присв. значение nil-указателю"_cp);
  else
    ShowError("P надо иницализировать раньше!  "_cp);
  return false;
}

std::int16_t ReadValue() { return ReadInteger(18, -32768, 32767); }

void ReadX() {
  Pointers.vars.X = ReadValue();
  if (Keys.HotKeyHit) return;
  ShowVar(1);
  DrawVarRow(4);
}

void ReadY() {
  Pointers.vars.Y = ReadValue();
  if (Keys.HotKeyHit) return;
  ShowVar(2);
  DrawVarRow(4);
}

void ReadPointee() {
  if (!WriteAllowed()) return;
  std::int16_t& target = Designated();
  target = ReadValue();
  if (Keys.HotKeyHit) return;
  ShowVar(4);
  if (&target == &Pointers.vars.X) ShowVar(1);
  if (&target == &Pointers.vars.Y) ShowVar(2);
}

void SetP(FarAddress address) {
  Pointers.vars.P = address;
  ShowVar(3);
  BindPointee();
  DrawVarRow(4);
  Pointers.PSet = true;
}

void PNil() { SetP(0); }
void PAtX() { SetP(FarAddressOf(&Pointers.vars.X)); }
void PAtY() { SetP(FarAddressOf(&Pointers.vars.Y)); }

// P^ := X shows Y and P^ again, P^ := Y shows X and P^: the other variable
// is the one that changes when P designates it.
void PointeeFromX() {
  if (!WriteAllowed()) return;
  Designated() = Pointers.vars.X;
  ShowVar(2);
  ShowVar(4);
}

void PointeeFromY() {
  if (!WriteAllowed()) return;
  Designated() = Pointers.vars.Y;
  ShowVar(1);
  ShowVar(4);
}

// Reading through P is never tested: an unset or nil P gives what the data
// window shows for P^.
void XFromPointee() {
  Pointers.vars.X = Designated();
  ShowVar(1);
}

void YFromPointee() {
  Pointers.vars.Y = Designated();
  ShowVar(2);
}

void WriteX() { WriteIO(IntToStr(Pointers.vars.X, 0)); }
void WriteY() { WriteIO(IntToStr(Pointers.vars.Y, 0)); }
void WritePointee() { WriteIO(IntToStr(Designated(), 0)); }

// An uninitialised pointer: an ordinary-looking far address, in practice
// never nil.
FarAddress RandomAddress() {
  const int segment = RandomInRange(0, 4096) + RandomInRange(0, 32766);
  const int offset =
      RandomInRange(0, 1) + RandomInRange(0, 32766) + RandomInRange(0, 32766);
  return MakeFarAddress(static_cast<std::uint16_t>(segment),
                        static_cast<std::uint16_t>(offset));
}

void Init() {
  PointersState& s = Pointers;
  PointersVars& v = s.vars;
  s.PSet = false;
  FillGarbage(&v.X, 2 * sizeof(std::int16_t));
  FillGarbage(&s.atStartAddress, sizeof s.atStartAddress);
  FillGarbage(&s.atNil, sizeof s.atNil);
  v.P = RandomAddress();
  DeclareVar(1, kVarInteger, "X", &v.X);
  DeclareVar(2, kVarInteger, "Y", &v.Y);
  DeclareVar(3, kVarPointer, "P", &v.P);
  DeclarePointerTarget(3, 1, "X", &v.X);
  DeclarePointerTarget(3, 2, "Y", &v.Y);
  BindPointee();
  LayoutLessonScreen(true);
}

constexpr LessonStatement kStatements[] = {
    {"Readln(X);", &ReadX},       {"Readln(Y);", &ReadY},
    {"Readln(P^);", &ReadPointee}, {"P := nil;", &PNil},
    {"P := @X;", &PAtX},          {"P := @Y;", &PAtY},
    {"P^ := X;", &PointeeFromX},  {"P^ := Y;", &PointeeFromY},
    {"X := P^;", &XFromPointee},  {"Y := P^;", &YFromPointee},
    {"Writeln(X);", &WriteX},     {"Writeln(Y);", &WriteY},
    {"Writeln(P^);", &WritePointee}};

}  // namespace

void PointersLesson() {
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord PointersLessonRecord = {
    .number = 25,
    .group = LessonGroup::kOtherTopics,
    .menuText = "Указат. "_cpz,
    .run = &PointersLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Pointers>(),
};
