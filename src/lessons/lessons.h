// The lesson procedures by lesson number.
#pragma once

// The procedure of lesson n (1..28); nullptr for any other n.
using LessonProc = void (*)();
LessonProc LessonProcedure(int n);

// The lessons' own state back to its initial values (part of the reset of
// every subsystem).
void ResetLessonsState();
