// One record describes each lesson: its number and the group of the main
// menus that lists it (with its item text), its procedure, the facts the
// framework reads (key bar, steps, scratch file), and how its own state is
// copied before a step and put back when the learner takes the step back.
// Each lesson defines its record in its own file; the lesson table
// (lessons.cpp) lists the records, and nothing else lists lessons.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>

#include "screen/shellstate.h"

// The three groups of lessons of the main menu, in its order.
enum class LessonGroup : std::uint8_t { kBasicElements = 1, kScreensAndSounds, kOtherTopics };

// A lesson's own state for step back. Every lesson's state is copied at each
// step (so that nothing a step may touch is missed); running is true only
// for the lesson that runs, the one that owns its scratch file then.
struct LessonStateCopy {
  std::shared_ptr<const void> (*capture)(bool running) = nullptr;
  void (*restore)(const void* copy) = nullptr;
  // False when the copy could not keep everything (the step before it
  // cannot be taken back); nullptr: always complete.
  bool (*complete)(const void* copy) = nullptr;
};

struct LessonRecord {
  int number = 0;  // 1..28, in the order of the menus
  LessonGroup group = LessonGroup::kBasicElements;
  const char* menuText = "";  // the item in its group's menu (CP866), blanks included
  void (*run)() = nullptr;
  LessonFacts facts;
  LessonStateCopy state;
  // Gives back what the lesson holds beyond its variables (blocks of the
  // program's memory) and sets it to its initial state; nullptr: nothing.
  void (*reset)() = nullptr;
};

// The state copy of a lesson whose state is nothing but variables of plain
// bytes (the globals given, in one copy).
template <auto&... Vars>
constexpr LessonStateCopy PlainStateOf() {
  using Copy = std::tuple<std::remove_cvref_t<decltype(Vars)>...>;
  static_assert((std::is_trivially_copyable_v<std::remove_cvref_t<decltype(Vars)>> && ...),
                "a lesson's variables are plain bytes");
  return {
      .capture = [](bool) -> std::shared_ptr<const void> {
        return std::make_shared<const Copy>(Vars...);
      },
      .restore = [](const void* copy) { std::tie(Vars...) = *static_cast<const Copy*>(copy); },
  };
}
