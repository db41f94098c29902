// The lesson table: the record of every lesson, and the lookups the shell
// and the framework make in it.
#pragma once

#include <span>

#include "lessons/lessonrecord.h"

using LessonProc = void (*)();

// Every lesson's record, in the order of the lesson numbers.
std::span<const LessonRecord* const> LessonTable();
// The record of lesson n; nullptr for a number no lesson has.
const LessonRecord* FindLesson(int n);
// The procedure of lesson n (1..28); nullptr for any other n.
LessonProc LessonProcedure(int n);
// The facts of lesson n for the layers below the lessons; nullptr for none.
const LessonFacts* LessonFactsOf(int n);
// The lesson of item n (1-based) of a group's menu; nullptr past its end.
const LessonRecord* LessonInGroup(LessonGroup group, int item);

// The lessons' own state back to its initial values (part of the reset of
// every subsystem).
void ResetLessonsState();
