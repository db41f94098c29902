#include "lessons/basic/loops.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/listing.h"
#include "lesson/vartable.h"
#include "runtime/cp866.h"
#include "runtime/machineint.h"
#include "screen/keys.h"
#include "screen/textutil.h"

ForVars ForExample;
StepLoopVars WhileExample;
StepLoopVars RepeatExample;

namespace {

// Readln(V) for the variable of row `slot`. An input ended by a hot key
// gives no value: the variable and its row stay as they are.
void ReadRow(std::int16_t& v, int slot) {
  const std::int16_t value = ReadInteger(18, -32768, 32767);
  if (Keys.HotKeyHit) return;
  v = value;
  ShowVar(slot);
}

void ShowI() { ShowVar(1); }
void WriteI(std::int16_t i) { WriteIO(IntToStr(i, 0)); }

void ReadStrt() { ReadRow(ForExample.Strt, 2); }
void ReadStop() { ReadRow(ForExample.Stop, 3); }
void WriteForI() { WriteI(ForExample.I); }

void ReadWhileI() { ReadRow(WhileExample.I, 1); }
void ReadWhileLimit() { ReadRow(WhileExample.Limit, 2); }
void ReadWhileAdd() { ReadRow(WhileExample.Add, 3); }
void WriteWhileI() { WriteI(WhileExample.I); }

void ReadRepeatI() { ReadRow(RepeatExample.I, 1); }
void ReadRepeatLimit() { ReadRow(RepeatExample.Limit, 2); }
void ReadRepeatAdd() { ReadRow(RepeatExample.Add, 3); }
void WriteRepeatI() { WriteI(RepeatExample.I); }

// The leading blanks of the texts give the indentation on the screen.
constexpr ListingText kForListing[] = {
    {"Readln(Strt);", &ReadStrt},
    {"Readln(Stop);", &ReadStop},
    {"for I := Strt to Stop do", &ShowI},
    {"  Writeln(I);", &WriteForI},
};

constexpr ListingText kWhileListing[] = {
    {"Readln(I);", &ReadWhileI},
    {"Readln(Limit);", &ReadWhileLimit},
    {"Readln(Add);", &ReadWhileAdd},
    {"while I <= Limit do", nullptr},
    {"begin", nullptr},
    {"  I := I + Add;", &ShowI},
    {"  Writeln(I);", &WriteWhileI},
    {"end;", nullptr},
};

constexpr ListingText kRepeatListing[] = {
    {"Readln(I);", &ReadRepeatI},
    {"Readln(Limit);", &ReadRepeatLimit},
    {"Readln(Add);", &ReadRepeatAdd},
    {"repeat", nullptr},
    {"  I := I + Add;", &ShowI},
    {"  Writeln(I);", &WriteRepeatI},
    {"until I > Limit;", nullptr},
};

// The three Integer rows, the whole listing in view, garbage in all three
// variables, and the lesson screen.
template <typename Vars, std::size_t N>
void PrepareExample(Vars& v, std::string_view row2, std::string_view row3,
                    const ListingText (&listing)[N]) {
  const std::int16_t* rows = &v.I;
  DeclareVar(1, kVarInteger, "I", rows);
  DeclareVar(2, kVarInteger, row2, rows + 1);
  DeclareVar(3, kVarInteger, row3, rows + 2);
  LoadListing(static_cast<int>(N), listing);
  FillGarbage(&v, sizeof v);
  LayoutLessonScreen(true);
}


}  // namespace

// The final value is taken once, before the first pass. The loop stops when
// I reaches it, so I is never stepped past it: Stop = 32767 ends normally.
// When Strt > Stop the body never runs and I keeps what it held.
void ForLesson() {
  ForVars& v = ForExample;
  PrepareExample(v, "Strt", "Stop", kForListing);
  if (Keys.HotKeyHit) return;
  if (!StepLine(1) || !StepLine(2)) return;
  const std::int16_t last = v.Stop;
  if (v.Strt <= last) {
    v.I = v.Strt;
    for (;;) {
      if (!StepLine(3) || !StepLine(4)) return;
      if (v.I == last) break;
      ++v.I;
    }
  }
  if (StepLine(3)) UnmarkLine();  // the test that ends the loop
}

// The test comes before every pass; the addition is made before its line
// is highlighted, and the line's key shows the new I. "begin" is never
// executed.
void WhileLesson() {
  StepLoopVars& v = WhileExample;
  PrepareExample(v, "Limit", "Add", kWhileListing);
  if (Keys.HotKeyHit) return;
  if (!StepLine(1) || !StepLine(2) || !StepLine(3)) return;
  while (v.I <= v.Limit) {
    if (!StepLine(4)) return;
    v.I = WrapInteger(long{v.I} + v.Add);
    if (!StepLine(6) || !StepLine(7) || !StepLine(8)) return;
  }
  if (StepLine(4)) UnmarkLine();  // the failing test
}

// The body runs at least once; the test comes after it. "repeat" is never
// executed.
void RepeatLesson() {
  StepLoopVars& v = RepeatExample;
  PrepareExample(v, "Limit", "Add", kRepeatListing);
  if (Keys.HotKeyHit) return;
  if (!StepLine(1) || !StepLine(2) || !StepLine(3)) return;
  do {
    v.I = WrapInteger(long{v.I} + v.Add);
    if (!StepLine(5) || !StepLine(6) || !StepLine(7)) return;
  } while (v.I <= v.Limit);
  UnmarkLine();
}

constexpr LessonRecord ForLessonRecord = {
    .number = 7,
    .group = LessonGroup::kBasicElements,
    .menuText = "For цикл"_cpz,
    .run = &ForLesson,
    .facts = {.keyBar = KeyBarKind::kStepping, .hasSteps = true},
    .state = PlainStateOf<ForExample>(),
};

constexpr LessonRecord WhileLessonRecord = {
    .number = 8,
    .group = LessonGroup::kBasicElements,
    .menuText = "While цикл"_cpz,
    .run = &WhileLesson,
    .facts = {.keyBar = KeyBarKind::kStepping, .hasSteps = true},
    .state = PlainStateOf<WhileExample>(),
};

constexpr LessonRecord RepeatLessonRecord = {
    .number = 9,
    .group = LessonGroup::kBasicElements,
    .menuText = "Repeat until цикл"_cpz,
    .run = &RepeatLesson,
    .facts = {.keyBar = KeyBarKind::kStepping, .hasSteps = true},
    .state = PlainStateOf<RepeatExample>(),
};
