#include "lesson/msgbox.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "lesson/history.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"

MsgBoxState MsgBox;

void ResetMsgBoxState() { MsgBox = MsgBoxState{}; }

namespace {

constexpr int kErrorTop = 12;
constexpr int kErrorBottom = 15;
constexpr int kMaxPromptLines = 3;
constexpr int kMenuPromptTop = 14;  // prompts shown outside a lesson

// The continue row of the error box; "ESC" is written into its gap.
const std::string kContinueRow = "Нажми    : продолжение"_cp;
const std::string kContinueKey = "ESC";

// Releases a box's buffer unless it is on the screen, so that it can be
// opened with a new rectangle (a buffer fits the rectangle it was made for).
void MakeReplaceable(WindowDesc& box) {
  if (box.state != 1) DisposeWindow(box);
}

void PlaceBox(WindowDesc& box, int x1, int y1, int innerWidth, int innerHeight) {
  box.x1 = static_cast<std::uint8_t>(x1);
  box.y1 = static_cast<std::uint8_t>(y1);
  box.x2 = static_cast<std::uint8_t>(x1 + innerWidth + 1);
  box.y2 = static_cast<std::uint8_t>(y1 + innerHeight + 1);
}

void HideCursor() {
  MsgBox.savedCursorShape = GetCursorShape();
  SetCursorShape(kHiddenCursorShape);
}

// Raw console keys until Esc: no hot key, help or questions works here.
// Without a keyboard no Esc comes: the wait ends, and the Alt-X that every
// key is then ends the program at its next key wait.
void WaitForEsc() {
  for (;;) {
    if (console::KeyboardGone()) return;
    const std::uint8_t key = console::ReadKey();
    if (key == 0) {
      console::ReadKey();  // the scan code of an extended key
      continue;
    }
    if (key == kKeyEsc) return;
  }
}

std::vector<std::string> SplitPromptLines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t cut = text.find('\\');
    lines.push_back(Truncate(text.substr(0, cut), kMaxBoxLine));
    if (cut == std::string_view::npos || lines.size() == kMaxPromptLines) break;
    text.remove_prefix(cut + 1);
  }
  return lines;
}

// The top row of a prompt box of the given number of lines: below what the
// learner is looking at in a lesson, row 14 elsewhere.
int PromptTop(int lines) {
  int top = kMenuPromptTop;
  if (Keys.currentNumber == 0) {
    const PromptPlacement& place = MsgBox.placement;
    int highlighted = 0, firstVisible = 0;
    const bool listed =
        place.listingHighlight && place.listingHighlight(highlighted, firstVisible);
    if (listed && highlighted - firstVisible > 8) {
      top = highlighted - firstVisible + 5;
    } else {
      const int vars = place.countVars ? place.countVars() : 0;
      // A lesson without an I/O window (its x1 is 0) has no I/O cursor row;
      // the record may still hold the row of an earlier lesson.
      const WindowDesc& io = Window(kIOWindow);
      const int ioRow = io.x1 != 0 ? io.cursorY : 0;
      if (ioRow > 16 - vars)
        top = ioRow - 2;
      else
        top = std::max(Window(kLeftWindow).cursorY + 2, 17 - vars);
    }
  }
  return std::clamp(top, 1, console::kRows - lines - 1);
}

// The record for a new prompt: the message window, or the spare box as a
// copy of it while the message window already holds a prompt.
WindowDesc* ChoosePromptBox() {
  WindowDesc& message = Window(kMessageWindow);
  if (message.state != 1) {
    MakeReplaceable(message);
    MsgBox.spareCurrent = false;
    return &message;
  }
  WindowDesc& spare = MsgBox.spareBox;
  if (spare.state == 1) return nullptr;  // two prompts are open already
  DisposeWindow(spare);
  spare.frameStyle = message.frameStyle;
  spare.colours = message.colours;
  spare.title = message.title;
  spare.cursorX = spare.cursorY = 0;
  MsgBox.spareCurrent = true;
  return &spare;
}

}  // namespace

void ShowError(std::string_view text) {
  const std::string shown = Truncate(text, kMaxBoxLine);
  NoteHistory("Ошибка: "_cp + TrimRight(shown));
  HideCursor();

  const int length = static_cast<int>(shown.size());
  const int width = std::max(length + 2, static_cast<int>(kContinueRow.size()) + 2);
  WindowDesc& box = Window(kErrorWindow);
  MakeReplaceable(box);
  PlaceBox(box, (console::kColumns - width) / 2, kErrorTop, width,
           kErrorBottom - kErrorTop - 1);
  MsgBox.errorBoxReserve.Release();
  OpenWindow(box);

  const std::uint8_t normal = box.colours[kNormal];
  WriteWinAt(Center(shown, width), 1, 1, normal);
  WriteWinAt(Center(kContinueRow, width), 1, 2, normal);
  const int rowStart = 1 + (width - static_cast<int>(kContinueRow.size())) / 2;
  const int keyColumn = rowStart + static_cast<int>(kContinueRow.find("ми"_cp)) + 3;
  WriteWinAt(kContinueKey, keyColumn, 2, box.colours[kHigh]);

  Beep();
  WaitForEsc();

  CloseWindow();
  DisposeWindow(box);
  ReserveErrorBoxMemory();
  SetCursorShape(MsgBox.savedCursorShape);
}

void ReserveErrorBoxMemory() {
  constexpr std::size_t kWidestErrorBox = console::kColumns * (kErrorBottom - kErrorTop + 1) * 2;
  if (!MsgBox.errorBoxReserve) MsgBox.errorBoxReserve.Allocate(kWidestErrorBox);
}

void ShowPrompt(std::string_view text) {
  const std::vector<std::string> lines = SplitPromptLines(text);
  WindowDesc* box = ChoosePromptBox();
  if (!box) return;
  HideCursor();

  const int count = static_cast<int>(lines.size());
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int width = static_cast<int>(longest) + 2;
  PlaceBox(*box, (console::kColumns - width) / 2, PromptTop(count), width, count);
  OpenWindow(*box);

  for (int i = 0; i < count; ++i)
    WriteWinAt(Center(lines[i], width), 1, i + 1, box->colours[kNormal]);
}

void ClosePrompt() {
  WindowDesc& box = MsgBox.spareCurrent ? MsgBox.spareBox : Window(kMessageWindow);
  if (box.state == 1) {
    if (Windows.current != &box) OpenWindow(box);  // closing takes the top window
    CloseWindow();
    DisposeWindow(box);
  }
  MsgBox.spareCurrent = false;
  SetCursorShape(MsgBox.savedCursorShape);
}
