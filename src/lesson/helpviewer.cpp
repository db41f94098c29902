#include "lesson/helpviewer.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/console.h"
#include "lesson/savedconsole.h"
#include "lesson/textexport.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/shellstate.h"
#include "screen/textutil.h"
#include "screen/windows.h"

HelpViewerState HelpViewer;

void ResetHelpViewerState() { HelpViewer = HelpViewerState{}; }

void ClearHelpLoaded() { HelpViewer.helpLoaded = false; }

namespace {

const std::string kEndLine = "КОНЕЦ  СПРАВКИ"_cp;
const std::string kReadingText = "Чтение  подсказки..."_cp;
constexpr char kColourSwitch = '\x02';  // normal <-> high inside a help line
constexpr int kTextColumns = 78;        // the interior of the help window

WindowDesc& HelpWindow() { return Window(kHelpWindow); }

// Writes text at (column, row) of the help window's interior, clipped to
// its width so that a long line never runs into the next row.
int WriteHelpCells(std::string_view text, int column, int row, std::uint8_t attribute) {
  const int room = kTextColumns - column + 1;
  if (room <= 0) return column;
  text = text.substr(0, static_cast<std::size_t>(room));
  const WindowDesc& w = HelpWindow();
  WriteCells(text, w.x1 + column, w.y1 + row, attribute);
  return column + static_cast<int>(text.size());
}

// F2: the help text without its end line into a file.
void ExportHelpText() {
  const int count = std::max(0, HelpViewer.pageLineCount - 1);
  ExportTextLines(std::span<const std::string>(HelpViewer.lines.data(),
                                               static_cast<std::size_t>(count)));
}

void ScrollHelpRows(int direction) {
  const WindowDesc& w = HelpWindow();
  ScrollRect(direction, 1, w.x1 + 1, w.y1 + 1, w.x2 - 1, w.y1 + kHelpRows,
             w.colours[kNormal]);
}

// The keys of the viewer that move through the text: a line's move
// scrolls the window and draws the one new row.
void MoveThroughText(KeyCode key) {
  HelpViewerState& v = HelpViewer;
  if (key == kKeyF2) {
    ExportHelpText();
    return;
  }
  const int top = PagedTopLine(key, v.topLine, v.pageLineCount, kHelpRows);
  if (top == v.topLine) return;
  const bool lineUp = key == kKeyUp, lineDown = key == kKeyDown;
  v.topLine = top;
  if (lineUp) {
    ScrollHelpRows(1);
    DrawHelpRow(1);
  } else if (lineDown) {
    ScrollHelpRows(0);
    DrawHelpRow(kHelpRows);
  } else {
    DrawHelpPage();
  }
}

// The first help line to show, set before the viewer opens in the menus.
std::string StartHeading;

std::string WithoutSwitches(std::string_view line) {
  std::string out;
  for (char c : line)
    if (c != kColourSwitch) out += c;
  return out;
}

}  // namespace

int PagedTopLine(KeyCode key, int top, int count, int rows) {
  const int lastTop = count - (rows - 1);  // the last line on the last row
  switch (key) {
    case kKeyUp: return top > 1 ? top - 1 : top;
    case kKeyDown: return top < lastTop && count > rows ? top + 1 : top;
    case kKeyPgUp: return top > 1 ? std::max(1, top - rows) : top;
    case kKeyPgDn:
      if (top == lastTop || count <= rows) return top;
      return top + 2 * rows - 1 < count ? top + rows : lastTop;
    case kKeyHome: return 1;
    case kKeyEnd: return count > rows ? lastTop : top;
    default: return top;
  }
}

void LoadHelpPage() {
  WindowDesc& w = HelpWindow();
  OpenWindow(w);
  const HelpIndexEntry& topic = HelpTopic(Shell.LessonNumber);
  SeekHelpFile(topic.helpOffset);

  HelpViewerState& v = HelpViewer;
  v.lines.fill(std::string());
  WriteWinAt(kReadingText, 2, 2, w.colours[kNormal]);

  // A topic that claims more lines than the buffer holds is cut to it.
  const int count = std::min<int>(topic.helpLines, kMaxHelpLines);
  for (int l = 0; l < count; ++l) v.lines[l] = Truncate(ReadHelpLine(), kMaxHelpLineLength);
  v.lines[count] = kEndLine;
  v.pageLineCount = count + 1;

  ClearWindow();
  v.topLine = 1;
  DrawHelpPage();
}

