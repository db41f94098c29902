// Lesson 24: recursion. A stepping lesson: a twelve-line program with the
// recursive procedure R(X : Word) runs line by line, and every call pushes
// its frame (X, the return line, the caller's BP) onto the stack view while
// every return pops it; the data window shows X living at a stack address.
#pragma once

#include <cstdint>

#include "lessons/lessonrecord.h"

#pragma pack(push, 1)
// The program's variables and the frame-pointer register, consecutive
// (Start lowest), then the four bytes of the far address that X's row shows
// while no activation of R exists.
struct RecursionVars {
  std::uint16_t Start = 0, Finish = 0, BP = 0;
  std::uint8_t NowhereAddress[4] = {};
};
#pragma pack(pop)

// The parameter of R, kept apart from the program's variables: one X for
// all activations, and the word of memory that X's row shows while it
// stands for no variable.
struct RecursionParameter {
  std::uint16_t X = 0;
  std::uint16_t Nowhere = 0;
};

extern RecursionVars Recursion;
extern RecursionParameter RecursionX;

void RecursionLesson();

extern const LessonRecord RecursionLessonRecord;
