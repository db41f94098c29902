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

#include "lessons/screen/soundslesson.h"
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

// The program texts of the lessons, as the lesson holds them: the sounds
// lesson's whole programs (its other four effects point to ECHOLAB.PAS,
// which the sounds lesson's own test compiles and plays).
inline std::vector<MarkedText> LessonTexts() {
  return {
      Shown("sounds lesson, Faucet", kFaucetText),
      Shown("sounds lesson, Phone", kPhoneText),
      Shown("sounds lesson, Test", kTestText),
      Shown("sounds lesson, Alert", kAlertText),
      Shown("sounds lesson, Computer", kComputerText),
      Shown("sounds lesson, Siren", kSirenText),
      Shown("sounds lesson, Horse", kHorseText),
      Shown("sounds lesson, Heart", kHeartText),
      Shown("sounds lesson, Bottle", kBottleText),
  };
}

}  // namespace pascal
