/*
 * Walks the lesson table to build, check and put back a copy made of untyped parts. Parts are
 * matched to lessons by index alone, so each goes back to the callbacks of the record that
 * captured it, which know its real type.
 */
#include "lessons/lessonstate.h"

#include <vector>

#include "lessons/lessons.h"
#include "screen/shellstate.h"

struct LessonsCopy {
  // One part per record of the lesson table, in its order; empty for a
  // lesson without a state copy.
  std::vector<std::shared_ptr<const void>> parts;
};

std::shared_ptr<const LessonsCopy> CopyLessonsState() {
  auto c = std::make_shared<LessonsCopy>();
  for (const LessonRecord* lesson : LessonTable()) {
    const LessonStateCopy& state = lesson->state;
    // A null part is pushed too, as for Sounds, to keep later indexes in line with the table.
    c->parts.push_back(state.capture ? state.capture(lesson->number == Shell.LessonNumber)
                                     : nullptr);
  }
  return c;
}

bool LessonsCopyComplete(const LessonsCopy& c) {
  const auto lessons = LessonTable();
  for (std::size_t i = 0; i < lessons.size() && i < c.parts.size(); ++i) {
    const LessonStateCopy& state = lessons[i]->state;
    // A null part or a missing complete callback counts as complete.
    if (c.parts[i] && state.complete && !state.complete(c.parts[i].get())) return false;
  }
  return true;
}

void RestoreLessonsState(const LessonsCopy& c) {
  const auto lessons = LessonTable();
  for (std::size_t i = 0; i < lessons.size() && i < c.parts.size(); ++i) {
    const LessonStateCopy& state = lessons[i]->state;
    if (c.parts[i] && state.restore) state.restore(c.parts[i].get());
  }
}
