#include "console/terminal_decoder.h"

#include <algorithm>

#include "runtime/cp866.h"

namespace console {

namespace {

constexpr char kEsc = 0x1B;
// Longer unfinished sequences are garbage, not keys.
constexpr std::size_t kMaxSequence = 32;

// Modifier bits of the xterm parameter (parameter - 1).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4, kMeta = 8;

// Function and cursor keys with the modifiers of the xterm parameter.
Key FunctionKey(int n, int mods) {  // n = 1..12
  return console::FunctionKey(n, (mods & (kAlt | kMeta)) != 0, (mods & kCtrl) != 0,
                              (mods & kShift) != 0);
}
Key CursorKey(std::uint8_t scan, int mods) {
  return console::CursorKey(scan, (mods & kCtrl) != 0);
}

// The key of a letter, digit or punctuation pressed with Alt. The digits
// give F1..F10, since several terminals keep F1 and F10 for themselves.
std::optional<Key> AltKey(char c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint8_t kFirst[] = {16, 30, 44};
  const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (int r = 0; r < 3; ++r) {
    const std::size_t at = kRows[r].find(lower);
    if (at != std::string_view::npos) return Key::Scan(static_cast<std::uint8_t>(kFirst[r] + at));
  }
  if (c >= '1' && c <= '9') return Key::Scan(static_cast<std::uint8_t>(kF1 + c - '1'));
  if (c == '0') return Key::Scan(kF1 + 9);
  // The Alt codes of the enhanced keyboard's punctuation keys.
  static constexpr struct { char plain, shifted; std::uint8_t scan; } kPunct[] = {
      {'[', '{', 26},  {']', '}', 27},  {';', ':', 39},  {'\'', '"', 40},
      {'`', '~', 41},  {'\\', '|', 43}, {',', '<', 51},  {'.', '>', 52},
      {'/', '?', 53},  {'-', '_', 130}, {'=', '+', 131},
  };
  for (const auto& p : kPunct)
    if (c == p.plain || c == p.shifted) return Key::Scan(p.scan);
  return std::nullopt;
}

// Alt with a Cyrillic layout: the key at the same place of the ЙЦУКЕН
// layout on the Latin one.
std::optional<Key> AltCyrillicKey(char32_t cp) {
  static constexpr std::u32string_view kCyrillic = U"йцукенгшщзхъфывапролджэячсмитьбюё";
  static constexpr std::string_view kLatin = "qwertyuiop[]asdfghjkl;'zxcvbnm,.`";
  if (cp >= 0x0410 && cp <= 0x042F) cp += 0x20;  // upper case
  if (cp == 0x0401) cp = 0x0451;                 // Ё
  const std::size_t at = kCyrillic.find(cp);
  if (at == std::u32string_view::npos) return std::nullopt;
  return AltKey(kLatin[at]);
}

// A byte with the eighth bit set by a terminal in meta mode.
std::optional<Key> MetaKey(unsigned char b) {
  const char c = static_cast<char>(b & 0x7F);
  const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             (c >= '0' && c <= '9');
  return letterOrDigit ? AltKey(c) : std::nullopt;
}

enum class Utf8 { kValid, kIncomplete, kInvalid };
struct Utf8Char {
  Utf8 status;
  std::size_t length;
  char32_t cp;
};

// A strictly valid UTF-8 character at s[i] (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
Utf8Char Utf8At(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {Utf8::kValid, 1, b0};
  std::size_t more;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {Utf8::kInvalid, 1, 0};
  }
  for (std::size_t k = 1; k <= more; ++k) {
    if (i + k >= s.size()) return {Utf8::kIncomplete, 0, 0};
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (k == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) return {Utf8::kInvalid, 1, 0};
    cp = (cp << 6) | (b & 0x3F);
  }
  return {Utf8::kValid, more + 1, cp};
}

// The numbers of a CSI parameter string; sub-parameters after ':' are
// ignored. An empty parameter counts as 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out{0};
  bool sub = false;
  for (char c : params) {
    if (c == ';') {
      out.push_back(0);
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub) {
      if (out.back() < 100000) out.back() = out.back() * 10 + (c - '0');
    }
  }
  return out;
}

// The modifier bits of an xterm modifier parameter (1 + bits).
int Modifiers(int parameter) { return parameter > 1 ? parameter - 1 : 0; }

}  // namespace

