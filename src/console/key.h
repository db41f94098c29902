// A key of the PC keyboard as the hosts deliver it: a CP866 character, or an
// extended key by its scan code (read by the program as 0, then the code).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace console {

// Scan codes of the PC keyboard.
enum ScanCode : std::uint8_t {
  kShiftTab = 15,
  kF1 = 59,
  kHome = 71,
  kUp = 72,
  kPgUp = 73,
  kLeft = 75,
  kRight = 77,
  kEnd = 79,
  kDown = 80,
  kPgDn = 81,
  kIns = 82,
  kDel = 83,
  kShiftF1 = 84,
  kCtrlF1 = 94,
  kAltF1 = 104,
  kCtrlLeft = 115,
  kCtrlRight = 116,
  kCtrlEnd = 117,
  kCtrlPgDn = 118,
  kCtrlHome = 119,
  kCtrlPgUp = 132,
  kF11 = 133,
  kShiftF11 = 135,
  kCtrlF11 = 137,
  kAltF11 = 139,
  kAltX = 45,
};

struct Key {
  std::uint8_t code = 0;  // the character, or the scan code of an extended key
  bool extended = false;
  static constexpr Key Char(std::uint8_t c) { return {c, false}; }
  static constexpr Key Scan(std::uint8_t s) { return {s, true}; }
  bool operator==(const Key&) const = default;
};

// A key handed to the program byte by byte, as the keyboard's read gives
// it: a character at once, an extended key as 0 and then its scan code.
class KeyBytes {
 public:
  // The scan code of an extended key whose 0 was given is waiting.
  bool Holding() const { return held_ >= 0; }
  std::uint8_t TakeHeld() {
    const auto scan = static_cast<std::uint8_t>(held_);
    held_ = -1;
    return scan;
  }
  // The first byte of the key; an extended key's scan code is held.
  std::uint8_t Give(Key key) {
    if (!key.extended) return key.code;
    held_ = key.code;
    return 0;
  }
  void Clear() { held_ = -1; }

 private:
  int held_ = -1;
};

// A function key F1..F12 (n) with its modifier, as the PC gives it.
Key FunctionKey(int n, bool alt, bool ctrl, bool shift);
// A cursor key: with Ctrl the PC's Ctrl codes where it has them, the plain
// key otherwise.
Key CursorKey(std::uint8_t scan, bool ctrl);

// Typed text (UTF-8, as a window's or a page's text event gives it) as
// CP866 keys; characters that code page 866 lacks, and control characters,
// are dropped.
std::vector<Key> MapText(std::string_view utf8);

}  // namespace console
