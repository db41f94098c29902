#include "screen/textutil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "console/console.h"
#include "runtime/cp866.h"
#include "runtime/programend.h"
#include "runtime/random.h"
#include "runtime/regularfile.h"

namespace {

constexpr std::size_t kMaxText = 255;  // longest text the program holds
constexpr int kMaxSpaces = 80;

// Right-aligns a number's digits in width characters; never cuts them.
std::string RightAligned(std::string digits, int width) {
  const int pad = std::min(width, static_cast<int>(kMaxText)) - static_cast<int>(digits.size());
  if (pad > 0) digits.insert(0, static_cast<std::size_t>(pad), ' ');
  return digits;
}

// Digits of a 16-bit value in base 16 or 2: the place value starts at
// 65536 div base and is divided by the base after each digit.
std::string Digits(std::uint16_t value, unsigned base) {
  std::string out;
  unsigned rest = value;
  for (unsigned place = 65536 / base; place > 0; place /= base) {
    const unsigned digit = rest / place;
    out += "0123456789ABCDEF"[digit];
    rest -= digit * place;
  }
  return out;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The place value of the first digit: 2 ^ (bitsPerDigit * exponent), the
// exact power (a Real holds every power of two in its range). Computing it
// as e^(ln base * exponent) would miss by a few units of the last place, so
// that $7FFF would read as slightly more than 32767. False when the power
// exceeds the largest Real.
bool PlaceValue(int bitsPerDigit, int exponent, Real& place) {
  RealStatus status = RealStatus::kOk;
  place = Real::FromLongDouble(std::ldexp(1.0L, bitsPerDigit * exponent), &status);
  return status == RealStatus::kOk;
}

// value += digit * place; false when the sum exceeds the largest Real.
bool AddDigit(Real& value, int digit, const Real& place) {
  Real term;
  return Mul(Real::FromLong(digit), place, term) == RealStatus::kOk &&
         Add(value, term, value) == RealStatus::kOk;
}

}  // namespace

std::uint16_t MaxWord(std::uint16_t a, std::uint16_t b) { return a > b ? a : b; }

bool FileExists(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  // Only a regular file is a file; a FIFO is refused without waiting for a
  // writer, a directory opens for reading on this system but is no file.
  const int fd = OpenRegularFile(std::string(name).c_str(), O_RDONLY);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Spaces(int n) {
  return std::string(static_cast<std::size_t>(std::clamp(n, 0, kMaxSpaces)), ' ');
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), UpperAscii);
  return out;
}

std::string Truncate(std::string_view text, int n) {
  return std::string(text.substr(0, static_cast<std::size_t>(std::max(n, 0))));
}

std::string PadRight(std::string_view text, int n) {
  std::string out = Truncate(text, n);
  out.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
  return out;
}

std::string Center(std::string_view text, int width) {
  const int length = static_cast<int>(text.size());
  std::string out(static_cast<std::size_t>(std::max((width - length) / 2, 0)), ' ');
  out += text;
  if (static_cast<int>(out.size()) < width) out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

void Beep() {
  console::Sound(220);
  console::Delay(100);
  console::NoSound();
  // Where the tones are not heard, the terminal bell is heard instead.
  if (!console::TonesHeard()) console::Bell();
}

std::string IntToStr(std::int16_t value, int width) {
  return RightAligned(std::to_string(value), width);
}

std::string WordToStr(std::uint16_t value, int width) {
  return RightAligned(std::to_string(value), width);
}

std::string LongToStr(std::int32_t value, int width) {
  return RightAligned(std::to_string(value), width);
}

std::string RealToStr(const Real& value, int width, int decimals) {
  return RealToFixed(value, width, decimals);
}

std::string BoolToStr(std::uint8_t b) { return b == 1 ? "TRUE " : "FALSE"; }

std::string HexWord(std::uint16_t value) { return Digits(value, 16); }

std::string HexByte(std::uint16_t value) { return HexWord(value).substr(2); }

std::string BinWord(std::uint16_t value) {
  const std::string bits = Digits(value, 2);
  return bits.substr(0, 8) + ' ' + bits.substr(8);
}

void FillGarbage(void* area, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(area);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(Random(256));
}

int RandomInRange(int a, int b) {
  if (b <= a) return a;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
  return static_cast<int>(a + static_cast<std::int64_t>(Random(span)));
}

Real RandomReal(const Real& a, const Real& b) {
  return a + Real::FromDouble(RandomFraction()) * (b - a);
}

std::string IOErrorText(int code) {
  switch (code) {
    case 2: return "Файл не найден."_cp;
    case 3: return "Путь не найден."_cp;
    case 4: return "Много открыт. файлов"_cp;
    case 5: return "Доступ отвергнут.  "_cp;
    case 6: return "Непр. обр-ка файла. "_cp;
    case 12: return "Неверный доступ к файлу. "_cp;
    case 15: return "Неверный номер диска."_cp;
    case 100: return "Диск: ош. чтения"_cp;
    case 101: return "Диск: ош. записи."_cp;
    case 102: return "Файл не определён."_cp;
    case 103: return "Файл не открыт"_cp;
    case 104: return "Файл не открыт для ввода"_cp;
    case 105: return "Файл не открыт для вывода"_cp;
    case 106: return "Неверный формат чисел. "_cp;
    default: return "Неизв. ошибка."_cp;
  }
}

// A number text beyond the largest Real is refused at its last character,
// as the runtime's reading of decimal text does.
void ParseBinary(std::string_view text, Real& value, int& errorPosition) {
  value = Real{};
  errorPosition = 0;
  if (text.empty()) return;
  const int length = static_cast<int>(text.size());
  if (UpperAscii(text.back()) != 'B') errorPosition = length;
  Real place;
  const bool placeFits = PlaceValue(1, length - 2, place);
  const Real two = Real::FromLong(2);
  for (int i = 0; i < length - 1; ++i) {
    const char c = text[static_cast<std::size_t>(i)];
    if (c != '0' && c != '1') {
      errorPosition = i + 1;
      return;
    }
    if (c == '1' && (!placeFits || !AddDigit(value, 1, place))) {
      value = Real{};
      errorPosition = length;
      return;
    }
    place = place / two;
  }
}

void ParseHex(std::string_view text, Real& value, int& errorPosition) {
  value = Real{};
  errorPosition = 0;
  if (text.empty()) return;
  if (text.front() != '$') {
    errorPosition = 1;
    return;
  }
  const std::string upper = UpperCase(text);
  const int length = static_cast<int>(upper.size());
  Real place;
  const bool placeFits = PlaceValue(4, length - 2, place);
  const Real sixteen = Real::FromLong(16);
  for (int i = 1; i < length; ++i) {
    const char c = upper[static_cast<std::size_t>(i)];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      errorPosition = i + 1;
      return;
    }
    if (digit != 0 && (!placeFits || !AddDigit(value, digit, place))) {
      value = Real{};
      errorPosition = length;
      return;
    }
    place = place / sixteen;
  }
}

void InitTextUtilities() {
  const console::TimeOfDay now = console::GetTime();
  RandomizeFromClock(now.hour, now.minute, now.second, now.hundredths);
  ProgramEnd.fatalMessage.clear();
  InstallExitStep([] {
    if (ProgramEnd.fatalMessage.empty() || !ProgramEnd.standardOutput) return;
    // The standard output of this system reads UTF-8.
    *ProgramEnd.standardOutput << cp866::ToUtf8(ProgramEnd.fatalMessage) << '\n';
    ProgramEnd.standardOutput->flush();
  });
}