void TerminalDecoder::Feed(const char* bytes, std::size_t n, std::uint64_t now_ms) {
  // The decoded bytes at the front go before the buffer grows, so that it
  // holds no more than what is still pending plus one read.
  bytes_.erase(0, head_);
  times_.erase(times_.begin(), times_.begin() + static_cast<std::ptrdiff_t>(head_));
  head_ = 0;
  bytes_.append(bytes, n);
  times_.insert(times_.end(), n, now_ms);
  Decode(now_ms);
}

bool TerminalDecoder::Next(Key& out, std::uint64_t now_ms) {
  Decode(now_ms);
  if (keys_.empty()) return false;
  out = keys_.front();
  keys_.pop_front();
  return true;
}

bool TerminalDecoder::Peek(Key& out, std::uint64_t now_ms) {
  Decode(now_ms);
  if (keys_.empty()) return false;
  out = keys_.front();
  return true;
}

bool TerminalDecoder::HasKey(std::uint64_t now_ms) {
  Decode(now_ms);
  return !keys_.empty();
}

std::optional<std::uint64_t> TerminalDecoder::Deadline() const {
  if (head_ == bytes_.size()) return std::nullopt;
  return times_[head_] + kEscTimeoutMs;
}

void TerminalDecoder::AddSequence(std::string_view sequence, Key key) {
  if (sequence.size() < 3 || sequence[0] != kEsc) return;
  for (auto& entry : sequences_) {
    if (entry.first == sequence) {
      entry.second = key;
      return;
    }
  }
  sequences_.emplace_back(std::string(sequence), key);
}

std::optional<int> TerminalDecoder::TakeModeReport(int mode) {
  const auto it = modeReports_.find(mode);
  if (it == modeReports_.end()) return std::nullopt;
  const int value = it->second;
  modeReports_.erase(it);
  return value;
}

void TerminalDecoder::Push(std::optional<Key> key) {
  if (key) keys_.push_back(*key);
}

// Decodes from head_ on. The decoded bytes are not erased key by key (that
// would move the whole rest of a large paste for every key): head_ moves
// past them, and the front is dropped once everything is decoded or at the
// next Feed.
void TerminalDecoder::Decode(std::uint64_t now) {
  while (head_ < bytes_.size()) {
    const std::size_t pending = bytes_.size() - head_;
    // The bytes that arrived soon enough after the first to belong to it
    // (no key is longer than kMaxSequence).
    const std::uint64_t limit = times_[head_] + kEscTimeoutMs;
    const std::size_t most = std::min(pending, kMaxSequence);
    std::size_t window = 1;
    while (window < most && times_[head_ + window] < limit) ++window;
    const bool closed = window < pending || now >= limit;
    const std::size_t used = Parse(std::string_view(bytes_).substr(head_, window), closed);
    if (used == 0) return;  // incomplete: wait for more bytes or the deadline
    head_ += used;
  }
  bytes_.clear();
  times_.clear();
  head_ = 0;
}

// Decodes one key (or one dropped sequence) at the start of s; returns the
// bytes it took, 0 when more bytes may still complete it. When closed, no
// more bytes will join: whatever is there is taken as it stands.
std::size_t TerminalDecoder::Parse(std::string_view s, bool closed) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 == static_cast<unsigned char>(kEsc)) {
    // The terminal's own sequences first; the longest match wins.
    const std::pair<std::string, Key>* best = nullptr;
    bool longerPossible = false;
    for (const auto& entry : sequences_) {
      const std::string& seq = entry.first;
      if (s.substr(0, seq.size()) == seq) {
        if (!best || seq.size() > best->first.size()) best = &entry;
      } else if (!closed && seq.size() > s.size() && seq.compare(0, s.size(), s) == 0) {
        longerPossible = true;
      }
    }
    if (longerPossible) return 0;
    if (best) {
      keys_.push_back(best->second);
      return best->first.size();
    }
    return ParseEscape(s, closed);
  }
  if (b0 >= 0x80) return ParseHigh(s, closed);
  switch (b0) {
    case 0:
      return 1;  // Ctrl-@: no key of its own
    case 8:
    case 127:
      keys_.push_back(Key::Char(8));
      return 1;
    case 10:
    case 13:
      keys_.push_back(Key::Char(13));
      return 1;
    default:
      keys_.push_back(Key::Char(b0));
      return 1;
  }
}

