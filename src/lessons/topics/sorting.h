// Lesson 22: sorting. Ten numbers 0..99 in a chosen initial order (random,
// ascending, descending) are sorted by one of four methods - bubble sort,
// insertion sort, Shell sort and quick sort - while the learner watches:
// every comparison and every exchange shown on the two numbers concerned,
// one step per key or automatically every 500 ms. Below the picture a fixed
// table gives the seconds each method needs for 1000 numbers.
#pragma once

#include <array>
#include <cstdint>

#include "lessons/lessonrecord.h"

inline constexpr int kSortCount = 10;

struct SortingState {
  // The numbers being sorted and shown; element k (1..10) is Numbers[k - 1].
  std::array<std::uint8_t, kSortCount> Numbers{};
  // The numbers of the initial order chosen last; every sort starts from
  // them, so the same method can be watched again on the same numbers.
  std::array<std::uint8_t, kSortCount> SavedNumbers{};
  std::uint8_t InitialOrder = 0;  // 0 random, 1 ascending, 2 descending
  bool AutoMode = false;          // false: one step per key
};
extern SortingState Sorting;

void ResetSortingState();

void SortingLesson();

extern const LessonRecord SortingLessonRecord;
