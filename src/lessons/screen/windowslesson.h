// Lesson 21: the console's text window. The learner reads the corners X1,
// Y1, X2, Y2 and an attribute Color, then executes the window: that
// rectangle of the real screen is cleared in Color and takes typed text,
// wrapping and scrolling, until Esc; then the screen is as it was.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (X1 lowest).
struct WindowsVars {
  std::uint8_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Color = 0;
};
#pragma pack(pop)
extern WindowsVars WindowsData;

void WindowsLesson();

extern const LessonRecord WindowsLessonRecord;
