// Lesson 13: the two-dimensional array A: array [1..9, 1..9] of Char with
// the Byte indices X and Y. The learner stores the Char C into A[X, Y] or
// writes A[X, Y] out, and sees the whole array as a 9 x 9 grid of
// characters in the left window.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (C lowest). A[X, Y] is
// A[X - 1][Y - 1]: the first index selects a group of 9 bytes, as Pascal
// lays the array out.
struct ArraysVars {
  std::uint8_t C = 0;
  std::uint8_t X = 0, Y = 0;
  std::uint8_t A[9][9] = {};
};
#pragma pack(pop)
static_assert(sizeof(ArraysVars) == 84, "a Char, two Bytes and 81 Chars with no padding");
extern ArraysVars Arrays;

void ArraysLesson();

extern const LessonRecord ArraysLessonRecord;
