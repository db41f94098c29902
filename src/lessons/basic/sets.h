// Lesson 11: Pascal's set type. Three sets S1, S2, S3 of the type Letters
// (the character codes 64..95, of which the learner sees 'A'..'Z') and a
// Char C; union, difference, intersection, membership and the four set
// relations, the Boolean results written to the I/O window.
#pragma once

#include <cstdint>

#include "runtime/pascalset.h"
#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (S1 lowest).
struct SetsVars {
  LetterSet S1, S2, S3;
  std::uint8_t C = 0;  // the CP866 code
};
#pragma pack(pop)
static_assert(sizeof(SetsVars) == 13, "three 4-byte sets and a Char with no padding");
extern SetsVars Sets;

void SetsLesson();

extern const LessonRecord SetsLessonRecord;
