#include "lessons/topics/recursion.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "lesson/history.h"
#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/listing.h"
#include "lesson/stackview.h"
#include "lesson/vartable.h"
#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"

RecursionVars Recursion;
RecursionParameter RecursionX;

namespace {

enum Row { kRowStart = 1, kRowFinish, kRowX, kRowBP };

constexpr int kStackRows = 12;
constexpr int kListingTexts = 13;
// The shown numbers of the lines a return goes back to.
constexpr std::uint16_t kReturnInner = 6, kReturnOuter = 12;

// Reads 0..20 into the variable of the row. An input ended by a hot key gives
// no value: the variable and its row stay as they are.
void ReadInto(std::uint16_t& variable, int row) {
  const std::uint16_t value = ReadWord(6, 0, 20);
  if (Keys.HotKeyHit) return;
  variable = value;
  ShowVar(row);
}
void ReadStart() { ReadInto(Recursion.Start, kRowStart); }
void ReadFinish() { ReadInto(Recursion.Finish, kRowFinish); }

void WriteX() { WriteIO(WordToStr(RecursionX.X, 0)); }

// X's row stands for no variable: it shows the garbage far address and the
// garbage memory there.
void BindXToNowhere() {
  DeclareVar(kRowX, kVarWord, "X", &RecursionX.Nowhere);
  FarAddress nowhere = 0;
  std::memcpy(&nowhere, Recursion.NowhereAddress, sizeof nowhere);
  SetShownAddress(kRowX, nowhere);
}
void BindXToItself() { DeclareVar(kRowX, kVarWord, "X", &RecursionX.X); }

// While R runs, X's address cell reads as the stack address of the X of the
// activation in force. With the address column off that cell holds X's
// value, and nothing is written.
void WriteStackLabel(std::uint16_t address) {
  if (!ShowHexBin()) return;
  WindowDesc& data = Window(kDataWindow);
  OpenWindow(data);
  WriteWinAt(" SSEG:$" + HexWord(address), 22, kRowX + 2, data.colours[kHigh]);
}

// A call: the parameter, the return line and the caller's BP go onto the
// stack, and BP points at the new frame.
void PushFrame(std::uint16_t returnLine) {
  StackPush(RecursionX.X, "X");
  ShowVar(kRowX);
  WriteStackLabel(StackView.stackPointer);
  StackPush(returnLine, "Return");
  StackPush(Recursion.BP, "BP");
  Recursion.BP = StackView.stackPointer;
  ShowVar(kRowBP);
}

// The activations of R in force, and the X of the one that returned last:
// what the history tells of the calls.
int Depth = 0;
std::uint16_t ReturnedX = 0;

void OuterCall() {
  Depth = 1;
  RecursionX.X = Recursion.Start;
  PushFrame(kReturnOuter);
}

void InnerCall() {
  ++Depth;
  RecursionX.X = static_cast<std::uint16_t>(RecursionX.X + 1);
  PushFrame(kReturnInner);
}

// A return: the caller's BP comes back, the return line and X are dropped.
// Leaving the outermost activation leaves X without a variable; leaving an
// inner one brings back the caller's X, at its stack address.
void Return() {
  ReturnedX = RecursionX.X;
  std::uint16_t word = 0;
  StackPop(word);
  Recursion.BP = word;
  ShowVar(kRowBP);
  StackPop(word);
  StackPop(word);
  if (RecursionX.X == Recursion.Start) {
    BindXToNowhere();
    DrawVarRow(kRowX);
    return;
  }
  --Depth;
  RecursionX.X = static_cast<std::uint16_t>(RecursionX.X - 1);
  ShowVar(kRowX);
  WriteStackLabel(static_cast<std::uint16_t>(StackView.stackPointer + 4));
}

// The numbers at the start of the texts are the program's own line numbers.
constexpr ListingText kListing[kListingTexts] = {
    {"1  procedure R(X : Word);", nullptr},
    {"2  begin", nullptr},
    {"3    Writeln(X);", &WriteX},
    {"4    if X < Finish then", nullptr},
    {"5      R(Succ(X));", &InnerCall},
    {"6    Writeln(X);", &WriteX},
    {"7  end; { R }", &Return},
    {"", nullptr},
    {"8  begin", nullptr},
    {"9    Readln(Start);", &ReadStart},
    {"10   Readln(Finish);", &ReadFinish},
    {"11   R(Start);", &OuterCall},
    {"12 end.", nullptr},
};

bool RecursionCondition(int line, std::string& text, bool& value) {
  if (line != 4) return false;
  text = "X < Finish";
  value = RecursionX.X < Recursion.Finish;
  return true;
}

// Calls and returns with the parameter and the depth of the activation.
void RecursionNotes(int line, HistoryNotes& out) {
  const std::string depth = ", глубина "_cp;
  if (line == 12 || line == 5)  // "11   R(Start);", "5      R(Succ(X));"
    out.push_back("Вызов R(X = "_cp + WordToStr(RecursionX.X, 0) + ")" + depth +
                  std::to_string(Depth));
  if (line == 7)
    out.push_back("Возврат из R(X = "_cp + WordToStr(ReturnedX, 0) + ")" + depth +
                  std::to_string(Depth + (ReturnedX == Recursion.Start ? 0 : 1)));
}

constexpr LessonHistoryFacts kRecursionHistory{.condition = &RecursionCondition,
                                               .notes = &RecursionNotes};

// Executes the lines in turn; false when a hot key ended a wait or an input,
// and the run must end at once at every level.
bool Steps(std::initializer_list<int> lines) {
  for (int n : lines)
    if (!StepLine(n)) return false;
  return true;
}

// One activation of R, with the activations it calls.
bool RunR() {
  if (!Steps({1, 2, 3, 4})) return false;
  if (RecursionX.X < Recursion.Finish) {
    if (!Steps({5}) || !RunR()) return false;
  }
  return Steps({6, 7});
}

}  // namespace

void RecursionLesson() {
  DeclareVar(kRowStart, kVarWord, "Start", &Recursion.Start);
  DeclareVar(kRowFinish, kVarWord, "Finish", &Recursion.Finish);
  DeclareVar(kRowBP, kVarWord, "BP", &Recursion.BP);
  FillGarbage(&Recursion, sizeof Recursion);
  FillGarbage(&RecursionX.X, sizeof RecursionX.X);
  FillGarbage(&RecursionX.Nowhere, sizeof RecursionX.Nowhere);
  BindXToNowhere();
  SetSourceView(kListingTexts);
  for (int n = 1; n <= kListingTexts; ++n)
    AddSourceLine(n, kListing[n - 1].text, kListing[n - 1].procedure);
  LayoutLessonScreen(true);
  if (Keys.HotKeyHit) return;
  StackInit(kStackRows, false);
  BindXToItself();
  if (!Steps({9, 10, 11, 12}) || !RunR()) return;
  if (Steps({13})) UnmarkLine();
}

constexpr LessonRecord RecursionLessonRecord = {
    .number = 24,
    .group = LessonGroup::kOtherTopics,
    .menuText = "Рекурсия "_cpz,
    .run = &RecursionLesson,
    .facts = {.keyBar = KeyBarKind::kStepping, .hasSteps = true, .history = &kRecursionHistory},
    .state = PlainStateOf<Recursion, RecursionX>(),
};
