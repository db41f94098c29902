#include "lesson/predict.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "lesson/history.h"
#include "lesson/input.h"
#include "lesson/msgbox.h"
#include "lesson/vartable.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/real48.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"

namespace {

constexpr int kAltKeyBytes = 2;  // 0 and the scan code

bool IsReadln(std::string_view text) { return StatementOf(text).rfind("Readln", 0) == 0; }

// The I/O window's cells and cursor, put back after the guess was typed
// there: the guess is no output of the example.
struct SavedIO {
  std::vector<std::uint8_t> cells;
  std::uint8_t cursorX = 1, cursorY = 1;
  bool held = false;

  static SavedIO Take() {
    SavedIO s;
    const WindowDesc& io = Window(kIOWindow);
    if (io.x1 == 0) return s;
    s.held = true;
    s.cursorX = io.cursorX;
    s.cursorY = io.cursorY;
    for (int row = io.y1; row <= io.y2; ++row) {
      const int at = CellOffset(io.x1, row);
      s.cells.insert(s.cells.end(), console::Cells() + at,
                     console::Cells() + at + 2 * (io.x2 - io.x1 + 1));
    }
    return s;
  }
  void Restore() const {
    if (!held) return;
    WindowDesc& io = Window(kIOWindow);
    const int width = 2 * (io.x2 - io.x1 + 1);
    std::size_t from = 0;
    for (int row = io.y1; row <= io.y2 && from + width <= cells.size(); ++row, from += width)
      std::memcpy(console::Cells() + CellOffset(io.x1, row), cells.data() + from,
                  static_cast<std::size_t>(width));
    io.cursorX = cursorX;
    io.cursorY = cursorY;
    if (Windows.current == &io) GotoWindowXY(cursorX, cursorY);
  }
};

// TRUE or FALSE for a condition: T or F, Esc gives up.
bool GuessCondition(const std::string& condition, std::string& guess) {
  ShowPrompt("Прогноз:  "_cp + condition + "  -  T (TRUE) или F (FALSE)?\\"_cp +
             "ESC - без прогноза"_cp);
  KeyCode key = 0;
  do key = GetKey();
  while (!Keys.HotKeyHit && key != kKeyEsc && key != 'T' && key != 't' && key != 'F' &&
         key != 'f');
  ClosePrompt();
  if (Keys.HotKeyHit || key == kKeyEsc) return false;
  guess = key == 'T' || key == 't' ? "TRUE" : "FALSE";
  return true;
}

// The new value of a row, read as a Readln of its type reads it, and shown
// as the row would show it. False for a type without a reader.
bool GuessRow(int row, std::string& guess) {
  const VarSlot slot = VarTable.slots[static_cast<std::size_t>(row - 1)];
  const VarType type = slot.type;
  if (type != kVarInteger && type != kVarWord && type != kVarByte && type != kVarChar &&
      type != kVarReal && type != kVarString)
    return false;
  if (Window(kIOWindow).x1 == 0) return false;
  // The guess is typed in the I/O window below its label, and the window
  // is put back afterwards.
  const SavedIO io = SavedIO::Take();
  WindowDesc& ioWindow = Window(kIOWindow);
  OpenWindow(ioWindow);
  WriteWinLn("Прогноз: "_cp + slot.name + " =", ioWindow.colours[kHigh]);
  std::array<std::uint8_t, 256> value{};
  switch (type) {
    case kVarInteger: {
      const std::int16_t v = ReadInteger(18, -32768, 32767);
      std::memcpy(value.data(), &v, sizeof v);
      break;
    }
    case kVarWord: {
      const std::uint16_t v = ReadWord(17, 0, 65535);
      std::memcpy(value.data(), &v, sizeof v);
      break;
    }
    case kVarByte: value[0] = static_cast<std::uint8_t>(ReadWord(17, 0, 255)); break;
    case kVarChar: value[0] = ReadChar(CharSet{}); break;
    case kVarReal: {
      const Real v = ReadReal(40, -Real::Max(), Real::Max());
      std::memcpy(value.data(), v.bytes.data(), v.bytes.size());
      break;
    }
    default: {
      const std::string text = Truncate(ReadLine(slot.maxLength, CharSet{}), slot.maxLength);
      value[0] = static_cast<std::uint8_t>(text.size());
      std::memcpy(value.data() + 1, text.data(), text.size());
      break;
    }
  }
  io.Restore();
  if (Keys.HotKeyHit) return false;
  VarSlot guessed = slot;
  guessed.address = value.data();
  guess = TrimRight(TrimLeft(SlotValueText(guessed)));
  return true;
}

bool AskGuess(std::string_view text, int step) {
  if (IsReadln(text)) return false;
  const LessonHistoryFacts* facts = CurrentHistoryFacts();
  HistoryState& h = History;
  std::string condition;
  bool value = false;
  std::string guess;
  if (facts && facts->condition && facts->condition(step, condition, value)) {
    if (!GuessCondition(condition, guess)) return false;
    h.guessIsCondition = true;
    h.guessRow = 0;
  } else {
    int row = facts && facts->predictedRow ? facts->predictedRow(step) : -1;
    if (row < 0) row = RowAssignedBy(text);
    if (row < 1 || row > CountVars()) {
      Beep();
      return false;
    }
    if (!GuessRow(row, guess)) {
      if (!Keys.HotKeyHit) Beep();
      return false;
    }
    h.guessIsCondition = false;
    h.guessRow = row;
  }
  h.guessRowText = guess;
  h.guessPending = true;
  return true;
}

}  // namespace

bool PredictStep(std::string_view text, int step, unsigned char runKey) {
  if (IsReadln(text)) {
    console::UnrecordKeys(kAltKeyBytes);
    Beep();
    return false;
  }
  console::UnrecordKeys(kAltKeyBytes);
  console::KeyJournal* const journal = console::SetKeyJournal(nullptr);
  const bool serving = Keys.serving;
  Keys.serving = true;
  const bool taken = AskGuess(text, step);
  Keys.serving = serving;
  console::SetKeyJournal(journal);
  if (taken) console::RerecordKeys(0, runKey);
  return taken;
}

bool PredictMenuStatement() {
  const int item = SelectedItem;
  if (item < 1 || item > LessonMenu.count || !LessonMenu.Item(item).action) {
    console::UnrecordKeys(kAltKeyBytes);
    Beep();
    return false;
  }
  return PredictStep(LessonMenu.Item(item).text, item, kKeyEnter);
}
