#include "console/console.h"

#include <algorithm>
#include <cstring>

namespace console {

State Console;

namespace {

Host& TheHost() { return *Console.host; }

void BlankRow(int row, int from, int to, std::uint8_t attr) {
  for (int c = from; c <= to; ++c) {
    std::uint8_t* cell = CellAddress(c, row);
    cell[0] = ' ';
    cell[1] = attr;
  }
}

void ScrollWindowUp() {
  const TextWindow& w = Console.window;
  const int width = (w.x2 - w.x1 + 1) * 2;
  for (int r = w.y1; r < w.y2; ++r)
    std::memmove(CellAddress(w.x1, r), CellAddress(w.x1, r + 1), width);
  BlankRow(w.y2, w.x1, w.x2, Console.textAttr);
}

void NewLine() {
  if (Console.cursorRow < Console.window.y2)
    ++Console.cursorRow;
  else
    ScrollWindowUp();
}

}  // namespace

void Start(Host& host) {
  Console = State{};
  Console.host = &host;
  Console.startupMode = host.VideoMode();
  // The retrace wait is on by default only for a plain colour adapter in the
  // colour text modes.
  Console.snowWait = Console.startupMode <= 3;
  for (int r = 1; r <= kRows; ++r) BlankRow(r, 1, kColumns, 7);
}

void Stop() {
  if (Console.host) Flush();
  Console.host = nullptr;
}

bool Started() { return Console.host != nullptr; }

std::uint8_t* CellAddress(int column, int row) {
  return Console.cells.data() + (row - 1) * kColumns * 2 + (column - 1) * 2;
}

void SetCursor(int column, int row) {
  Console.cursorColumn = std::clamp(column, 1, kColumns);
  Console.cursorRow = std::clamp(row, 1, kRows);
}
int CursorColumn() { return Console.cursorColumn; }
int CursorRow() { return Console.cursorRow; }
std::uint16_t GetCursorShape() { return Console.cursorShape; }
void SetCursorShape(std::uint16_t shape) { Console.cursorShape = shape; }

void SetTextAttr(std::uint8_t attr) { Console.textAttr = attr; }
std::uint8_t TextAttr() { return Console.textAttr; }

void SetWindow(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kColumns || y2 > kRows || x1 > x2 || y1 > y2)
    return;
  Console.window = {x1, y1, x2, y2};
  SetCursor(x1, y1);
}

void ResetWindow() { SetWindow(1, 1, kColumns, kRows); }

TextWindow CurrentWindow() { return Console.window; }
void RestoreWindow(const TextWindow& window) { Console.window = window; }

bool SnowWait() { return Console.snowWait; }
void SetSnowWait(bool on) { Console.snowWait = on; }

ScreenState TakeScreenState() {
  const State& c = Console;
  return {c.cells, c.cursorColumn, c.cursorRow, c.cursorShape, c.textAttr, c.window};
}

void PutScreenState(const ScreenState& s) {
  State& c = Console;
  c.cells = s.cells;
  c.cursorColumn = s.cursorColumn;
  c.cursorRow = s.cursorRow;
  c.cursorShape = s.cursorShape;
  c.textAttr = s.textAttr;
  c.window = s.window;
}

void GotoXY(int x, int y) {
  const TextWindow& w = Console.window;
  const int c = w.x1 + x - 1, r = w.y1 + y - 1;
  if (x < 1 || y < 1 || c > w.x2 || r > w.y2) return;
  SetCursor(c, r);
}
int WhereX() { return Console.cursorColumn - Console.window.x1 + 1; }
int WhereY() { return Console.cursorRow - Console.window.y1 + 1; }

void ClearWindow() {
  const TextWindow& w = Console.window;
  for (int r = w.y1; r <= w.y2; ++r) BlankRow(r, w.x1, w.x2, Console.textAttr);
  SetCursor(w.x1, w.y1);
}

void ClearToEndOfRow() {
  BlankRow(Console.cursorRow, Console.cursorColumn, Console.window.x2,
           Console.textAttr);
}

void Write(std::string_view text) {
  for (unsigned char ch : text) {
    switch (ch) {
      case 7:
        Bell();
        break;
      case 8:
        if (Console.cursorColumn > Console.window.x1) --Console.cursorColumn;
        break;
      case 10:
        NewLine();
        break;
      case 13:
        Console.cursorColumn = Console.window.x1;
        break;
      default: {
        std::uint8_t* cell = CellAddress(Console.cursorColumn, Console.cursorRow);
        cell[0] = ch;
        cell[1] = Console.textAttr;
        if (++Console.cursorColumn > Console.window.x2) {
          Console.cursorColumn = Console.window.x1;
          NewLine();
        }
      }
    }
  }
}

void WriteLn(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void SetTextModeAgain() {
  Console.window = TextWindow{};
  Console.textAttr = 7;
  for (int r = 1; r <= kRows; ++r) BlankRow(r, 1, kColumns, 7);
  SetCursor(1, 1);
}

void SetBreakCheck(bool on) { Console.breakCheck = on; }

int VideoMode() { return Console.startupMode; }

namespace {

KeyJournal* Journal = nullptr;

bool Silent() { return Journal && Journal->Silent(); }

std::uint8_t HostKeyByte() {
  std::uint8_t b = 0;
  if (Journal && Journal->Replay(false, b)) return b;
  Flush();
  b = TheHost().ReadKeyByte();
  if (Journal) Journal->Record(false, b);
  return b;
}

bool HostKeyWaiting() {
  std::uint8_t answer = 0;
  if (Journal && Journal->Replay(true, answer)) return answer != 0;
  Flush();
  const bool waiting = TheHost().KeyWaiting();
  if (Journal) Journal->Record(true, waiting ? 1 : 0);
  return waiting;
}

}  // namespace

KeyJournal* SetKeyJournal(KeyJournal* journal) {
  KeyJournal* const before = Journal;
  Journal = journal;
  return before;
}

void UnrecordKeys(int count) {
  if (Journal) Journal->Unrecord(count);
}

void Flush() {
  if (!Console.host || Silent()) return;
  Frame frame;
  frame.cells = Console.cells.data();
  frame.cursorColumn = Console.cursorColumn;
  frame.cursorRow = Console.cursorRow;
  frame.cursorShape = Console.cursorShape;
  TheHost().Present(frame);
}

bool KeyPressed() {
  if (Console.heldByte >= 0) return true;
  return HostKeyWaiting();
}

std::uint8_t ReadKey() {
  if (Console.heldByte >= 0) {
    const auto b = static_cast<std::uint8_t>(Console.heldByte);
    Console.heldByte = -1;
    return b;
  }
  return HostKeyByte();
}

void WaitForKey() {
  if (Console.heldByte >= 0) return;
  Console.heldByte = HostKeyByte();
}

bool KeyboardGone() { return !Silent() && TheHost().KeyboardGone(); }

void DiscardKeys() {
  // The endless Alt-X of a keyboard that is gone is no typed key: it stays,
  // so that the program ends (and discarding it would never end).
  while (KeyPressed() && !KeyboardGone()) ReadKey();
}

void Sound(unsigned hz) {
  if (!Silent()) TheHost().Tone(hz);
}
void NoSound() {
  if (!Silent()) TheHost().Silence();
}
void Bell() {
  if (!Silent()) TheHost().Bell();
}
bool TonesHeard() { return TheHost().TonesHeard(); }

void Delay(unsigned milliseconds) {
  if (Silent()) return;
  Flush();
  TheHost().Delay(milliseconds);
}

TimeOfDay GetTime() { return TheHost().Clock(); }

}  // namespace console