std::size_t TerminalDecoder::ParseEscape(std::string_view s, bool closed) {
  if (s.size() == 1) {
    if (!closed) return 0;
    keys_.push_back(Key::Char(27));
    return 1;
  }
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 == static_cast<unsigned char>(kEsc)) {  // the first ESC stands alone
    keys_.push_back(Key::Char(27));
    return 1;
  }
  if (b1 == '[') return ParseCsi(s, closed);
  if (b1 == 'O') return ParseSs3(s, closed);
  if (b1 >= 0x80) {  // Alt with a character of another layout
    const Utf8Char u = Utf8At(s, 1);
    if (u.status == Utf8::kIncomplete) return closed ? s.size() : 0;
    if (u.status == Utf8::kInvalid) return 2;
    Push(AltCyrillicKey(u.cp));
    return 1 + u.length;
  }
  if (b1 > 0x20 && b1 < 0x7F) Push(AltKey(static_cast<char>(b1)));
  return 2;
}

std::size_t TerminalDecoder::ParseCsi(std::string_view s, bool closed) {
  const std::size_t n = s.size();
  if (n == 2) {
    if (!closed) return 0;
    Push(AltKey('['));  // ESC [ with nothing after it: Alt-[
    return 2;
  }
  if (s[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (n == 3) return closed ? 3 : 0;
    const char c = s[3];
    if (c >= 'A' && c <= 'E') keys_.push_back(FunctionKey(c - 'A' + 1, 0));
    return (c >= 0x20 && c < 0x7F) ? 4 : 3;
  }
  std::size_t i = 2;
  while (i < n && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::size_t paramsEnd = i;
  while (i < n && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i == n) return (!closed && n < kMaxSequence) ? 0 : n;
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return i;  // broken off: drop what came
  InterpretCsi(s.substr(2, paramsEnd - 2), s.substr(paramsEnd, i - paramsEnd), final);
  return i + 1;
}

void TerminalDecoder::InterpretCsi(std::string_view params, std::string_view intermediates,
                                   char final) {
  if (!params.empty() && params[0] >= '<' && params[0] <= '?') {
    // A report of the terminal: only the private mode report is wanted.
    if (params[0] == '?' && intermediates == "$" && final == 'y') {
      const std::vector<int> v = Numbers(params.substr(1));
      if (v.size() == 2) modeReports_[v[0]] = v[1];
    }
    return;
  }
  if (!intermediates.empty()) return;
  const std::vector<int> v = Numbers(params);
  int mods = v.size() >= 2 ? Modifiers(v[1]) : 0;
  switch (final) {
    case '~': {
      static constexpr std::uint8_t kTilde[] = {
          0,     kHome, kIns, kDel, kEnd, kPgUp, kPgDn, kHome, kEnd};  // 0..8
      const int p = v[0];
      if (p >= 1 && p <= 8) keys_.push_back(CursorKey(kTilde[p], mods));
      else if (p >= 11 && p <= 15) keys_.push_back(FunctionKey(p - 10, mods));
      else if (p >= 17 && p <= 21) keys_.push_back(FunctionKey(p - 11, mods));
      else if (p == 23 || p == 24) keys_.push_back(FunctionKey(p - 12, mods));
      else {
        // F13..F20 of the Linux console and rxvt: Shift-F3..Shift-F10.
        static constexpr int kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
        for (int k = 0; k < 8; ++k)
          if (p == kShifted[k]) keys_.push_back(FunctionKey(3 + k, kShift));
      }
      return;
    }
    case 'A': case 'B': case 'C': case 'D': case 'H': case 'F': {
      if (v.size() == 1 && v[0] > 1) mods = Modifiers(v[0]);  // old form: CSI 5 D
      static constexpr std::string_view kFinals = "ABCDHF";
      static constexpr std::uint8_t kScans[] = {kUp, kDown, kRight, kLeft, kHome, kEnd};
      keys_.push_back(CursorKey(kScans[kFinals.find(final)], mods));
      return;
    }
    case 'P': case 'Q': case 'R': case 'S':
      keys_.push_back(FunctionKey(final - 'P' + 1, mods));
      return;
    case 'Z':
      keys_.push_back(Key::Scan(kShiftTab));
      return;
    case 'a': case 'b': case 'c': case 'd': {  // rxvt: Shift with the arrows
      static constexpr std::uint8_t kScans[] = {kUp, kDown, kRight, kLeft};
      keys_.push_back(Key::Scan(kScans[final - 'a']));
      return;
    }
    default:
      return;  // the keypad's middle key, reports, anything unknown
  }
}

std::size_t TerminalDecoder::ParseSs3(std::string_view s, bool closed) {
  const std::size_t n = s.size();
  if (n == 2) {
    if (!closed) return 0;
    Push(AltKey('O'));  // ESC O with nothing after it: Alt-O
    return 2;
  }
  std::size_t i = 2;
  while (i < n && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i == n) return (!closed && n < kMaxSequence) ? 0 : n;
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return i;
  // A modifier comes as the last number: ESC O 5 P, ESC O 1 ; 5 P.
  const std::vector<int> v = Numbers(s.substr(2, i - 2));
  const int mods = Modifiers(v.back());
  switch (final) {
    case 'A': keys_.push_back(CursorKey(kUp, mods)); break;
    case 'B': keys_.push_back(CursorKey(kDown, mods)); break;
    case 'C': keys_.push_back(CursorKey(kRight, mods)); break;
    case 'D': keys_.push_back(CursorKey(kLeft, mods)); break;
    case 'H': keys_.push_back(CursorKey(kHome, mods)); break;
    case 'F': keys_.push_back(CursorKey(kEnd, mods)); break;
    case 'P': case 'Q': case 'R': case 'S':
      keys_.push_back(FunctionKey(final - 'P' + 1, mods));
      break;
    case 'a': keys_.push_back(Key::Scan(kUp)); break;  // rxvt: Ctrl with the arrows
    case 'b': keys_.push_back(Key::Scan(kDown)); break;
    case 'c': keys_.push_back(Key::Scan(kCtrlRight)); break;
    case 'd': keys_.push_back(Key::Scan(kCtrlLeft)); break;
    case 'M': keys_.push_back(Key::Char(13)); break;  // the keypad in application mode
    case 'X': keys_.push_back(Key::Char('=')); break;
    default:
      if (final >= 'j' && final <= 'y') {
        static constexpr std::string_view kKeypad = "*+,-./0123456789";
        keys_.push_back(Key::Char(static_cast<std::uint8_t>(kKeypad[final - 'j'])));
      }
      break;
  }
  return i + 1;
}

std::size_t TerminalDecoder::ParseHigh(std::string_view s, bool closed) {
  const Utf8Char u = Utf8At(s, 0);
  if (u.status == Utf8::kIncomplete && !closed) return 0;
  if (u.status != Utf8::kValid) {  // not UTF-8: a meta key
    Push(MetaKey(static_cast<unsigned char>(s[0])));
    return 1;
  }
  if (u.cp == 0xD0 || u.cp == 0xD1) {
    // Alt with a Cyrillic letter in mlterm: the two bytes of the letter's
    // UTF-8 form, each sent as a Latin-1 character ("ч", D1 87, comes as
    // U+00D1 U+0087). Alone, U+00D0 and U+00D1 are the meta bytes of
    // Alt-Shift-P and Alt-Shift-Q.
    if (u.length == s.size()) {
      if (!closed) return 0;
    } else {
      const Utf8Char second = Utf8At(s, u.length);
      if (second.status == Utf8::kIncomplete && !closed) return 0;
      if (second.status == Utf8::kValid && second.cp >= 0x80 && second.cp <= 0xBF) {
        const char letter[] = {static_cast<char>(u.cp), static_cast<char>(second.cp)};
        const Utf8Char l = Utf8At(std::string_view(letter, 2), 0);
        if (l.status == Utf8::kValid) Push(AltCyrillicKey(l.cp));
        return u.length + second.length;
      }
    }
  }
  const int b = cp866::ByteOf(u.cp);
  if (b >= 0x80) {
    keys_.push_back(Key::Char(static_cast<std::uint8_t>(b)));
  } else if ((u.cp >= 0xC1 && u.cp <= 0xDA) || (u.cp >= 0xE1 && u.cp <= 0xFA) ||
             (u.cp >= 0xB1 && u.cp <= 0xB9)) {
    // xterm's and mlterm's meta mode in a UTF-8 locale: the meta byte as a
    // character. Of the digits, Alt-7 (U+00B7) and Alt-0 (U+00B0) are the
    // characters of code page 866 they look like, since a learner may type
    // those; the others have no place in code page 866.
    Push(MetaKey(static_cast<unsigned char>(u.cp)));
  }
  return u.length;
}

}  // namespace console
