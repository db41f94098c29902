#include "lesson/listing.h"

#include "lesson/history.h"
#include "lesson/input.h"
#include "lesson/msgbox.h"
#include "lesson/predict.h"
#include "lesson/progress.h"
#include "lesson/stepback.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"

ListingState Listing;

void ResetListingState() { Listing = ListingState{}; }

void ClearSourceLines() { Listing.lines = {}; }

namespace {

const std::string kExecutePrompt = "Выполнение выделенного оператора: любая  кл. "_cp;

int InnerWidth(const WindowDesc& w) { return w.x2 - w.x1 - 1; }

WindowDesc& SelectSourceWindow() {
  WindowDesc& w = Window(kSourceWindow);
  OpenWindow(w);
  return w;
}

bool LineNumberValid(int n) { return n >= 1 && n <= kSourceLines; }

// The line's prompt answers Alt-P itself: the learner's guess, then the
// line runs as for any key.
KeyCode AnswerAtLine(KeyCode key) {
  if (key != kKeyAltP) return key;
  const int n = Listing.highlighted;
  if (!LineNumberValid(n)) return 0;
  return PredictStep(Listing.lines[n - 1].text, n, kKeySpace) ? kKeySpace : 0;
}

// Line n at its row of the current view, in the source window (current).
void DrawLine(int n, std::uint8_t attribute) {
  if (!LineNumberValid(n)) return;
  WriteWinAt(Listing.lines[n - 1].text, 1, n - Listing.firstVisible + 2, attribute);
}

// The executed line in the I/O window, at the start of its cursor row.
void EchoLine(int n) {
  WindowDesc& io = Window(kIOWindow);
  OpenWindow(io);
  const std::string text = PadRight(TrimLeft(Listing.lines[n - 1].text), InnerWidth(io));
  WriteWinLnAt(text, 1, io.cursorY, io.colours[kNormal]);
}

}  // namespace

void SetSourceView(int height) {
  Listing.viewHeight = height;
  Listing.firstVisible = 1;
  Listing.lastVisible = height;
  Listing.lineCount = 0;
  Listing.highlighted = 0;
}

void AddSourceLine(int n, std::string_view text, void (*procedure)()) {
  if (!LineNumberValid(n)) return;
  Listing.lines[n - 1] = {Truncate(text, kSourceLineLength), procedure, false};
  if (n > Listing.lineCount) Listing.lineCount = n;
}

void ShowSource() {
  const WindowDesc& w = SelectSourceWindow();
  // On the first display every line gets its leading blank and fills the
  // window's width.
  if (Listing.highlighted == 0) {
    for (int i = 0; i < Listing.lineCount; ++i) {
      SourceLine& line = Listing.lines[i];
      if (line.padded) continue;
      line.text = Truncate(PadRight(" " + line.text, InnerWidth(w)), kSourceLineLength);
      line.padded = true;
    }
  }
  for (int i = Listing.firstVisible; i <= Listing.lastVisible; ++i)
    DrawLine(i, w.colours[kNormal]);
}

void ExecuteLine(int n) {
  if (!LineNumberValid(n)) return;
  const WindowDesc& w = SelectSourceWindow();
  if (Listing.highlighted != 0) DrawLine(Listing.highlighted, w.colours[kNormal]);

  Listing.highlighted = n;
  if (n > Listing.lastVisible) {
    Listing.lastVisible = n;
    Listing.firstVisible = n - Listing.viewHeight + 1;
    ShowSource();
  } else if (n < Listing.firstVisible) {
    Listing.firstVisible = n;
    Listing.lastVisible = n + Listing.viewHeight - 1;
    ShowSource();
  }

  SetCursorShape(kHiddenCursorShape);
  DrawLine(n, w.colours[kInverse]);

  ShowPrompt(kExecutePrompt);
  const KeyCode key = WaitAtStep(&AnswerAtLine);
  ClosePrompt();
  if (Keys.HotKeyHit) return;

  EchoLine(n);
  // A character typed at a Readln line's prompt carries the line out and
  // is the first character of the value (when the value may hold it);
  // Space stays the key that only steps on.
  if (key > kKeySpace && key <= '~' && StatementOf(Listing.lines[n - 1].text).rfind("Readln(", 0) == 0)
    Input.pendingKey = key;
  BeginHistoryStep(Listing.lines[n - 1].text, n);
  CallProc(Listing.lines[n - 1].procedure);
  EndHistoryStep();
  Input.pendingKey = 0;
}

void UnmarkLine() {
  // The lessons unmark their listing when the example has run to its end.
  NoteExampleRunToEnd();
  if (Listing.highlighted == 0) return;
  const WindowDesc& w = SelectSourceWindow();
  DrawLine(Listing.highlighted, w.colours[kNormal]);
}

void LoadListing(int view, std::span<const ListingText> lines) {
  SetSourceView(view);
  int n = 0;
  for (const ListingText& line : lines) AddSourceLine(++n, line.text, line.procedure);
}

bool StepLine(int n) {
  ExecuteLine(n);
  return !Keys.HotKeyHit;
}

bool ListingHighlight(int& highlighted, int& firstVisible) {
  // A lesson has a listing while its line 1 holds text; the lesson run
  // clears the lines at every start, the highlight of an earlier lesson
  // then no longer counts.
  if (Listing.lines[0].text.empty() || Listing.lineCount == 0 || Listing.highlighted == 0)
    return false;
  highlighted = Listing.highlighted;
  firstVisible = Listing.firstVisible;
  return true;
}
