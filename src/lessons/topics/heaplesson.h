// Lesson 26: heap allocation. The heap of a Pascal program modelled as a
// table of blocks in address order, drawn in the left window with the top of
// the heap above the last block; New, Dispose, GetMem, FreeMem, Mark and
// Release on the two pointers P1 and P2 split and merge the blocks of the
// model (never of the real heap), and two statements move a pointer to the
// next or the previous block.
#pragma once

#include <array>
#include <cstdint>

#include "lesson/vartable.h"
#include "lessons/lessonrecord.h"

inline constexpr int kHeapBlockCount = 100;

struct HeapModelState {
  // One block of the model: the live blocks lie one above the other, each
  // starting where the one below it ends.
  struct HeapBlock {
    std::int32_t size = 0;  // bytes
    std::uint8_t free = 0;  // 1 = free, 0 = taken
    FarAddress address = 0;
  };
  // Entries 1..100 (entry 0 is not used); the live blocks are the entries
  // 1..HeapTopIndex - 1.
  std::array<HeapBlock, kHeapBlockCount + 1> BlockTable{};
  int HeapTopIndex = 2;  // 2..101
  // Indices into BlockTable; 0 is nil.
  std::uint16_t P1 = 0, P2 = 0;
  int ViewTop = 15;  // the highest index the picture shows; at least 15
  std::int32_t ShownMemAvail = 0;  // the free bytes of all free blocks
  std::int32_t ShownMaxAvail = 0;  // the largest free block
  // The size GetMem and FreeMem use; the lesson's one data-window row.
  std::uint16_t X = 0;
};
extern HeapModelState HeapModel;

void ResetHeapModelState();

void HeapLesson();

extern const LessonRecord HeapLessonRecord;
