// Lesson 14: the record type. Two records X and Y of one type, each with a
// Name (string[10]) and an Age (Byte); whole records and single fields are
// assigned to each other.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// One record as Pascal lays it out: the string's length byte, its ten
// character bytes, then the Age byte.
struct PersonRecord {
  std::uint8_t nameLength = 0;
  std::uint8_t name[10] = {};
  std::uint8_t Age = 0;
};
// The lesson's variables in their declaration order (X lowest).
struct RecordsVars {
  PersonRecord X, Y;
};
#pragma pack(pop)
static_assert(sizeof(PersonRecord) == 12, "a string[10] and a Byte with no padding");
static_assert(sizeof(RecordsVars) == 24, "two records with no padding");
extern RecordsVars Records;

void RecordsLesson();

extern const LessonRecord RecordsLessonRecord;
