// A copy of everything the lessons keep of their own, each lesson's part
// made by its record's state copy: their variables, the sorting numbers,
// the heap model, the linked list with the bytes of its nodes, the binary
// tree, and the scratch file of the file lesson that runs with the state of
// its open handle. Taken before a step of a lesson and put back when the
// learner takes the step back.
#pragma once

#include <memory>

struct LessonsCopy;

// The copy of the lessons' state now.
std::shared_ptr<const LessonsCopy> CopyLessonsState();
// Puts a copy back: the variables, the nodes (blocks taken or given back so
// that the lists own exactly the nodes of the copy), the scratch file's
// bytes and its handle's mode and position (a file whose handle cannot be
// opened again is closed, and its row shows it so).
void RestoreLessonsState(const LessonsCopy& copy);
// False when the copy could not keep everything (a scratch file too large
// to copy, or one that could not be read): such a step cannot be taken back.
bool LessonsCopyComplete(const LessonsCopy& copy);
