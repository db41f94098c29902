// Lessons 5 and 6: how a chain of if, else if and else and a case statement
// choose a branch. Both are stepping lessons: the example program stands as
// a listing, and the lesson walks through it line by line, choosing the next
// line from the character C that the learner typed.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The one variable of either lesson.
struct IfCaseVars {
  std::uint8_t C = 0;  // Char
};
#pragma pack(pop)
extern IfCaseVars IfExample;
extern IfCaseVars CaseExample;

void IfLesson();
void CaseLesson();

extern const LessonRecord IfLessonRecord;
extern const LessonRecord CaseLessonRecord;
