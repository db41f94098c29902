// Lesson 20: sounds made only of tones and pauses. The lesson menu holds
// thirteen effects; choosing one shows its program text in the left window
// and plays it on the speaker. Most effects repeat until Esc or a hot key;
// Heart and Dive play once.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "lessons/lessonrecord.h"

struct SoundsVars {
  // The last key read while an effect plays; 0 when the effect starts.
  std::uint8_t SoundKey = 0;
};
extern SoundsVars SoundsData;

// The text each effect shows in the left window, one entry a line, in
// UTF-8. Nine are whole Pascal programs in plain ASCII; Swamp, Door, Dive and
// Forest show one line that sends the learner to ECHOLAB.PAS.
extern const std::array<std::string_view, 18> kFaucetText;
extern const std::array<std::string_view, 17> kPhoneText;
extern const std::array<std::string_view, 18> kTestText;
extern const std::array<std::string_view, 17> kAlertText;
extern const std::array<std::string_view, 14> kComputerText;
extern const std::array<std::string_view, 21> kSirenText;
extern const std::array<std::string_view, 21> kHorseText;
extern const std::array<std::string_view, 1> kSwampText;
extern const std::array<std::string_view, 21> kHeartText;
extern const std::array<std::string_view, 1> kDoorText;
extern const std::array<std::string_view, 21> kBottleText;
extern const std::array<std::string_view, 1> kDiveText;
extern const std::array<std::string_view, 1> kForestText;

// The texts by menu item (index 0 is item 1).
extern const std::array<std::span<const std::string_view>, 13> kSoundTexts;

void SoundsLesson();

extern const LessonRecord SoundsLessonRecord;
