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

LessonProc LessonProcedure(int n) {
  // Lesson n as the main menu tree numbers it.
  static constexpr std::array<LessonProc, 29> kLessons = {
      nullptr,
      &IntegersLesson,   &WordsLesson,      &CharsLesson,      &RealsLesson,
      &IfLesson,         &CaseLesson,       &ForLesson,        &WhileLesson,
      &RepeatLesson,     &ScalarLesson,     &SetsLesson,       &StringsLesson,
      &ArraysLesson,     &RecordsLesson,    &ProceduresLesson, &ParametersLesson,
      &TextFileLesson,   &TypedFileLesson,  &ColoursLesson,    &SoundsLesson,
      &WindowsLesson,    &SortingLesson,    &StacksLesson,     &RecursionLesson,
      &PointersLesson,   &HeapLesson,       &LinkedListLesson, &BinaryTreeLesson,
  };
  return n >= 1 && n <= 28 ? kLessons[n] : nullptr;
}

void ResetLessonsState() {
  // The lessons that hold blocks of the program's memory give them back.
  ResetLinkedListState();
  ResetBinaryTreeState();
  ResetHeapModelState();
  ResetSortingState();
}
