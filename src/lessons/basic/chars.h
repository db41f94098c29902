// Lesson 3: the Char type as an ordinal type of 256 values. Three Char
// variables C1, C2, C3 and a Byte X; twenty statements with Pred, Succ,
// UpCase, Chr, Ord, Inc and Dec on their 8-bit codes, which wrap around.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (C1 lowest), one byte
// each: the characters as their CP866 codes.
struct CharsVars {
  std::uint8_t C1 = 0, C2 = 0, C3 = 0;
  std::uint8_t X = 0;
};
#pragma pack(pop)
static_assert(sizeof(CharsVars) == 4, "three Chars and a Byte with no padding");
extern CharsVars Chars;

void CharsLesson();

extern const LessonRecord CharsLessonRecord;
