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
// False when the copy could not keep everything of the lesson.
bool SnapshotComplete(const LessonSnapshot& snapshot);

// The lessons' own state (their variables, nodes and scratch files) is
// copied by the lessons, which lie above this framework: start-up installs
// the copy and its restore here.
struct LessonsStateCopier {
  std::shared_ptr<const void> (*copy)() = nullptr;
  void (*restore)(const void* copy) = nullptr;
  bool (*complete)(const void* copy) = nullptr;
};
void InstallLessonsStateCopier(LessonsStateCopier copier);
