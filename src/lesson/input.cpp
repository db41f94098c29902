#include "lesson/input.h"

#include <algorithm>
#include <cmath>

#include "lesson/history.h"
#include "lesson/msgbox.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"

InputState Input;

void ResetInputState() { Input = InputState{}; }

CharSet::CharSet(std::initializer_list<std::uint8_t> chars) {
  for (std::uint8_t c : chars) bits[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
}

CharSet& CharSet::AddRange(std::uint8_t first, std::uint8_t last) {
  for (int c = first; c <= last; ++c)
    bits[c / 8] |= static_cast<std::uint8_t>(1u << (c % 8));
  return *this;
}

bool CharSet::Empty() const {
  return std::all_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b == 0; });
}

namespace {

constexpr int kMaxTextLength = 255;
constexpr KeyCode kFirstTyped = ' ';
constexpr KeyCode kLastTyped = '~';

const std::string kBadNumber = "Недопустимое число."_cp;
const std::string kNotInteger = "Недопустимо:Integer."_cp;
const std::string kNotWord = "Недопустимо:Word."_cp;

// The characters of the number entries. The point is typed so that an entry
// such as 3.0 can be explained instead of silently losing its point.
CharSet IntegerChars() {
  return CharSet{'$', '-', '.'}.AddRange('A', 'F').AddRange('a', 'f').AddRange('0', '9');
}
CharSet WordChars() {
  return CharSet{'$', '.'}.AddRange('A', 'F').AddRange('a', 'f').AddRange('0', '9');
}
CharSet RealChars() { return CharSet{'E', 'e', '.', '+', '-'}.AddRange('0', '9'); }

int InnerWidth(const WindowDesc& w) { return std::max(1, w.x2 - w.x1 - 1); }

// Cells of a field count on from its start through the rows of the window,
// so that a field longer than the rest of its row goes on in the next one.
int CellIndex(const WindowDesc& w, int column, int row) {
  return (row - 1) * InnerWidth(w) + (column - 1);
}
void GotoCell(const WindowDesc& w, int index) {
  GotoWindowXY(index % InnerWidth(w) + 1, index / InnerWidth(w) + 1);
}

// Blanks the field in the low colour and puts the cursor on its first cell.
// The blanks may wrap and scroll the window; the field then starts maxLen
// cells before the place where they ended.
int LayOutField(WindowDesc& w, int maxLen) {
  const int before = CellIndex(w, w.cursorX, w.cursorY);
  WriteWin(std::string(static_cast<std::size_t>(maxLen), ' '), w.colours[kLow]);
  if (maxLen == 0) return before;
  const int start = std::max(0, CellIndex(w, w.cursorX, w.cursorY) - maxLen);
  GotoCell(w, start);
  return start;
}

void EndIOLine() {
  WindowDesc& io = Window(kIOWindow);
  OpenWindow(io);
  WriteWinLn("", io.colours[kNormal]);
}

std::string RangeMessage(std::string_view min, std::string_view max) {
  return "Число должно быть  от   "_cp + std::string(min) + " до "_cp + std::string(max) + ".";
}

// The text of a number entry. A retry starts again at the first cell of the
// field of the refused entry, so that the new entry overwrites it.
std::string ReadNumberText(int maxLen, const CharSet& allowed, bool retry) {
  if (retry) {
    OpenWindow(Window(kIOWindow));
    GotoWindowXY(Input.fieldColumn, Input.fieldRow);
  }
  return TrimLeft(ReadLine(maxLen, allowed));
}

bool HasPoint(std::string_view text) { return text.find('.') != std::string_view::npos; }

bool UpperB(char c) { return c == 'B' || c == 'b'; }

// A 16-bit pattern above 32767 stands for a negative Integer. Larger values
// are no pattern of 16 bits and stay as they are (the range check refuses
// them).
Real WrapToInteger(const Real& value) {
  if (value > Real::FromLong(32767) && value <= Real::FromLong(65535))
    return value - Real::FromLong(65536);
  return value;
}

// The value of an Integer entry in its decimal, hexadecimal ("$") or binary
// ("B") form, with the position of its first bad character or 0.
Real IntegerValue(const std::string& text, int& errorPosition) {
  Real value;
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && text.front() == '$') {
    ParseHex(text, value, errorPosition);
    return WrapToInteger(value);
  }
  if (negative && text.size() > 1 && text[1] == '$') {
    ParseHex(std::string_view(text).substr(1), value, errorPosition);
    return -WrapToInteger(value);
  }
  if (!text.empty() && UpperB(text.back())) {
    ParseBinary(std::string_view(text).substr(negative ? 1 : 0), value, errorPosition);
    value = WrapToInteger(value);
    return negative ? -value : value;
  }
  ParseReal(text, value, errorPosition);
  return value;
}

// The value of a Word entry: the same forms, without sign or wrap-around.
Real WordValue(const std::string& text, int& errorPosition) {
  Real value;
  if (!text.empty() && text.front() == '$')
    ParseHex(text, value, errorPosition);
  else if (!text.empty() && UpperB(text.back()))
    ParseBinary(text, value, errorPosition);
  else
    ParseReal(text, value, errorPosition);
  return value;
}

