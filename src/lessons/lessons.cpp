#include "lessons/lessons.h"

#include <array>

#include "lessons/basic/arrays.h"
#include "lessons/basic/chars.h"
#include "lessons/basic/ifcase.h"
#include "lessons/basic/integers.h"
#include "lessons/basic/loops.h"
#include "lessons/basic/procedures.h"
#include "lessons/basic/reals.h"
#include "lessons/basic/records.h"
#include "lessons/basic/scalar.h"
#include "lessons/basic/sets.h"
#include "lessons/basic/strings.h"
#include "lessons/basic/textfile.h"
#include "lessons/basic/typedfile.h"
#include "lessons/basic/words.h"
#include "lessons/screen/colourslesson.h"
#include "lessons/screen/soundslesson.h"
#include "lessons/screen/windowslesson.h"
#include "lessons/topics/binarytree.h"
#include "lessons/topics/heaplesson.h"
#include "lessons/topics/linkedlist.h"
#include "lessons/topics/pointers.h"
#include "lessons/topics/recursion.h"
#include "lessons/topics/sorting.h"
#include "lessons/topics/stacks.h"

namespace {

// The lessons in the order of their numbers: the order of the main menus.
constexpr std::array<const LessonRecord*, 28> kLessonTable = {
    &IntegersLessonRecord,   &WordsLessonRecord,      &CharsLessonRecord,
    &RealsLessonRecord,      &IfLessonRecord,         &CaseLessonRecord,
    &ForLessonRecord,        &WhileLessonRecord,      &RepeatLessonRecord,
    &ScalarLessonRecord,     &SetsLessonRecord,       &StringsLessonRecord,
    &ArraysLessonRecord,     &RecordsLessonRecord,    &ProceduresLessonRecord,
    &ParametersLessonRecord, &TextFileLessonRecord,   &TypedFileLessonRecord,
    &ColoursLessonRecord,    &SoundsLessonRecord,     &WindowsLessonRecord,
    &SortingLessonRecord,    &StacksLessonRecord,     &RecursionLessonRecord,
    &PointersLessonRecord,   &HeapLessonRecord,       &LinkedListLessonRecord,
    &BinaryTreeLessonRecord,
};

}  // namespace

std::span<const LessonRecord* const> LessonTable() { return kLessonTable; }

const LessonRecord* FindLesson(int n) {
  for (const LessonRecord* lesson : kLessonTable)
    if (lesson->number == n) return lesson;
  return nullptr;
}

LessonProc LessonProcedure(int n) {
  const LessonRecord* lesson = FindLesson(n);
  return lesson ? lesson->run : nullptr;
}

const LessonFacts* LessonFactsOf(int n) {
  const LessonRecord* lesson = FindLesson(n);
  return lesson ? &lesson->facts : nullptr;
}

const LessonRecord* LessonInGroup(LessonGroup group, int item) {
  int seen = 0;
  for (const LessonRecord* lesson : kLessonTable)
    if (lesson->group == group && ++seen == item) return lesson;
  return nullptr;
}

void ResetLessonsState() {
  for (const LessonRecord* lesson : kLessonTable)
    if (lesson->reset) lesson->reset();
}
