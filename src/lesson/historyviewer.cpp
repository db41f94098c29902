/*
 * Shows the lines of the history in a window over the lesson and runs its own key loop until Esc
 * or a hot key ends it. ShowHistory builds the list of lines once on opening and hands it to the
 * moving and drawing functions, which share HistoryWindow and HistoryViewer.topLine. Moving
 * changes topLine first and draws afterwards, since each row works out its line from it. The key
 * reader reaches the viewer through the pointer that InstallHistoryViewer sets.
 */
#include "lesson/historyviewer.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "console/console.h"
#include "lesson/history.h"
#include "lesson/savedconsole.h"
#include "lesson/textexport.h"
#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"

HistoryViewerState HistoryViewer;

void ResetHistoryViewerState() { HistoryViewer = HistoryViewerState{}; }

namespace {

const std::string kHistoryTitle = " История "_cp;
const std::string kEmpty = "Шагов в этом примере ещё не было."_cp;
constexpr int kTextColumns = 78;  // the interior of the window

WindowDesc HistoryWindow;

void DrawRow(const std::vector<std::string>& lines, int row) {
  const WindowDesc& w = HistoryWindow;
  const int l = HistoryViewer.topLine + row - 1;
  std::string text;
  std::uint8_t attribute = w.colours[kNormal];
  if (l >= 1 && l <= static_cast<int>(lines.size())) {
    const std::string& line = lines[static_cast<std::size_t>(l - 1)];
    text = " " + line;
    // An entry's own line (its number, then its text) stands out.
    if (!line.empty() && line.front() == ' ' && line.find(". ") != std::string::npos &&
        line.find_first_not_of(' ') < 5)
      attribute = w.colours[kHigh];
  }
  // Padding to the full width overwrites what a longer line left in the row.
  WriteCells(PadRight(Truncate(text, kTextColumns), kTextColumns), w.x1 + 1, w.y1 + row,
             attribute);
}

void DrawPage(const std::vector<std::string>& lines) {
  for (int r = 1; r <= kHistoryRows; ++r) DrawRow(lines, r);
}

void ScrollRows(int direction) {
  const WindowDesc& w = HistoryWindow;
  ScrollRect(direction, 1, w.x1 + 1, w.y1 + 1, w.x2 - 1, w.y1 + kHistoryRows,
             w.colours[kNormal]);
}

// The keys that move through the history, as the help viewer moves.
void MoveThrough(const std::vector<std::string>& lines, KeyCode key) {
  HistoryViewerState& v = HistoryViewer;
  const int count = static_cast<int>(lines.size());
  const int lastTop = std::max(1, count - kHistoryRows + 1);  // the newest on the last row
  switch (key) {
    case kKeyUp:
      if (v.topLine > 1) {
        --v.topLine;
        // Only the row uncovered by the scroll needs drawing; the others have moved with the
        // screen.
        ScrollRows(1);
        DrawRow(lines, 1);
      }
      break;
    case kKeyDown:
      if (v.topLine < lastTop) {
        ++v.topLine;
        ScrollRows(0);
        DrawRow(lines, kHistoryRows);
      }
      break;
    case kKeyPgUp:
      if (v.topLine > 1) {
        v.topLine = std::max(1, v.topLine - kHistoryRows);
        DrawPage(lines);
      }
      break;
    case kKeyPgDn:
      if (v.topLine < lastTop) {
        v.topLine = std::min(lastTop, v.topLine + kHistoryRows);
        DrawPage(lines);
      }
      break;
    case kKeyHome:
      v.topLine = 1;
      DrawPage(lines);
      break;
    case kKeyEnd:
      v.topLine = lastTop;
      DrawPage(lines);
      break;
    case kKeyF2:
      // The whole list is written, not just the page in view.
      if (!History.entries.empty()) ExportTextLines(lines);
      break;
    default:
      break;
  }
}

}  // namespace

void ShowHistory() {
  const SavedConsole saved = SavedConsole::Take();
  console::ResetWindow();
  // The key bar row is put back as it was, whatever bar the wait showed.
  std::array<std::uint8_t, 2 * console::kColumns> keyBar{};
  const int keyBarAt = 2 * console::kColumns * (console::kRows - 1);
  CopyFromScreen(keyBarAt, keyBar.data(), static_cast<int>(keyBar.size()));
  ShowKeyBar(kHelpBarLesson);

  const int callerSet = Keys.currentNumber;
  SetHotKeys(2);
  const std::uint16_t cursorShape = GetCursorShape();
  SetCursorShape(kHiddenCursorShape);
  WindowDesc* const caller = Windows.current;

  const ColorSet& c = ColourSet(kHelpColours);
  // The frame takes one cell on each side, leaving 78 columns by 22 rows; kTextColumns and
  // kHistoryRows must agree with this size.
  WindowInit(HistoryWindow, 1, 1, 80, 24, 2, c[kBorder], c[kTitle], c[kLow], c[kNormal],
             c[kHigh], c[kInverse], kHistoryTitle);
  OpenWindow(HistoryWindow);

  std::vector<std::string> lines = HistoryLines();
  // Taken before the placeholder line is added, so that an empty history ignores the moving keys
  // and F2.
  const bool empty = lines.empty();
  if (empty) lines.push_back(kEmpty);
  HistoryViewer.topLine = std::max(1, static_cast<int>(lines.size()) - kHistoryRows + 1);
  DrawPage(lines);

  KeyCode key;
  do {
    key = GetKey();
    if (!empty) MoveThrough(lines, key);
  } while (!Keys.HotKeyHit && key != kKeyEsc);

  // The window goes in every case, so that it holds no memory; F10 and
  // Alt-X then leave the lesson, Esc gives the screen back as it was.
  CloseWindow();
  DisposeWindow(HistoryWindow);
  // After a hot key the caller's window, key bar and hot key set are not put back; the cursor
  // shape and the saved console are restored either way.
  if (!Keys.HotKeyHit) {
    if (caller && Windows.current != caller) OpenWindow(*caller);
    CopyToScreen(keyBar.data(), keyBarAt, static_cast<int>(keyBar.size()));
    SetHotKeys(callerSet);
  }
  SetCursorShape(cursorShape);
  saved.Restore();
}

void InstallHistoryViewer() { Keys.historyViewer = &ShowHistory; }
