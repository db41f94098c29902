// Reading the cell screen in tests: texts of rows and rectangles as UTF-8,
// attributes of cells.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "runtime/cp866.h"

namespace probe {

inline std::uint8_t CharAt(int column, int row) {
  return console::CellAddress(column, row)[0];
}
inline std::uint8_t AttrAt(int column, int row) {
  return console::CellAddress(column, row)[1];
}

// The CP866 characters of columns from..to of a row.
inline std::string RowBytes(int row, int from = 1, int to = 80) {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(CharAt(c, row));
  return s;
}

// The same as UTF-8 as the screen shows it (for readable assertions).
inline std::string RowText(int row, int from = 1, int to = 80) {
  return cp866::ToUtf8(RowBytes(row, from, to));
}

// True when every cell of columns from..to of the row has the attribute.
inline bool RunHasAttr(int row, int from, int to, std::uint8_t attr) {
  for (int c = from; c <= to; ++c)
    if (AttrAt(c, row) != attr) return false;
  return true;
}

// The whole screen as 25 lines of UTF-8 text (for failure messages).
inline std::string ScreenText() {
  std::string s;
  for (int r = 1; r <= 25; ++r) s += RowText(r) + "\n";
  return s;
}

}  // namespace probe

// True when the text shows anywhere on the screen.
inline bool OnScreen(const std::string& utf8) {
  return probe::ScreenText().find(utf8) != std::string::npos;
}
