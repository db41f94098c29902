// Lesson 25: pointers. Two Integer variables X and Y, a pointer P to
// Integer and the variable P^ that P designates. P starts as an
// uninitialised pointer holding a random address; the statements set it to
// nil, @X or @Y, assign and read through it, and write values out.
// Assigning through a pointer never set, or through nil, is refused.
#pragma once

#include <cstdint>

#include "lesson/vartable.h"
#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The lesson's variables in their declaration order (X lowest): P lies
// right after Y, a far address of 4 bytes.
struct PointersVars {
  std::int16_t X = 0, Y = 0;
  FarAddress P = 0;
};
#pragma pack(pop)
static_assert(sizeof(PointersVars) == 8, "two Integers and a pointer with no padding");

struct PointersState {
  PointersVars vars;
  // P has been assigned by "P := nil;", "P := @X;" or "P := @Y;".
  bool PSet = false;
  // The modelled memory at the addresses P may hold that are neither X nor
  // Y: the random address P starts with, and nil. Never written (writes
  // through such a P are refused), so reads and the data window agree.
  std::int16_t atStartAddress = 0;
  std::int16_t atNil = 0;
};
// Set anew by the lesson's init hook at every start and restart.
extern PointersState Pointers;

// The Integer that P designates now: X, Y or the modelled memory.
std::int16_t& Designated();

void PointersLesson();

extern const LessonRecord PointersLessonRecord;
