// The keys of the window host: a key press, by its physical key (SDL scan
// code) and the modifiers held, turned into the key a PC keyboard gives; and
// typed text turned into CP866 characters. Pure.
//
// A press gives a key of its own (Esc, Enter, the function and cursor keys,
// Alt or Ctrl with a key), types text (a character key alone or with Shift:
// the text comes as a text event, in the keyboard layout in force), or
// nothing (a modifier alone, a key without a PC meaning). Alt and Ctrl go by
// the physical key, whatever the layout: Alt with the key of Q is Alt-Q
// also when the layout is Russian and the key types "й".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/key.h"

namespace console {

struct KeyPress {
  enum class Kind { kKey, kText, kNothing };
  Kind kind = Kind::kNothing;
  Key key;
  bool operator==(const KeyPress&) const = default;
};

// scancode: an SDL_Scancode; modifiers: SDL_Keymod bits.
KeyPress MapKeyPress(int scancode, unsigned modifiers);

}  // namespace console
