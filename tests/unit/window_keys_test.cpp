// The window host's keys: physical keys with their modifiers to the keys of
// a PC keyboard, and typed text to CP866.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <vector>

#include "console/window_keys.h"
#include "runtime/cp866.h"

namespace {

using console::Key;
using console::KeyPress;
using Kind = KeyPress::Kind;

KeyPress K(Key key) { return {Kind::kKey, key}; }
const KeyPress kText{Kind::kText, {}};
const KeyPress kNothing{Kind::kNothing, {}};

TEST(WindowKeys, PressesToPcKeys) {
  struct Case {
    const char* what;
    int scancode;
    unsigned mods;
    KeyPress want;
  };
  const Case cases[] = {
      {"Esc", SDL_SCANCODE_ESCAPE, 0, K(Key::Char(27))},
      {"Enter", SDL_SCANCODE_RETURN, 0, K(Key::Char(13))},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NUM, K(Key::Char(13))},
      {"Backspace", SDL_SCANCODE_BACKSPACE, 0, K(Key::Char(8))},
      {"Tab", SDL_SCANCODE_TAB, 0, K(Key::Char(9))},
      {"Shift-Tab", SDL_SCANCODE_TAB, KMOD_LSHIFT, K(Key::Scan(15))},
      {"F1", SDL_SCANCODE_F1, 0, K(Key::Scan(59))},
      {"F2", SDL_SCANCODE_F2, KMOD_NUM, K(Key::Scan(60))},
      {"F10", SDL_SCANCODE_F10, 0, K(Key::Scan(68))},
      {"F11", SDL_SCANCODE_F11, 0, K(Key::Scan(133))},
      {"F12", SDL_SCANCODE_F12, 0, K(Key::Scan(134))},
      {"Shift-F1", SDL_SCANCODE_F1, KMOD_RSHIFT, K(Key::Scan(84))},
      {"Ctrl-F10", SDL_SCANCODE_F10, KMOD_LCTRL, K(Key::Scan(103))},
      {"Alt-F1", SDL_SCANCODE_F1, KMOD_LALT, K(Key::Scan(104))},
      {"Alt-F12", SDL_SCANCODE_F12, KMOD_LALT, K(Key::Scan(140))},
      {"Up", SDL_SCANCODE_UP, 0, K(Key::Scan(72))},
      {"Down", SDL_SCANCODE_DOWN, 0, K(Key::Scan(80))},
      {"Left", SDL_SCANCODE_LEFT, 0, K(Key::Scan(75))},
      {"Right", SDL_SCANCODE_RIGHT, 0, K(Key::Scan(77))},
      {"Home", SDL_SCANCODE_HOME, 0, K(Key::Scan(71))},
      {"End", SDL_SCANCODE_END, 0, K(Key::Scan(79))},
      {"PgUp", SDL_SCANCODE_PAGEUP, 0, K(Key::Scan(73))},
      {"PgDn", SDL_SCANCODE_PAGEDOWN, 0, K(Key::Scan(81))},
      {"Ins", SDL_SCANCODE_INSERT, 0, K(Key::Scan(82))},
      {"Del", SDL_SCANCODE_DELETE, 0, K(Key::Scan(83))},
      {"Ctrl-Left", SDL_SCANCODE_LEFT, KMOD_LCTRL, K(Key::Scan(115))},
      {"Ctrl-PgUp", SDL_SCANCODE_PAGEUP, KMOD_RCTRL, K(Key::Scan(132))},
      {"Ctrl-Up has no code of its own", SDL_SCANCODE_UP, KMOD_LCTRL, K(Key::Scan(72))},
      {"Alt-Down is Down", SDL_SCANCODE_DOWN, KMOD_LALT, K(Key::Scan(80))},
      {"keypad 7 without Num Lock", SDL_SCANCODE_KP_7, 0, K(Key::Scan(71))},
      {"keypad 0 without Num Lock", SDL_SCANCODE_KP_0, 0, K(Key::Scan(82))},
      {"keypad . without Num Lock", SDL_SCANCODE_KP_PERIOD, 0, K(Key::Scan(83))},
      {"keypad 5 without Num Lock", SDL_SCANCODE_KP_5, 0, kNothing},
      {"keypad 7 with Num Lock types", SDL_SCANCODE_KP_7, KMOD_NUM, kText},
      {"keypad minus types", SDL_SCANCODE_KP_MINUS, 0, kText},
      // Alt by the physical key: the same whatever the layout types there.
      {"Alt-X", SDL_SCANCODE_X, KMOD_LALT, K(Key::Scan(45))},
      {"right Alt-X", SDL_SCANCODE_X, KMOD_RALT, K(Key::Scan(45))},
      {"Alt-Shift-X", SDL_SCANCODE_X, KMOD_LALT | KMOD_LSHIFT, K(Key::Scan(45))},
      {"Alt-X with Caps Lock", SDL_SCANCODE_X, KMOD_LALT | KMOD_CAPS, K(Key::Scan(45))},
      {"Alt-Q", SDL_SCANCODE_Q, KMOD_LALT, K(Key::Scan(16))},
      {"Alt-R", SDL_SCANCODE_R, KMOD_LALT, K(Key::Scan(19))},
      {"Alt-A", SDL_SCANCODE_A, KMOD_LALT, K(Key::Scan(30))},
      {"Alt-M", SDL_SCANCODE_M, KMOD_LALT, K(Key::Scan(50))},
      {"Alt-Z", SDL_SCANCODE_Z, KMOD_LALT, K(Key::Scan(44))},
      {"Alt-P", SDL_SCANCODE_P, KMOD_LALT, K(Key::Scan(25))},
      {"Alt-L", SDL_SCANCODE_L, KMOD_LALT, K(Key::Scan(38))},
      {"Alt-1 is F1", SDL_SCANCODE_1, KMOD_LALT, K(Key::Scan(59))},
      {"Alt-0 is F10", SDL_SCANCODE_0, KMOD_LALT, K(Key::Scan(68))},
      {"Alt-[", SDL_SCANCODE_LEFTBRACKET, KMOD_LALT, K(Key::Scan(26))},
      {"Alt-/", SDL_SCANCODE_SLASH, KMOD_LALT, K(Key::Scan(53))},
      {"Alt-=", SDL_SCANCODE_EQUALS, KMOD_LALT, K(Key::Scan(131))},
      {"Alt-Space", SDL_SCANCODE_SPACE, KMOD_LALT, kNothing},
      // Ctrl with a letter: the control character, by the physical key.
      {"Ctrl-A", SDL_SCANCODE_A, KMOD_LCTRL, K(Key::Char(1))},
      {"Ctrl-X", SDL_SCANCODE_X, KMOD_RCTRL, K(Key::Char(24))},
      {"Ctrl-Z", SDL_SCANCODE_Z, KMOD_LCTRL, K(Key::Char(26))},
      {"Ctrl-Shift-C", SDL_SCANCODE_C, KMOD_LCTRL | KMOD_LSHIFT, K(Key::Char(3))},
      {"Ctrl-[", SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, K(Key::Char(27))},
      {"Ctrl-]", SDL_SCANCODE_RIGHTBRACKET, KMOD_LCTRL, K(Key::Char(29))},
      {"Ctrl-5", SDL_SCANCODE_5, KMOD_LCTRL, kNothing},
      {"Ctrl-Alt-X", SDL_SCANCODE_X, KMOD_LCTRL | KMOD_LALT, kNothing},
      // Characters come as text, in the layout in force.
      {"a letter", SDL_SCANCODE_X, 0, kText},
      {"a capital", SDL_SCANCODE_X, KMOD_LSHIFT, kText},
      {"a digit", SDL_SCANCODE_7, KMOD_NUM, kText},
      {"Space", SDL_SCANCODE_SPACE, 0, kText},
      {"the key left of 1", SDL_SCANCODE_GRAVE, 0, kText},
      {"the extra key of 105-key boards", SDL_SCANCODE_NONUSBACKSLASH, 0, kText},
      {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, kNothing},
      {"Alt alone", SDL_SCANCODE_LALT, KMOD_LALT, kNothing},
      {"Caps Lock", SDL_SCANCODE_CAPSLOCK, 0, kNothing},
      {"Print Screen", SDL_SCANCODE_PRINTSCREEN, 0, kNothing},
  };
  for (const Case& c : cases) {
    const KeyPress got = console::MapKeyPress(c.scancode, c.mods);
    EXPECT_EQ(got.kind, c.want.kind) << c.what;
    if (c.want.kind == Kind::kKey) {
      EXPECT_EQ(got.key, c.want.key) << c.what;
    }
  }
}

TEST(WindowKeys, TextToCp866) {
  struct Case {
    const char* utf8;
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      {"x", {'x'}},
      {"Z", {'Z'}},
      {"$", {'$'}},
      {"ч", {0xE7}},
      {"Й", {0x89}},
      {"ёЁ", {0xF1, 0xF0}},
      {"№", {0xFC}},
      {"при", {0xAF, 0xE0, 0xA8}},  // an input method may give several at once
      {"€", {}},                    // no CP866 byte
      {"é", {}},
      {"☺", {}},                    // a PC glyph of a control byte: no key
      {"\x7F", {}},
      // No overlong forms, surrogates or codes beyond U+10FFFF.
      {"\xE0\x90\x90", {}},        // an overlong "А"
      {"\xC1\x81", {}},            // an overlong "A"
      {"\xF0\x80\x90\x90", {}},    // an overlong "А" of four bytes
      {"\xED\xA0\x80x", {'x'}},    // a surrogate
      {"\xF4\x90\x80\x80", {}},    // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> got;
    for (const Key& k : console::MapText(c.utf8)) {
      EXPECT_FALSE(k.extended) << c.utf8;
      got.push_back(k.code);
    }
    EXPECT_EQ(got, c.want) << c.utf8;
  }
}

}  // namespace
