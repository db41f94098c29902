// Lesson 10: an enumerated type, Day = (Sunday .. Saturday). Two Day
// variables D1 and D2 and a Byte X; seventeen statements convert X with
// Day(X), step with Pred, Succ, Inc and Dec, and write Ord. Every new value
// is tested against the range of the type: a result outside it is refused.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (D1 lowest), one byte
// each; D1 and D2 hold the ordinal of their Day value.
struct ScalarVars {
  std::uint8_t D1 = 0, D2 = 0, X = 0;
};
#pragma pack(pop)
static_assert(sizeof(ScalarVars) == 3, "three bytes with no padding");
extern ScalarVars Scalar;

void ScalarLesson();

extern const LessonRecord ScalarLessonRecord;
