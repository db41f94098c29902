// Lesson 2: the 16-bit unsigned Word type and the bit operations on it.
// Three variables X, Y and Z; seventeen statements read X and Y or put into
// Z the result of and, or, xor, shl, shr, not, Lo, Hi or Swap.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (X lowest), 2 bytes each.
struct WordsVars {
  std::uint16_t X = 0, Y = 0, Z = 0;
};
#pragma pack(pop)
static_assert(sizeof(WordsVars) == 6, "three Words with no padding");
extern WordsVars Words;

void WordsLesson();

extern const LessonRecord WordsLessonRecord;
