// The whole state of a lesson at one moment: the screen with its cursor and
// text window, the lesson's windows with what they keep of the screen under
// them, the statement menu, the variable table, the listing, the stack view,
// the value input, the random generator, and the lessons' own variables,
// nodes and scratch files. A step taken back puts such a copy back.
#pragma once

#include <memory>

struct LessonSnapshot;

std::shared_ptr<const LessonSnapshot> CaptureLesson();
void RestoreLesson(const LessonSnapshot& snapshot);
