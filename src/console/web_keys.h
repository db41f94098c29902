// The keys of the browser host: a key event of the page (its physical key,
// KeyboardEvent.code; the character it types in the layout in force,
// KeyboardEvent.key; and the modifiers held) turned into the keys of a PC
// keyboard, as the window host turns its key presses. Pure.
//
// Alt and Ctrl go by the physical key whatever the layout: Alt on the key of
// X is Alt-X also where that key types "ч". A character key alone or with
// Shift types the character of the layout, in CP866. The browser keeps its
// own keys (tabs, windows, reload, full screen, zoom, its tools): those give
// nothing and are left to it; every other key is the course's, so the page
// takes it from the browser (F1 opens the course's help, Backspace does not
// go back a page, Alt with a letter opens no menu of the browser).
#pragma once

#include <string_view>
#include <vector>

#include "console/key.h"

namespace console {

// The modifier bits of a key event.
enum WebModifier : unsigned {
  kWebShift = 1,
  kWebCtrl = 2,
  kWebAlt = 4,
  kWebMeta = 8,
  kWebNumLock = 16,
  kWebAltGraph = 32,
};

struct WebKeyEvent {
  std::vector<Key> keys;  // the keys it gives the course (none or one)
  bool browsers = false;  // one of the browser's own keys: left to it
  bool operator==(const WebKeyEvent&) const = default;
};

// code: KeyboardEvent.code ("KeyQ", "F1", "Numpad7" ...); key:
// KeyboardEvent.key (the typed character in UTF-8, or a key name such as
// "Enter"); modifiers: WebModifier bits.
WebKeyEvent MapWebKey(std::string_view code, std::string_view key, unsigned modifiers);

}  // namespace console
