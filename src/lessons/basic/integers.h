// Lesson 1: the 16-bit Integer type. Three variables X, Y and Z and twenty
// statements on them, carried out with the arithmetic of a 16-bit two's
// complement integer.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (X lowest).
struct IntegersVars {
  std::int16_t X = 0, Y = 0, Z = 0;
};
#pragma pack(pop)
extern IntegersVars Integers;

void IntegersLesson();

extern const LessonRecord IntegersLessonRecord;
