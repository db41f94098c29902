#include "lessons/basic/ifcase.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/listing.h"
#include "lesson/vartable.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"

IfCaseVars IfExample;
IfCaseVars CaseExample;

namespace {

// Readln(C): any printable character. An input ended by a hot key gives no
// value: C and its row stay as they are.
void ReadC(IfCaseVars& v) {
  const std::uint8_t c = ReadChar(CharSet{});
  if (Keys.HotKeyHit) return;
  v.C = c;
  ShowVar(1);
}
void ReadIfC() { ReadC(IfExample); }
void ReadCaseC() { ReadC(CaseExample); }

void WriteNumber() { WriteIO("Number"); }
void WriteUpper() { WriteIO("Upper case"); }
void WriteLower() { WriteIO("Lower case"); }
void WriteNotLetter() { WriteIO("Not letter"); }
void WriteSpecial() { WriteIO("Special"); }

// The leading blanks of the texts give the indentation on the screen.
constexpr ListingText kIfListing[] = {
    {"Readln(C);", &ReadIfC},
    {"if (C >= 'A') and", nullptr},
    {"   (C <= 'Z') then", nullptr},
    {"  Writeln('Upper case')", &WriteUpper},
    {"else if (C >= 'a') and", nullptr},
    {"        (C <= 'z') then", nullptr},
    {"  Writeln('Lower case')", &WriteLower},
    {"else", nullptr},
    {"  Writeln('Not letter');", &WriteNotLetter},
};

constexpr ListingText kCaseListing[] = {
    {"Readln(C);", &ReadCaseC},
    {"case C of", nullptr},
    {"  '0'..'9':", nullptr},
    {"    Writeln(Number);", &WriteNumber},
    {"  'A'..'Z':", nullptr},
    {"    Writeln(Upper);", &WriteUpper},
    {"  'a'..'z':", nullptr},
    {"    Writeln(Lower);", &WriteLower},
    {"  else", nullptr},
    {"    Writeln(Special);", &WriteSpecial},
    {"end; { case }", nullptr},
};

// The row of C, the listing, the garbage in C, and the lesson screen.
template <std::size_t N>
void PrepareExample(IfCaseVars& v, const ListingText (&listing)[N]) {
  DeclareVar(1, kVarChar, "C", &v.C);
  LoadListing(static_cast<int>(N), listing);
  FillGarbage(&v, sizeof v);
  LayoutLessonScreen(true);
}

// The last line of the example has run: the listing loses its highlight.
void Finish(int n) {
  if (StepLine(n)) UnmarkLine();
}

}  // namespace

// Each `and` is evaluated from left to right with an early exit: a test that
// fails on its first half skips the line that holds the second half.
void IfLesson() {
  PrepareExample(IfExample, kIfListing);
  if (Keys.HotKeyHit) return;
  const std::uint8_t& c = IfExample.C;  // as line 1 reads it
  if (!StepLine(1) || !StepLine(2)) return;
  if (c >= 'A') {
    if (!StepLine(3)) return;
    if (c <= 'Z') {
      Finish(4);
      return;
    }
  }
  if (!StepLine(5)) return;
  if (c >= 'a') {
    if (!StepLine(6)) return;
    if (c <= 'z') {
      Finish(7);
      return;
    }
  }
  if (StepLine(8)) Finish(9);
}

// The case labels are tried in turn; the first range that holds C gives the
// branch, and none gives the else branch. "end; { case }" is never executed.
void CaseLesson() {
  PrepareExample(CaseExample, kCaseListing);
  if (Keys.HotKeyHit) return;
  struct Label {
    int line;
    std::uint8_t first, last;
  };
  constexpr Label kLabels[] = {{3, '0', '9'}, {5, 'A', 'Z'}, {7, 'a', 'z'}};
  const std::uint8_t& c = CaseExample.C;  // as line 1 reads it
  if (!StepLine(1) || !StepLine(2)) return;
  for (const Label& label : kLabels) {
    if (!StepLine(label.line)) return;
    if (c >= label.first && c <= label.last) {
      Finish(label.line + 1);
      return;
    }
  }
  if (StepLine(9)) Finish(10);
}

constexpr LessonRecord IfLessonRecord = {
    .number = 5,
    .group = LessonGroup::kBasicElements,
    .menuText = "If оператор "_cpz,
    .run = &IfLesson,
    .facts = {.keyBar = KeyBarKind::kStepping, .hasSteps = true},
    .state = PlainStateOf<IfExample>(),
};

constexpr LessonRecord CaseLessonRecord = {
    .number = 6,
    .group = LessonGroup::kBasicElements,
    .menuText = "Case оператор "_cpz,
    .run = &CaseLesson,
    .facts = {.keyBar = KeyBarKind::kStepping, .hasSteps = true},
    .state = PlainStateOf<CaseExample>(),
};
