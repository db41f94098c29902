// The statements of a lesson menu, each text declared beside what it does,
// so that a statement cannot move without its action.
#pragma once

#include <span>
#include <string_view>

struct LessonStatement {
  std::string_view text;  // CP866
  void (*run)();
};

// Makes the statements items 1..N of the lesson menu, in their order.
void AddStatements(std::span<const LessonStatement> statements);
