// Pascal texts that lessons show as tables of lines in their own windows
// (not as stepped listings): compiled together with the marked help texts.
// A lesson's table is added to LessonTexts() with one line, e.g.
//   Shown("sounds lesson, Siren", kSirenProgram),
// kind kProgram for a whole program; a fragment names its wrapper lines.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pascal/helpprograms.h"

namespace pascal {

inline MarkedText Shown(std::string name, std::span<const std::string_view> lines,
                        TextKind kind = TextKind::kProgram,
                        std::vector<std::string> before = {}) {
  MarkedText text;
  text.file = std::move(name);
  text.kind = kind;
  text.before = std::move(before);
  for (std::string_view line : lines) text.shown.emplace_back(line);
  return text;
}

// The program texts of the lessons (CP866, as the lesson holds them). No
// lesson of the course shows one yet: the sounds lesson's tables go here.
inline std::vector<MarkedText> LessonTexts() { return {}; }

}  // namespace pascal