// Reads whole-number entries until one is in range; reports each refusal.
// Gives the accepted value, or 0 after a hot key.
long ReadWholeNumber(int maxLen, long min, long max, const CharSet& allowed,
                     Real (*valueOf)(const std::string&, int&), const std::string& pointMessage,
                     const std::string& rangeMessage) {
  Input.refuseEmpty = true;
  const Real low = Real::FromLong(min), high = Real::FromLong(max);
  Real value;
  for (bool retry = false;; retry = true) {
    const std::string text = ReadNumberText(maxLen, allowed, retry);
    if (Keys.HotKeyHit) break;
    int errorPosition = 0;
    value = valueOf(text, errorPosition);
    if (errorPosition == 0 && !HasPoint(text) && !text.empty() && low <= value && value <= high)
      break;
    if (errorPosition != 0)
      ShowError(kBadNumber);
    else if (HasPoint(text))
      ShowError(pointMessage);
    else
      ShowError(rangeMessage);
  }
  Input.refuseEmpty = false;
  EndIOLine();
  if (Keys.HotKeyHit) return 0;
  // Only an entry with a negative exponent carries a fraction; halves go
  // away from zero.
  return std::lround(value.ToDouble());
}

// The bounds of a Real entry as the range message shows them: whole numbers
// in fixed notation, or in floating notation when fixed notation would not
// fit in the error box.
std::string RealRangeMessage(const Real& min, const Real& max) {
  const std::string fixed = RangeMessage(RealToFixed(min, 0, 0), RealToFixed(max, 0, 0));
  if (static_cast<int>(fixed.size()) <= kMaxBoxLine) return fixed;
  return RangeMessage(TrimLeft(RealToFloat(min)), TrimLeft(RealToFloat(max)));
}

bool NoDigitsEntry(std::string_view text) {
  return text.empty() || text == "." || text == "-" || text == "-.";
}

}  // namespace

std::string EditLine(const CharSet& given, int maxLen) {
  maxLen = std::clamp(maxLen, 0, kMaxTextLength);
  CharSet allowed = given;
  if (allowed.Empty()) allowed = CharSet{}.AddRange(kFirstTyped, kLastTyped);
  const bool upperCase = allowed == CharSet{}.AddRange('A', 'Z');
  const std::uint16_t typingShape = Screen.startupCursorShape;

  std::string text;
  SetCursorShape(typingShape);
  WindowDesc* field = Windows.current;
  int start = 0;
  if (field) start = LayOutField(*field, maxLen);
  const std::uint8_t low = field ? field->colours[kLow] : Windows.lowColour;

  KeyCode pending = Input.pendingKey;
  Input.pendingKey = 0;
  for (;;) {
    KeyCode key = pending != 0 ? pending : GetKey();
    pending = 0;
    if (Keys.HotKeyHit || key == kKeyEnter) break;
    // Help or questions served inside the key reader may have covered the
    // field; typing goes on in it.
    if (field && Windows.current != field) OpenWindow(*field);
    SetCursorShape(typingShape);
    if (upperCase && key >= 'a' && key <= 'z') key = static_cast<KeyCode>(key - 'a' + 'A');

    if (key >= kFirstTyped && key <= kLastTyped) {
      if (!allowed.Has(key) || static_cast<int>(text.size()) >= maxLen) continue;
      if (field) GotoCell(*field, start + static_cast<int>(text.size()));
      text += static_cast<char>(key);
      WriteWin(std::string(1, static_cast<char>(key)), low);
    } else if (key == kKeyBackspace && !text.empty()) {
      text.pop_back();
      if (!field) continue;
      GotoCell(*field, start + static_cast<int>(text.size()));
      WriteWin(" ", low);
      GotoCell(*field, start + static_cast<int>(text.size()));
    }
  }

  // Noted last, after any line edited inside help, so that a reader that
  // asks again finds this field.
  if (field) {
    Input.fieldColumn = start % InnerWidth(*field) + 1;
    Input.fieldRow = start / InnerWidth(*field) + 1;
  }
  SetCursorShape(kHiddenCursorShape);
  return text;
}

std::string ReadLine(int maxLen, const CharSet& allowed) {
  ShowKeyBar(kValueInputBar);
  OpenWindow(Window(kIOWindow));
  std::string entry;
  do entry = EditLine(allowed, maxLen);
  while (entry.empty() && Input.refuseEmpty && !Keys.HotKeyHit);
  if (!Input.refuseEmpty) EndIOLine();
  ShowKeyBar(kStandardLessonBar);
  if (!Keys.HotKeyHit) NoteHistory("Ввод: "_cp + entry);
  return entry;
}

std::uint8_t ReadChar(const CharSet& allowed) {
  Input.refuseEmpty = true;
  const std::string entry = ReadLine(1, allowed);
  EndIOLine();
  Input.refuseEmpty = false;
  return entry.empty() ? 0 : static_cast<std::uint8_t>(entry.front());
}

std::int16_t ReadInteger(int maxLen, std::int16_t min, std::int16_t max) {
  return static_cast<std::int16_t>(ReadWholeNumber(maxLen, min, max, IntegerChars(),
                                                   IntegerValue, kNotInteger,
                                                   RangeMessage(IntToStr(min, 0), IntToStr(max, 0))));
}

std::uint16_t ReadWord(int maxLen, std::uint16_t min, std::uint16_t max) {
  return static_cast<std::uint16_t>(ReadWholeNumber(maxLen, min, max, WordChars(), WordValue,
                                                    kNotWord,
                                                    RangeMessage(WordToStr(min, 0), WordToStr(max, 0))));
}

Real ReadReal(int maxLen, const Real& min, const Real& max) {
  Input.refuseEmpty = true;
  Real value;
  for (bool retry = false;; retry = true) {
    const std::string text = ReadNumberText(maxLen, RealChars(), retry);
    if (Keys.HotKeyHit) break;
    int errorPosition = 0;
    ParseReal(text, value, errorPosition);
    if (errorPosition == 0 && !NoDigitsEntry(text) && min <= value && value <= max) break;
    ShowError(errorPosition != 0 ? kBadNumber : RealRangeMessage(min, max));
  }
  Input.refuseEmpty = false;
  EndIOLine();
  return Keys.HotKeyHit ? Real{} : value;
}
