// Lessons 7, 8 and 9: the for, while and repeat loops. All three are
// stepping lessons: the learner types the loop's bounds, then steps through
// every executed line and watches I change in the data window and its
// values appear in the I/O window.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The variables of the For lesson, in the order of their rows.
struct ForVars {
  std::int16_t I = 0;
  std::int16_t Strt = 0;
  std::int16_t Stop = 0;
};
// The variables of the While and Repeat lessons, in the order of their rows.
struct StepLoopVars {
  std::int16_t I = 0;
  std::int16_t Limit = 0;
  std::int16_t Add = 0;
};
#pragma pack(pop)
extern ForVars ForExample;
extern StepLoopVars WhileExample;
extern StepLoopVars RepeatExample;

void ForLesson();
void WhileLesson();
void RepeatLesson();

extern const LessonRecord ForLessonRecord;
extern const LessonRecord WhileLessonRecord;
extern const LessonRecord RepeatLessonRecord;
