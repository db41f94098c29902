// The statements of a lesson menu, each text declared beside what it does,
// so that a statement cannot move without its action.
#pragma once

#include <span>

struct LessonStatement {
  const char* text;  // CP866 (plain ASCII in every statement)
  void (*run)();
};

// Makes the statements items 1..N of the lesson menu, in their order.
void AddStatements(std::span<const LessonStatement> statements);
