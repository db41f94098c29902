// Lesson 12: strings. Two Integers X1, X2 and two strings S1, S2 of at most
// 20 characters, with the standard string operations on them: Length, Pos,
// + and Concat, Insert, Delete, Copy, Str and Val.
#pragma once

#include <cstdint>

#include "runtime/pascalstring.h"
#include "lessons/lessonrecord.h"

inline constexpr int kLessonStringMax = 20;

#pragma pack(push, 1)
// The lesson's variables in their declaration order (X1 lowest).
struct StringsVars {
  std::int16_t X1 = 0, X2 = 0;
  PascalString<kLessonStringMax> S1, S2;
};
#pragma pack(pop)
extern StringsVars Strings;

void StringsLesson();

extern const LessonRecord StringsLessonRecord;
