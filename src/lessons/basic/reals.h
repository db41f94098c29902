// Lesson 4: the Real type. Three variables X, Y and Z, the four arithmetic
// operators and the standard functions ArcTan, Cos, Exp, Ln, Sin, Sqr and
// Sqrt, carried out in the 6-byte Real format; division and the arguments
// of Exp, Ln and Sqrt are tested before the statement runs.
#pragma once

#include "runtime/real48.h"
#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (X lowest), 6 bytes each.
struct RealsVars {
  Real X, Y, Z;
};
#pragma pack(pop)
static_assert(sizeof(RealsVars) == 18, "three 6-byte Reals with no padding");
extern RealsVars Reals;

// The bound of the lesson's values: 1E18 as the nearest Real.
Real RealsBound();

void RealsLesson();

extern const LessonRecord RealsLessonRecord;
