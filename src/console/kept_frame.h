// The last frame a host was shown, kept by the host so that it can draw it
// again (a blink phase, a repaint) without the program.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "console/host.h"

namespace console {

class KeptFrame {
 public:
  void Keep(const Frame& frame) {
    std::memcpy(cells_.data(), frame.cells, cells_.size());
    cursorColumn_ = frame.cursorColumn;
    cursorRow_ = frame.cursorRow;
    cursorShape_ = frame.cursorShape;
  }
  bool SameAs(const Frame& frame) const {
    return std::memcmp(cells_.data(), frame.cells, cells_.size()) == 0 &&
           cursorColumn_ == frame.cursorColumn && cursorRow_ == frame.cursorRow &&
           cursorShape_ == frame.cursorShape;
  }
  Frame View() const {
    Frame frame;
    frame.cells = cells_.data();
    frame.cursorColumn = cursorColumn_;
    frame.cursorRow = cursorRow_;
    frame.cursorShape = cursorShape_;
    return frame;
  }
  const std::uint8_t* Cells() const { return cells_.data(); }

 private:
  std::array<std::uint8_t, kScreenBytes> cells_{};
  int cursorColumn_ = 1, cursorRow_ = 1;
  std::uint16_t cursorShape_ = kUnderlineCursor;
};

}  // namespace console
