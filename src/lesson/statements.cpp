#include "lesson/statements.h"

#include "menu/menu.h"

void AddStatements(std::span<const LessonStatement> statements) {
  int n = 0;
  for (const LessonStatement& s : statements)
    MenuAddItem(LessonMenu, ++n, s.text, kActionItem, s.run);
}
