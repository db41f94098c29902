#include "lessons/basic/procedures.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lesson/history.h"
#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/listing.h"
#include "lesson/vartable.h"
#include "runtime/cp866.h"
#include "runtime/machineint.h"
#include "screen/keys.h"
#include "screen/textutil.h"

ProceduresVars Procedures;
ParametersVars Parameters;

namespace {

// Integers wrap around in 16 bits.
std::int16_t Succ16(std::int16_t v) { return WrapInteger(long{v} + 1); }

// Readln of an Integer into the variable of the given row. An input ended by
// a hot key gives no value: the variable and its row stay as they are.
void ReadInto(std::int16_t& variable, int row) {
  const std::int16_t value = ReadInteger(18, -32768, 32767);
  if (Keys.HotKeyHit) return;
  variable = value;
  ShowVar(row);
}

// Writeln of an Integer: its decimal text without blanks.
void WriteValue(std::int16_t value) { WriteIO(TrimLeft(IntToStr(value, 0))); }

// --- Lesson 15 -----------------------------------------------------------

void ReadProceduresX() { ReadInto(Procedures.X, 1); }
void WriteProceduresX() { WriteValue(Procedures.X); }
void WriteProceduresY() { WriteValue(Procedures.Y); }
// The function returns: Y := Func receives the result, the value of X.
void ReturnFunc() {
  Procedures.Y = Procedures.X;
  ShowVar(2);
}

constexpr ListingText kProceduresListing[] = {
    {"procedure Proc;", nullptr},
    {"begin", nullptr},
    {"  Writeln(X);", &WriteProceduresX},
    {"end; { Proc }", nullptr},
    {"", nullptr},
    {"function Func : Integer;", nullptr},
    {"begin", nullptr},
    {"  Readln(X);", &ReadProceduresX},
    {"  Func := X;", nullptr},
    {"end; { Func }", &ReturnFunc},
    {"", nullptr},
    {"begin", nullptr},
    {"  Readln(X);", &ReadProceduresX},
    {"  Proc;", nullptr},
    {"  Y := Func;", nullptr},
    {"  Writeln(Y);", &WriteProceduresY},
    {"end.", nullptr},
};
// The whole listing does not fit: the view scrolls at lines 16 and 17.
constexpr int kProceduresView = 15;

// The main program up to the call of Proc, Proc's body, the call of Func,
// Func's body, and the rest of the main program.
constexpr int kProceduresPath[] = {12, 13, 14, 1, 2, 3, 4, 15, 6, 7, 8, 9, 10, 16, 17};

// --- Lesson 16 -----------------------------------------------------------

void ReadParametersX() { ReadInto(Parameters.X, 1); }
void ReadParametersY() { ReadInto(Parameters.Y, 2); }

// Entering Proc: A receives a copy of X, B stands for Y itself.
void EnterProc() {
  Parameters.A = Parameters.X;
  Parameters.B = Parameters.Y;
  ShowVar(3);
  DrawVarRow(4);
  ShowVar(4);
}
// Inc(A) changes the copy only: X stays.
void IncA() {
  Parameters.A = Succ16(Parameters.A);
  ShowVar(3);
}
// Inc(B) changes the caller's Y through the variable parameter.
void IncB() {
  Parameters.B = Succ16(Parameters.B);
  Parameters.Y = Succ16(Parameters.Y);
  ShowVar(2);
  ShowVar(4);
}
// Leaving Proc: its stack frame is free again, A and B are garbage.
void LeaveProc() {
  DrawVarRow(3);
  DrawVarRow(4);
  FillGarbage(&Parameters.A, sizeof Parameters.A + sizeof Parameters.B);
  ShowVar(3);
  ShowVar(4);
}

constexpr ListingText kParametersListing[] = {
    {"procedure Proc(", nullptr},
    {"      A : Integer;", nullptr},
    {"  var B : Integer);", nullptr},
    {"begin", &EnterProc},
    {"  Inc(A);", &IncA},
    {"  Inc(B);", &IncB},
    {"end; { Proc }", &LeaveProc},
    {"", nullptr},
    {"begin", nullptr},
    {"  Readln(X);", &ReadParametersX},
    {"  Readln(Y);", &ReadParametersY},
    {"  Proc(X, Y);", nullptr},
    {"end.", nullptr},
};
constexpr int kParametersView = 13;

// The main program up to the call, the heading of Proc, its body, and the end
// of the main program. The parameter lines of the heading are not executed.
constexpr int kParametersPath[] = {9, 10, 11, 12, 1, 4, 5, 6, 7, 13};

// Executes the lines in the order given, returning at once when a hot key
// ended a wait or an input; at the end the listing loses its highlight.
template <std::size_t N>
void StepThrough(const int (&path)[N]) {
  for (int line : path)
    if (!StepLine(line)) return;
  UnmarkLine();
}

std::string Value(std::int16_t v) { return TrimLeft(IntToStr(v, 0)); }

// The calls and returns of the example, with what goes in and comes back.
void ProceduresNotes(int line, HistoryNotes& out) {
  switch (line) {
    case 14: out.push_back("Вызов Proc"_cp); break;
    case 4: out.push_back("Возврат из Proc"_cp); break;
    case 15: out.push_back("Вызов Func"_cp); break;
    case 10: out.push_back("Возврат из Func: Func = "_cp + Value(Procedures.X)); break;
    default: break;
  }
}
void ParametersNotes(int line, HistoryNotes& out) {
  switch (line) {
    case 12: out.push_back("Вызов Proc(A = "_cp + Value(Parameters.X) + ", var B = Y)"); break;
    case 7: out.push_back("Возврат из Proc"_cp); break;
    default: break;
  }
}

// "Y := Func;" gives Y its value only when Func returns: the guess for Y
// belongs to "end; { Func }".
int ProceduresPredictedRow(int line) {
  if (line == 15) return 0;
  if (line == 10) return 2;
  return -1;
}

constexpr LessonHistoryFacts kProceduresHistory{.notes = &ProceduresNotes,
                                                .predictedRow = &ProceduresPredictedRow};
constexpr LessonHistoryFacts kParametersHistory{.notes = &ParametersNotes};

}  // namespace

