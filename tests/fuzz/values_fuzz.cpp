// Fuzz target: the value parsers (Real, hex and binary texts) and the value
// readers of the I/O window that use them, over any text.
//
// Checked besides the sanitizers: a text that the C library reads whole as
// a decimal number gives the nearest Real (within one unit of its last
// place); hex and binary texts give their exact value, or the position of
// their first bad character (or their length, for digits too large for a
// Real); the Integer, Word and Real readers, given the
// text, Enter and then Esc and F10, end with a value in their bounds or
// with the hot key, and read no key past the F10.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/headless.h"
#include "lesson/input.h"
#include "lesson/msgbox.h"
#include "runtime/real48.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "support/clean_start.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading blanks, a sign, digits with at most one point, an exponent with
// digits: the texts both the runtime and strtod read the same way.
bool PlainDecimal(const std::string& t) {
  std::size_t i = t.find_first_not_of(' ');
  if (i == std::string::npos) return false;
  if (t[i] == '+' || t[i] == '-') ++i;
  bool digits = false;
  for (; i < t.size() && IsDigit(t[i]); ++i) digits = true;
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && IsDigit(t[i]); ++i) digits = true;
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool exponentDigits = false;
    for (; i < t.size() && IsDigit(t[i]); ++i) exponentDigits = true;
    if (!exponentDigits) return false;
  }
  return i == t.size();
}

void CheckReal(const std::string& text) {
  Real r;
  int error = -1;
  const bool ok = ParseReal(text, r, error);
  Require(ok == (error == 0));
  Require(error >= 0 && error <= static_cast<int>(text.size()));
  if (!ok || !PlainDecimal(text)) return;
  const double d = std::strtod(text.c_str(), nullptr);
  const double magnitude = std::fabs(d);
  if (magnitude < 1e-38 || magnitude > 1.7e38) return;  // the edges of the range
  Require(std::fabs(r.ToDouble() - d) <= std::ldexp(magnitude, -39));
}

int DigitValue(char c, int base) {
  const int v = IsDigit(c)                ? c - '0'
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                         : 99;
  return v < base ? v : -1;
}

void CheckHex(const std::string& text) {
  Real r;
  int error = -1;
  ParseHex(text, r, error);
  if (text.empty()) return Require(error == 0 && r.ToDouble() == 0);
  const int length = static_cast<int>(text.size());
  int expected = text[0] == '$' ? 0 : 1;
  // The digits' value, each at its place as the length of the whole text
  // gives it (so that it is the exact value when every digit is good).
  long double exact = 0;
  for (int i = 1; expected == 0 && i < length; ++i) {
    const int v = DigitValue(text[static_cast<std::size_t>(i)], 16);
    if (v < 0)
      expected = i + 1;
    else
      exact += std::ldexp(static_cast<long double>(v), 4 * (length - 1 - i));
  }
  // Digits worth more than the largest Real (or a first place above it)
  // are refused as too large, at the text's length, before a bad character
  // after them is reached.
  const bool tooLarge = exact > 1.7e38L || (length - 2) * 4 >= 127;
  if (expected == 1) return Require(error == 1);
  if (expected != 0) return Require(error == expected || (tooLarge && error == length));
  if (tooLarge) return Require(error == length || (error == 0 && exact <= 1.8e38L));
  Require(error == 0);
  Require(std::fabs(static_cast<long double>(r.ToDouble()) - exact) <= std::ldexp(exact, -39));
}

void CheckBinary(const std::string& text) {
  Real r;
  int error = -1;
  ParseBinary(text, r, error);
  if (text.empty()) return Require(error == 0);
  const int length = static_cast<int>(text.size());
  int expected = 0;
  long double exact = 0;  // as in CheckHex: each digit at its final place
  for (int i = 0; i + 1 < length && expected == 0; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c != '0' && c != '1')
      expected = i + 1;
    else if (c == '1')
      exact += std::ldexp(1.0L, length - 2 - i);
  }
  const bool tooLarge = exact > 1.7e38L || length - 2 >= 127;
  if (expected != 0) return Require(error == expected || (tooLarge && error == length));
  if (text.back() != 'B' && text.back() != 'b') return Require(error == length);
  if (tooLarge) return Require(error == length || (error == 0 && exact <= 1.8e38L));
  Require(error == 0);
  Require(std::fabs(static_cast<long double>(r.ToDouble()) - exact) <= std::ldexp(exact, -39));
}

// One reader of the I/O window given the text as keys, then Enter; an
// error box is closed with Esc and the field left with F10.
void CheckReader(int reader, int maxLen, const std::string& text) {
  console::HeadlessHost host;
  StartCleanWithWindows(host);
  SetHotKeys(0);
  WindowDesc& io = Window(kIOWindow);
  io.x1 = 59, io.y1 = 1, io.x2 = 80, io.y2 = 18;
  OpenWindow(io);
  for (unsigned char c : text) host.AddChar(c);
  host.AddChar(kKeyEnter);
  host.AddChar(kKeyEsc);
  host.AddExtended(kKeyF10 - 112);
  try {
    switch (reader) {
      case 0: {
        const std::int16_t v = ReadInteger(maxLen, -100, 1000);
        Require(Keys.HotKeyHit ? v == 0 : (v >= -100 && v <= 1000));
        break;
      }
      case 1: {
        const std::uint16_t v = ReadWord(maxLen, 5, 65535);
        Require(Keys.HotKeyHit ? v == 0 : v >= 5);
        break;
      }
      default: {
        const Real v = ReadReal(maxLen, Real::FromLong(-1000), Real::FromDouble(1e30));
        Require(Keys.HotKeyHit || (v >= Real::FromLong(-1000) && v <= Real::FromDouble(1e30)));
        break;
      }
    }
  } catch (const console::ScriptExhausted&) {
    std::abort();  // the reader went on past the F10
  }
  console::Stop();
  ResetMsgBoxState();
  ResetWindowState();
  ResetInputState();
  ResetKeyState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int reader = in.ConsumeIntegralInRange(0, 2);
  const int maxLen = in.ConsumeIntegralInRange(1, 40);
  const std::string text = in.ConsumeRemainingBytesAsString();
  CheckReal(text);
  CheckHex(text);
  CheckBinary(text);
  CheckReader(reader, maxLen, text);
  return 0;
}
