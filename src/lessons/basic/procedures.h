// Lessons 15 and 16: how a program jumps into a subprogram and back. Both are
// stepping lessons: the listing is walked in the order of the real flow of
// control, the main program up to a call, the subprogram's lines, then the
// rest of the main program.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// Lesson 15: the main program's variables, X lowest.
struct ProceduresVars {
  std::int16_t X = 0, Y = 0;
};

// Lesson 16: the parameters of Proc lie below the main program's X and Y, as
// a call puts them on the stack: the value parameter A, then B standing for
// the variable parameter, then the call's return address and saved frame
// pointer, then X and Y. So the data window shows A and B as stack variables.
struct ParametersVars {
  std::int16_t A = 0, B = 0;
  std::uint8_t frame[4] = {};
  std::int16_t X = 0, Y = 0;
};
#pragma pack(pop)
extern ProceduresVars Procedures;
extern ParametersVars Parameters;

void ProceduresLesson();
void ParametersLesson();

extern const LessonRecord ProceduresLessonRecord;
extern const LessonRecord ParametersLessonRecord;