void ProceduresLesson() {
  DeclareVar(1, kVarInteger, "X", &Procedures.X);
  DeclareVar(2, kVarInteger, "Y", &Procedures.Y);
  LoadListing(kProceduresView, kProceduresListing);
  FillGarbage(&Procedures, sizeof Procedures);
  LayoutLessonScreen(true);
  if (Keys.HotKeyHit) return;
  StepThrough(kProceduresPath);
}

void ParametersLesson() {
  DeclareVar(1, kVarInteger, "X", &Parameters.X);
  DeclareVar(2, kVarInteger, "Y", &Parameters.Y);
  DeclareVar(3, kVarInteger, "A", &Parameters.A);
  DeclareVar(4, kVarInteger, "B", &Parameters.B);
  LoadListing(kParametersView, kParametersListing);
  FillGarbage(&Parameters.X, sizeof Parameters.X + sizeof Parameters.Y);
  FillGarbage(&Parameters.A, sizeof Parameters.A + sizeof Parameters.B);
  LayoutLessonScreen(true);
  if (Keys.HotKeyHit) return;
  StepThrough(kParametersPath);
}

constexpr LessonRecord ProceduresLessonRecord = {
    .number = 15,
    .group = LessonGroup::kBasicElements,
    .menuText = "Процедуры / Функции "_cpz,
    .run = &ProceduresLesson,
    .facts = {.keyBar = KeyBarKind::kStepping, .hasSteps = true, .history = &kProceduresHistory},
    .state = PlainStateOf<Procedures>(),
};

constexpr LessonRecord ParametersLessonRecord = {
    .number = 16,
    .group = LessonGroup::kBasicElements,
    .menuText = "Передача парамет."_cpz,
    .run = &ParametersLesson,
    .facts = {.keyBar = KeyBarKind::kStepping, .hasSteps = true, .history = &kParametersHistory},
    .state = PlainStateOf<Parameters>(),
};
