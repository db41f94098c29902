#include "console/window_keys.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include "runtime/cp866.h"

namespace console {

namespace {

constexpr KeyPress Give(Key key) { return {KeyPress::Kind::kKey, key}; }
constexpr KeyPress kText{KeyPress::Kind::kText, {}};
constexpr KeyPress kNothing{KeyPress::Kind::kNothing, {}};

// The PC scan code of the key at the place of an SDL scan code, for the
// keys that Alt combines with: the letters and the punctuation keys of the
// main block. 0 for the others.
std::uint8_t MainBlockScan(int sc) {
  static constexpr std::uint8_t kLetters[26] = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
  };
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
  switch (sc) {
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_BACKSLASH: return 43;
    case SDL_SCANCODE_NONUSHASH: return 43;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH: return 53;
    case SDL_SCANCODE_MINUS: return 130;
    case SDL_SCANCODE_EQUALS: return 131;
    default: return 0;
  }
}

// The cursor key of an SDL scan code: the cursor block, and the keypad
// while Num Lock is off. 0 for other keys.
std::uint8_t CursorScan(int sc, bool numLock) {
  switch (sc) {
    case SDL_SCANCODE_HOME: return kHome;
    case SDL_SCANCODE_UP: return kUp;
    case SDL_SCANCODE_PAGEUP: return kPgUp;
    case SDL_SCANCODE_LEFT: return kLeft;
    case SDL_SCANCODE_RIGHT: return kRight;
    case SDL_SCANCODE_END: return kEnd;
    case SDL_SCANCODE_DOWN: return kDown;
    case SDL_SCANCODE_PAGEDOWN: return kPgDn;
    case SDL_SCANCODE_INSERT: return kIns;
    case SDL_SCANCODE_DELETE: return kDel;
    default: break;
  }
  if (numLock) return 0;
  switch (sc) {
    case SDL_SCANCODE_KP_7: return kHome;
    case SDL_SCANCODE_KP_8: return kUp;
    case SDL_SCANCODE_KP_9: return kPgUp;
    case SDL_SCANCODE_KP_4: return kLeft;
    case SDL_SCANCODE_KP_6: return kRight;
    case SDL_SCANCODE_KP_1: return kEnd;
    case SDL_SCANCODE_KP_2: return kDown;
    case SDL_SCANCODE_KP_3: return kPgDn;
    case SDL_SCANCODE_KP_0: return kIns;
    case SDL_SCANCODE_KP_PERIOD: return kDel;
    default: return 0;
  }
}

bool IsKeypad(int sc) { return sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD; }

}  // namespace

KeyPress MapKeyPress(int sc, unsigned mods) {
  const bool shift = mods & KMOD_SHIFT, ctrl = mods & KMOD_CTRL, alt = mods & KMOD_ALT;
  const bool numLock = mods & KMOD_NUM;

  switch (sc) {
    case SDL_SCANCODE_ESCAPE: return Give(Key::Char(27));
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Give(Key::Char(13));
    case SDL_SCANCODE_BACKSPACE: return Give(Key::Char(8));
    case SDL_SCANCODE_TAB: return Give(shift ? Key::Scan(kShiftTab) : Key::Char(9));
    default: break;
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return Give(FunctionKey(sc - SDL_SCANCODE_F1 + 1, alt, ctrl, shift));
  if (const std::uint8_t scan = CursorScan(sc, numLock)) return Give(CursorKey(scan, ctrl));
  if (sc == SDL_SCANCODE_KP_5 && !numLock) return kNothing;

  if (alt && !ctrl) {
    // Alt with a digit gives F1..F10, as in the terminal.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
      return Give(Key::Scan(static_cast<std::uint8_t>(kF1 + sc - SDL_SCANCODE_1)));
    if (const std::uint8_t scan = MainBlockScan(sc)) return Give(Key::Scan(scan));
    return kNothing;
  }
  if (ctrl && !alt) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
      return Give(Key::Char(static_cast<std::uint8_t>(sc - SDL_SCANCODE_A + 1)));
    switch (sc) {
      case SDL_SCANCODE_LEFTBRACKET: return Give(Key::Char(27));
      case SDL_SCANCODE_BACKSLASH: return Give(Key::Char(28));
      case SDL_SCANCODE_RIGHTBRACKET: return Give(Key::Char(29));
      default: return kNothing;
    }
  }
  if (alt || ctrl) return kNothing;  // Ctrl and Alt together
  // The character keys of the main block and the keypad, alone or with
  // Shift: what they type depends on the layout.
  if ((sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_0) ||
      (sc >= SDL_SCANCODE_SPACE && sc <= SDL_SCANCODE_SLASH) ||
      sc == SDL_SCANCODE_NONUSBACKSLASH || IsKeypad(sc))
    return kText;
  return kNothing;
}

}  // namespace console
