// The learner's progress as data: for every lesson how often it was opened
// and when last, the steps taken, whether its example was run to the end,
// the statements of its menu used, and the result of each question; the
// last lesson chosen. Its text form is the progress file (a small,
// versioned text file, read strictly), and two progresses are merged so
// that two courses of one learner lose nothing of each other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kProgressLessons = 28;
inline constexpr int kProgressQuestions = 10;
inline constexpr int kProgressMenuItems = 25;
// Counters stop here, so that every value keeps its text form.
inline constexpr std::uint32_t kProgressCounterLimit = 999999999;

// Ordered from worst to best: a merge keeps the better result.
enum class QuestionResult : std::uint8_t {
  kNone = 0,   // not yet answered right
  kShown,      // the right answer was given after wrong tries: not earned
  kLater,      // answered right after wrong tries
  kFirst,      // answered right at the first try
};

struct QuestionProgress {
  QuestionResult result = QuestionResult::kNone;
  std::uint32_t wrong = 0;  // wrong answers given, all visits together
  bool hint = false;        // the hint was opened (F1)
  bool operator==(const QuestionProgress&) const = default;
  bool Empty() const { return *this == QuestionProgress{}; }
};

struct LessonProgress {
  std::uint32_t opened = 0;  // how often the lesson was started
  std::uint32_t date = 0;    // last opened, as YYYYMMDD; 0 = never
  std::uint32_t steps = 0;   // statements and lines carried out
  bool finished = false;     // the example was run to its end
  std::uint32_t used = 0;    // bit n - 1: statement n of its menu was used
  std::array<QuestionProgress, kProgressQuestions> questions{};
  bool operator==(const LessonProgress&) const = default;
  bool Empty() const { return *this == LessonProgress{}; }
};

struct ProgressData {
  std::array<LessonProgress, kProgressLessons> lessons{};  // lesson n is [n - 1]
  int lastLesson = 0;  // 1..28; 0 = none chosen yet
  bool operator==(const ProgressData&) const = default;

  LessonProgress& Lesson(int n) { return lessons[static_cast<std::size_t>(n - 1)]; }
  const LessonProgress& Lesson(int n) const { return lessons[static_cast<std::size_t>(n - 1)]; }
};

// The first line of the file, with the version of the format.
inline constexpr std::string_view kProgressHeader = "nimbo-progress 1";
// Files larger than this are no progress file.
inline constexpr std::size_t kProgressFileLimit = 65536;

// The place of lesson n in the main menus: the group's item in the main
// menu (1..3) and the lesson's item in the group's menu.
struct LessonPlace {
  int group = 0, item = 0;
};
LessonPlace PlaceOfLesson(int n);

std::string FormatProgress(const ProgressData& data);

enum class ProgressParse { kRead, kDamaged, kOtherVersion };
// Reads the text of a progress file; anything but a file in exactly the
// documented form is refused (out is then left as it was).
ProgressParse ParseProgress(std::string_view text, ProgressData& out);

// What the file holds after a write: the file as it is now, with the
// changes made here since base (what this course last read or wrote)
// applied to it. Counters add their increase, flags and used statements
// are joined, a question keeps the better result, the last lesson is ours
// when we chose one since.
ProgressData MergeProgress(const ProgressData& file, const ProgressData& base,
                           const ProgressData& mine);
