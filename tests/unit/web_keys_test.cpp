// The browser host's keys: the page's key events (physical key, typed
// character, modifiers) to the keys of a PC keyboard, and the browser's own
// keys left to it.
#include <gtest/gtest.h>

#include <vector>

#include "console/web_keys.h"

namespace {

using console::Key;
using console::WebKeyEvent;
using namespace console;  // the modifier bits

WebKeyEvent K(Key key) { return {{key}, false}; }
const WebKeyEvent kNothing{};
const WebKeyEvent kBrowsers{{}, true};

TEST(WebKeys, EventsToPcKeys) {
  struct Case {
    const char* what;
    const char* code;
    const char* key;
    unsigned mods;
    WebKeyEvent want;
  };
  const Case cases[] = {
      {"Esc", "Escape", "Escape", 0, K(Key::Char(27))},
      {"Enter", "Enter", "Enter", 0, K(Key::Char(13))},
      {"keypad Enter", "NumpadEnter", "Enter", kWebNumLock, K(Key::Char(13))},
      {"Backspace", "Backspace", "Backspace", 0, K(Key::Char(8))},
      {"Tab", "Tab", "Tab", 0, K(Key::Char(9))},
      {"Shift-Tab", "Tab", "Tab", kWebShift, K(Key::Scan(15))},
      {"F1", "F1", "F1", 0, K(Key::Scan(59))},
      {"F10", "F10", "F10", kWebNumLock, K(Key::Scan(68))},
      {"Shift-F1", "F1", "F1", kWebShift, K(Key::Scan(84))},
      {"Ctrl-F10", "F10", "F10", kWebCtrl, K(Key::Scan(103))},
      {"Alt-F1", "F1", "F1", kWebAlt, K(Key::Scan(104))},
      {"Up", "ArrowUp", "ArrowUp", 0, K(Key::Scan(72))},
      {"Down", "ArrowDown", "ArrowDown", 0, K(Key::Scan(80))},
      {"Left", "ArrowLeft", "ArrowLeft", 0, K(Key::Scan(75))},
      {"Right", "ArrowRight", "ArrowRight", 0, K(Key::Scan(77))},
      {"Home", "Home", "Home", 0, K(Key::Scan(71))},
      {"End", "End", "End", 0, K(Key::Scan(79))},
      {"PgUp", "PageUp", "PageUp", 0, K(Key::Scan(73))},
      {"PgDn", "PageDown", "PageDown", 0, K(Key::Scan(81))},
      {"Ins", "Insert", "Insert", 0, K(Key::Scan(82))},
      {"Del", "Delete", "Delete", 0, K(Key::Scan(83))},
      {"Ctrl-Left", "ArrowLeft", "ArrowLeft", kWebCtrl, K(Key::Scan(115))},
      {"Ctrl-End", "End", "End", kWebCtrl, K(Key::Scan(117))},
      {"keypad 7 without Num Lock", "Numpad7", "Home", 0, K(Key::Scan(71))},
      {"keypad . without Num Lock", "NumpadDecimal", "Delete", 0, K(Key::Scan(83))},
      {"keypad 5 without Num Lock", "Numpad5", "Clear", 0, kNothing},
      {"keypad 7 with Num Lock types", "Numpad7", "7", kWebNumLock, K(Key::Char('7'))},
      {"Alt-X", "KeyX", "x", kWebAlt, K(Key::Scan(45))},
      {"Alt-X in the Russian layout", "KeyX", "ч", kWebAlt, K(Key::Scan(45))},
      {"Alt-Q in the Russian layout", "KeyQ", "й", kWebAlt, K(Key::Scan(16))},
      {"Alt-R", "KeyR", "r", kWebAlt, K(Key::Scan(19))},
      {"Alt-A", "KeyA", "a", kWebAlt, K(Key::Scan(30))},
      {"Alt-M", "KeyM", "m", kWebAlt, K(Key::Scan(50))},
      {"Alt-Z with Shift", "KeyZ", "Z", kWebAlt | kWebShift, K(Key::Scan(44))},
      {"Alt-1 is F1", "Digit1", "1", kWebAlt, K(Key::Scan(59))},
      {"Alt-0 is F10", "Digit0", "0", kWebAlt, K(Key::Scan(68))},
      {"Alt-[", "BracketLeft", "х", kWebAlt, K(Key::Scan(26))},
      {"Alt-=", "Equal", "=", kWebAlt, K(Key::Scan(131))},
      {"Alt with a key without a code", "IntlBackslash", "<", kWebAlt, kNothing},
      {"Ctrl-Y of the editors", "KeyY", "y", kWebCtrl, K(Key::Char(25))},
      {"Ctrl-Q in the Russian layout", "KeyQ", "й", kWebCtrl, K(Key::Char(17))},
      {"Ctrl-[", "BracketLeft", "[", kWebCtrl, K(Key::Char(27))},
      {"Ctrl-Alt-A", "KeyA", "a", kWebCtrl | kWebAlt, kNothing},
      {"a letter types", "KeyA", "a", 0, K(Key::Char('a'))},
      {"Shift types the capital", "KeyA", "A", kWebShift, K(Key::Char('A'))},
      {"the Russian layout types CP866", "KeyF", "а", 0, K(Key::Char(0xA0))},
      {"capital Russian letter", "Comma", "Б", kWebShift, K(Key::Char(0x81))},
      {"space", "Space", " ", 0, K(Key::Char(' '))},
      {"AltGr types its character", "KeyQ", "@", kWebCtrl | kWebAlt | kWebAltGraph,
       K(Key::Char('@'))},
      {"a character without CP866 form", "KeyE", "€", 0, kNothing},
      {"a dead key", "Quote", "Dead", 0, kNothing},
      {"Shift alone", "ShiftLeft", "Shift", kWebShift, kNothing},
      {"Alt alone", "AltLeft", "Alt", kWebAlt, kNothing},
      {"reload", "F5", "F5", 0, kBrowsers},
      {"full screen", "F11", "F11", 0, kBrowsers},
      {"the browser's tools", "F12", "F12", 0, kBrowsers},
      {"close the window", "F4", "F4", kWebAlt, kBrowsers},
      {"new tab", "KeyT", "t", kWebCtrl, kBrowsers},
      {"new tab in the Russian layout", "KeyT", "е", kWebCtrl, kBrowsers},
      {"close tab", "KeyW", "w", kWebCtrl, kBrowsers},
      {"new window", "KeyN", "n", kWebCtrl, kBrowsers},
      {"reload with Ctrl", "KeyR", "r", kWebCtrl, kBrowsers},
      {"next tab", "Tab", "Tab", kWebCtrl, kBrowsers},
      {"previous tab", "Tab", "Tab", kWebCtrl | kWebShift, kBrowsers},
      {"tab to the left", "PageUp", "PageUp", kWebCtrl, kBrowsers},
      {"tab by number", "Digit3", "3", kWebCtrl, kBrowsers},
      {"zoom", "Equal", "=", kWebCtrl, kBrowsers},
      {"reopen a tab", "KeyT", "T", kWebCtrl | kWebShift, kBrowsers},
      {"the system's key", "KeyL", "l", kWebMeta, kBrowsers},
  };
  for (const Case& c : cases)
    EXPECT_EQ(console::MapWebKey(c.code, c.key, c.mods), c.want) << c.what;
}

TEST(WebKeys, TextToCp866) {
  const std::vector<Key> typed = console::MapText("Aж €\t5");
  const std::vector<Key> want = {Key::Char('A'), Key::Char(0xA6), Key::Char(' '), Key::Char('5')};
  EXPECT_EQ(typed, want);
}

}  // namespace
