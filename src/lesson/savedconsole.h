// The console's text window, cursor position and text attribute, taken by
// the help viewer and the questions dialog when they open over whatever the
// lesson has on the screen, and put back when they return.
#pragma once

#include <cstdint>

#include "console/console.h"

struct SavedConsole {
  console::TextWindow window;
  int column = 1, row = 1;
  std::uint8_t attribute = 7;

  static SavedConsole Take() {
    return {console::CurrentWindow(), console::CursorColumn(), console::CursorRow(),
            console::TextAttr()};
  }
  void Restore() const {
    console::SetWindow(window.x1, window.y1, window.x2, window.y2);
    console::SetTextAttr(attribute);
    console::SetCursor(column, row);
  }
};
