#include "console/web_keys.h"

#include <array>
#include <cstdint>

#include "runtime/cp866.h"

namespace console {

namespace {

WebKeyEvent Nothing() { return {}; }
WebKeyEvent Give(Key key) { return {{key}, false}; }
WebKeyEvent Browsers() { return {{}, true}; }

// The number n of "F<n>" (1..12), or 0.
int FunctionNumber(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

// The letter of "KeyA".."KeyZ" (0..25), or -1.
int LetterOf(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return code[3] - 'A';
  return -1;
}

// The digit of "Digit0".."Digit9", or -1.
int DigitOf(std::string_view code) {
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return code[5] - '0';
  return -1;
}

// The PC scan code of the main-block keys that Alt combines with besides the
// letters; 0 for the others.
std::uint8_t PunctuationScan(std::string_view code) {
  struct Entry {
    std::string_view code;
    std::uint8_t scan;
  };
  static constexpr Entry kKeys[] = {
      {"BracketLeft", 26}, {"BracketRight", 27}, {"Semicolon", 39}, {"Quote", 40},
      {"Backquote", 41},   {"Backslash", 43},    {"Comma", 51},     {"Period", 52},
      {"Slash", 53},       {"Minus", 130},       {"Equal", 131},
  };
  for (const Entry& e : kKeys)
    if (e.code == code) return e.scan;
  return 0;
}

// The cursor key of a code: the cursor block, and the keypad while Num Lock
// is off. 0 for other keys.
std::uint8_t CursorScan(std::string_view code, bool numLock) {
  struct Entry {
    std::string_view block, keypad;
    std::uint8_t scan;
  };
  static constexpr Entry kKeys[] = {
      {"Home", "Numpad7", kHome},     {"ArrowUp", "Numpad8", kUp},
      {"PageUp", "Numpad9", kPgUp},   {"ArrowLeft", "Numpad4", kLeft},
      {"ArrowRight", "Numpad6", kRight}, {"End", "Numpad1", kEnd},
      {"ArrowDown", "Numpad2", kDown}, {"PageDown", "Numpad3", kPgDn},
      {"Insert", "Numpad0", kIns},     {"Delete", "NumpadDecimal", kDel},
  };
  for (const Entry& e : kKeys)
    if (e.block == code || (!numLock && e.keypad == code)) return e.scan;
  return 0;
}

// The browser's own keys: new, closed and switched tabs and windows, reload,
// full screen, zoom, its developer tools, its own menus (Meta).
bool BrowsersKey(std::string_view code, bool shift, bool ctrl, bool alt, bool meta) {
  if (meta) return true;
  if (code == "F5" || code == "F11" || code == "F12") return true;
  if (code == "F4" && (alt || ctrl)) return true;
  if (!ctrl || alt) return false;
  if (shift) return true;  // Ctrl-Shift-T, -N, -W, -I, -J, -Tab, -Delete ...
  const int letter = LetterOf(code);
  if (letter == 'T' - 'A' || letter == 'W' - 'A' || letter == 'N' - 'A' || letter == 'R' - 'A')
    return true;
  return code == "Tab" || code == "PageUp" || code == "PageDown" || DigitOf(code) >= 0 ||
         code == "Equal" || code == "Minus" || code == "NumpadAdd" || code == "NumpadSubtract";
}

bool ModifierKey(std::string_view code) {
  static constexpr std::string_view kModifiers[] = {
      "ShiftLeft", "ShiftRight", "ControlLeft", "ControlRight", "AltLeft", "AltRight",
      "MetaLeft",  "MetaRight",  "CapsLock",    "NumLock",      "ScrollLock", "ContextMenu",
  };
  for (std::string_view m : kModifiers)
    if (m == code) return true;
  return false;
}

}  // namespace

WebKeyEvent MapWebKey(std::string_view code, std::string_view key, unsigned mods) {
  const bool shift = mods & kWebShift, meta = mods & kWebMeta;
  const bool altGraph = mods & kWebAltGraph, numLock = mods & kWebNumLock;
  // AltGr (given as Ctrl and Alt on some systems) types a character of the
  // layout: neither Ctrl nor Alt then.
  const bool ctrl = (mods & kWebCtrl) && !altGraph, alt = (mods & kWebAlt) && !altGraph;
  if (BrowsersKey(code, shift, ctrl, alt, meta)) return Browsers();
  if (ModifierKey(code)) return Nothing();

  if (code == "Escape") return Give(Key::Char(27));
  if (code == "Enter" || code == "NumpadEnter") return Give(Key::Char(13));
  if (code == "Backspace") return Give(Key::Char(8));
  if (code == "Tab") return Give(shift ? Key::Scan(kShiftTab) : Key::Char(9));
  if (const int n = FunctionNumber(code)) return Give(FunctionKey(n, alt, ctrl, shift));
  if (const std::uint8_t scan = CursorScan(code, numLock)) return Give(CursorKey(scan, ctrl));
  if (code == "Numpad5" && !numLock) return Nothing();

  if (alt && !ctrl) {
    // Alt with a digit gives F1..F10, as in the terminal.
    if (const int d = DigitOf(code); d >= 0)
      return Give(Key::Scan(static_cast<std::uint8_t>(kF1 + (d + 9) % 10)));
    static constexpr std::array<std::uint8_t, 26> kLetters = {
        30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
    };
    if (const int l = LetterOf(code); l >= 0) return Give(Key::Scan(kLetters[l]));
    if (const std::uint8_t scan = PunctuationScan(code)) return Give(Key::Scan(scan));
    return Nothing();
  }
  if (ctrl && !alt) {
    if (const int l = LetterOf(code); l >= 0)
      return Give(Key::Char(static_cast<std::uint8_t>(l + 1)));
    if (code == "BracketLeft") return Give(Key::Char(27));
    if (code == "Backslash") return Give(Key::Char(28));
    if (code == "BracketRight") return Give(Key::Char(29));
    return Nothing();
  }
  if (alt || ctrl) return Nothing();  // Ctrl and Alt together
  // A character key alone or with Shift: the character of the layout. Key
  // names ("Shift", "Dead", "Unidentified") are longer than one character.
  std::size_t at = 0;
  if (!key.empty()) cp866::DecodeUtf8(key, at);
  if (at != key.size() || key.empty()) return Nothing();
  std::vector<Key> typed = MapText(key);
  if (typed.empty()) return Nothing();
  return {typed, false};
}

}  // namespace console
