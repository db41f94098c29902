// Lesson 19: the text-mode attribute byte. One Byte variable Color; the
// left window shows its eight bits with their meanings and a sample of text
// drawn in that attribute. The statements read Color or toggle one bit.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

struct ColoursVars {
  std::uint8_t Color = 0;
};
extern ColoursVars ColoursData;

void ColoursLesson();

extern const LessonRecord ColoursLessonRecord;
