// Where the course stands: in the menus or in a lesson, and whether that
// lesson's screen is laid out. The shell and the lesson run set it; the key
// bar, the menus, the help viewer and the questions read it.
#pragma once

#include <cstdint>

// The key bar a lesson shows in place of the standard lesson bar.
enum class KeyBarKind : std::uint8_t { kStandard, kStepping, kSounds };

// What the framework below the lessons needs to know of a lesson; each
// lesson's own record says it.
struct LessonFacts {
  KeyBarKind keyBar = KeyBarKind::kStandard;
  bool hasSteps = false;              // Backspace takes a step back
  const char* scratchFile = nullptr;  // the file the lesson owns in the run folder
};

struct ShellState {
  std::uint8_t LessonNumber = 0;  // 1..28 while a lesson runs, 0 in the menus
  bool LessonBuilt = false;       // the lesson screen is laid out in this run
  // The facts of lesson n, from the lesson table (which lies above this
  // layer and is installed by the shell); nullptr, or an unknown n: none.
  const LessonFacts* (*factsOf)(int n) = nullptr;
};
extern ShellState Shell;

// The facts of the lesson that runs (the plain facts in the menus).
inline const LessonFacts& CurrentLessonFacts() {
  static constexpr LessonFacts kNone{};
  const LessonFacts* facts = Shell.factsOf ? Shell.factsOf(Shell.LessonNumber) : nullptr;
  return facts ? *facts : kNone;
}
