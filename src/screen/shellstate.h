// Where the course stands: in the menus or in a lesson, and whether that
// lesson's screen is laid out. The shell and the lesson run set it; the key
// bar, the menus, the help viewer and the questions read it.
#pragma once

#include <cstdint>

struct ShellState {
  std::uint8_t LessonNumber = 0;  // 1..28 while a lesson runs, 0 in the menus
  bool LessonBuilt = false;       // the lesson screen is laid out in this run
};
extern ShellState Shell;
