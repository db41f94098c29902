// Lesson 23: the stack. Six variables of different types are read, pushed
// onto the stack view word by word and popped back into any variable; the
// stack holds words without types, so a pop into another variable shows the
// bits reinterpreted.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

inline constexpr int kStacksStringLength = 5;

#pragma pack(push, 1)
// The lesson's variables in their declaration order (C lowest). R is a
// 6-byte Real, S a string[5]: its length byte, then five characters.
struct StacksVars {
  std::uint8_t C = 0;
  std::uint8_t B = 0;
  std::int16_t I = 0;
  std::uint16_t W = 0;
  std::uint8_t R[6] = {};
  std::uint8_t S[1 + kStacksStringLength] = {};
};
#pragma pack(pop)
extern StacksVars Stacks;

void StacksLesson();

extern const LessonRecord StacksLessonRecord;