void DrawHelpPage() {
  for (int r = 1; r <= kHelpRows; ++r) DrawHelpRow(r);
}

void DrawHelpRow(int row) {
  const HelpViewerState& v = HelpViewer;
  const ColorSet& colours = HelpWindow().colours;
  const int l = v.topLine + row - 1;
  if (l == v.pageLineCount) {
    WriteHelpCells(Center(kEndLine, kTextColumns), 1, row, colours[kInverse]);
    return;
  }
  if (l > v.pageLineCount || l < 1) {
    WriteHelpCells(Spaces(kTextColumns - 1), 2, row, colours[kNormal]);
    return;
  }

  // A blank, then the line in pieces: every 02h switches normal and high.
  const std::string text = " " + v.lines[l - 1];
  bool high = false;
  int column = 1;
  std::string_view rest = text;
  for (;;) {
    const std::size_t cut = rest.find(kColourSwitch);
    column = WriteHelpCells(rest.substr(0, cut), column, row,
                            colours[high ? kHigh : kNormal]);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
    high = !high;
  }
  if (column <= kTextColumns)
    WriteHelpCells(Spaces(kTextColumns - column + 1), column, row, colours[kNormal]);
}

void ShowHelp() {
  const SavedConsole saved = SavedConsole::Take();
  console::ResetWindow();

  const bool inMenus = Shell.LessonNumber == 0;
  ShowKeyBar(inMenus ? kHelpBarMainMenus : kHelpBarLesson);

  const int callerSet = Keys.currentNumber;
  SetHotKeys(2);
  // In the main menus F10 means nothing: only Alt-X stays a hot key.
  if (callerSet == 3 || inMenus) Keys.current.Remove(kKeyF10);

  // In a lesson the text is read at the first F1 and then shown as it was
  // left; a help window without its face (released meanwhile) is read anew.
  if (inMenus || !HelpViewer.helpLoaded || HelpWindow().state == 0) {
    LoadHelpPage();
    HelpViewer.helpLoaded = true;
  }
  if (inMenus && !StartHeading.empty()) {
    for (int l = 1; l < HelpViewer.pageLineCount; ++l) {
      if (WithoutSwitches(HelpViewer.lines[l - 1]) != StartHeading) continue;
      HelpViewer.topLine =
          std::min(l, std::max(1, HelpViewer.pageLineCount - (kHelpRows - 1)));
      DrawHelpPage();
      break;
    }
    StartHeading.clear();
  }

  const std::uint16_t cursorShape = GetCursorShape();
  SetCursorShape(kHiddenCursorShape);
  OpenWindow(HelpWindow());

  KeyCode key;
  do {
    key = GetKey();
    if (HelpViewer.pageLineCount != 0) MoveThroughText(key);
  } while (!Keys.HotKeyHit && key != kKeyEsc);

  // F10 or Alt-X inside a lesson leave the lesson at once: its starter
  // releases every window. Otherwise the viewer gives the screen back.
  if (inMenus || !Keys.HotKeyHit) {
    const bool stopping = Keys.LastHotKey == kKeyAltX;
    if (!stopping) CloseWindow();
    if (inMenus) {
      if (!stopping) DisposeWindow(HelpWindow());
      SetHotKeys(3);
      ShowKeyBar(kMainMenuBar);
    } else {
      SetHotKeys(0);
      ShowKeyBar(kStandardLessonBar);
    }
  }

  SetCursorShape(cursorShape);
  saved.Restore();
}

void ShowHelpFrom(std::string_view heading) {
  StartHeading = std::string(heading);
  ShowHelp();
  StartHeading.clear();
}

void InstallHelpViewer() { Keys.helpViewer = &ShowHelp; }
