/*
 * Turns a ProgressData into the lines of the progress file, reads such lines back, and merges two
 * progresses by their changes since a common base. Formatting and parsing are two halves of one
 * contract: names, field order and line order written by FormatProgress are exactly what
 * ParseProgress demands, so a change to one needs the same change in the other. Parsing hands each
 * line to a LineReader, whose fields must be asked for in file order, and fills a local
 * ProgressData that reaches the caller only when every line was good. Merging does no input or
 * output and returns a new value.
 */
#include "lesson/progressdata.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

// The groups hold 18, 3 and 7 lessons: lesson 20 gives {2, 2} and lesson 28 gives {3, 7}. A number
// out of range gives {0, 0}. ParseLastLine compares a file's group and item with this result, so
// moving a lesson makes files that name it as the last one count as damaged.
LessonPlace PlaceOfLesson(int n) {
  if (n >= 1 && n <= 18) return {1, n};
  if (n >= 19 && n <= 21) return {2, n - 18};
  if (n >= 22 && n <= kProgressLessons) return {3, n - 21};
  return {};
}

namespace {

// Indexed by the value of QuestionResult, for writing and for reading, so the order must stay that
// of the enum.
constexpr std::string_view kResultNames[] = {"none", "shown", "later", "first"};

std::string Number(std::uint32_t v) { return std::to_string(v); }

// 20240305 becomes 2024-03-05: 20240305 / 10000 is 2024, 202403 % 100 is 3, and the last two
// digits are the day.
std::string DateText(std::uint32_t date) {
  if (date == 0) return "-";
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", date / 10000, date / 100 % 100,
                date % 100);
  return text;
}

// Walks the bits from the lowest, which gives the rising order ParseUsed insists on: used = 5
// (bits 0 and 2) becomes "1,3". Bits above kProgressMenuItems are not written.
std::string UsedText(std::uint32_t used) {
  std::string text;
  for (int item = 1; item <= kProgressMenuItems; ++item) {
    if (!(used & (1u << (item - 1)))) continue;
    if (!text.empty()) text += ',';
    text += Number(static_cast<std::uint32_t>(item));
  }
  return text.empty() ? "-" : text;
}

std::uint32_t Add(std::uint32_t a, std::int64_t delta) {
  // Summed in 64 bits so that a negative delta does not wrap: 5 with -8 is held at 0, not turned
  // into a huge count.
  const std::int64_t sum = std::int64_t{a} + delta;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(sum, 0, kProgressCounterLimit));
}

// Reading: one line is a keyword and blank-separated fields, each field
// exactly the name expected at its place, "=", and a value.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : rest_(line) {}

  std::optional<std::string_view> Word() {
    if (rest_.empty()) return std::nullopt;
    const std::size_t blank = rest_.find(' ');
    const std::string_view word = rest_.substr(0, blank);
    rest_ = blank == std::string_view::npos ? std::string_view{} : rest_.substr(blank + 1);
    // After "a " the rest is as empty as after "a"; the flag keeps the two apart, so that AtEnd
    // refuses a line ending in a blank.
    if (blank != std::string_view::npos && rest_.empty()) trailingBlank_ = true;
    if (word.empty()) return std::nullopt;  // two blanks
    return word;
  }
  // The word is used up even when it does not match, so a field cannot be tried again under
  // another name. For "steps", "steps=12" gives "12". The length test refuses "steps=" without a
  // value and keeps the index of '=' inside the word.
  std::optional<std::string_view> Field(std::string_view name) {
    const std::optional<std::string_view> word = Word();
    if (!word || word->size() <= name.size() + 1 || !word->starts_with(name) ||
        (*word)[name.size()] != '=')
      return std::nullopt;
    return word->substr(name.size() + 1);
  }
  bool AtEnd() const { return rest_.empty() && !trailingBlank_; }

 private:
  // A view into the text given to ParseProgress, which must outlive the reader and the words it
  // returns.
  std::string_view rest_;
  bool trailingBlank_ = false;
};

// Digits only, no sign, no leading zero, at most the counter limit.
std::optional<std::uint32_t> ParseNumber(std::optional<std::string_view> text,
                                         std::uint32_t limit = kProgressCounterLimit) {
  // Nine digits are at most 999999999, which fits 32 bits, so the conversion cannot overflow. "0"
  // passes and "07" does not, which leaves each number one spelling.
  if (!text || text->empty() || text->size() > 9 || (text->size() > 1 && text->front() == '0'))
    return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // from_chars stops without an error at the first character that is no digit; comparing end with
  // the end of the text is what refuses "12x".
  if (error != std::errc{} || end != text->data() + text->size() || value > limit)
    return std::nullopt;
  return value;
}

bool LeapYear(std::uint32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "-" is a valid date and gives 0; an empty optional means the field is missing or malformed.
std::optional<std::uint32_t> ParseDate(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  if (*text == "-") return 0;
  if (text->size() != 10 || (*text)[4] != '-' || (*text)[7] != '-') return std::nullopt;
  const auto part = [&](std::size_t at, std::size_t length) -> std::optional<std::uint32_t> {
    std::uint32_t v = 0;
    for (char c : text->substr(at, length)) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return v;
  };
  const auto y = part(0, 4), m = part(5, 2), d = part(8, 2);
  // The month must be checked before it serves as an index into kDays below.
  if (!y || !m || !d || *y < 1970 || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
  constexpr std::uint32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2024-02-29 passes with 29 days; 2100-02-29 is refused, since 2100 divides by 100 but not by
  // 400.
  const std::uint32_t days = kDays[*m - 1] + (*m == 2 && LeapYear(*y) ? 1 : 0);
  if (*d > days) return std::nullopt;
  return *y * 10000 + *m * 100 + *d;
}

std::optional<bool> ParseFlag(std::optional<std::string_view> text) {
  // A missing field compares unequal to both words and so falls through to the refusal.
  if (text == "yes") return true;
  if (text == "no") return false;
  return std::nullopt;
}

// "-" or item numbers in rising order, separated by commas.
std::optional<std::uint32_t> ParseUsed(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  if (*text == "-") return 0;
  std::uint32_t used = 0;
  int previous = 0;
  std::string_view rest = *text;
  for (;;) {
    const std::size_t comma = rest.find(',');
    const auto item = ParseNumber(rest.substr(0, comma), kProgressMenuItems);
    // Requiring a rise also rules out duplicates: "3,3" is refused. A comma at the end leaves an
    // empty rest, which ParseNumber has already refused.
    if (!item || *item == 0 || static_cast<int>(*item) <= previous) return std::nullopt;
    used |= 1u << (*item - 1);
    previous = static_cast<int>(*item);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return used;
}

std::optional<QuestionResult> ParseResult(std::optional<std::string_view> text) {
  for (std::size_t i = 0; i < std::size(kResultNames); ++i)
    if (text == kResultNames[i]) return static_cast<QuestionResult>(i);
  return std::nullopt;
}

// "<lesson>.<question>", both in range.
bool ParseQuestionName(std::optional<std::string_view> text, int& lesson, int& question) {
  if (!text) return false;
  const std::size_t dot = text->find('.');
  if (dot == std::string_view::npos) return false;
  const auto l = ParseNumber(text->substr(0, dot), kProgressLessons);
  // Everything after the first dot must be one number, so "3.4.5" fails here.
  const auto q = ParseNumber(text->substr(dot + 1), kProgressQuestions);
  if (!l || !q || *l == 0 || *q == 0) return false;
  lesson = static_cast<int>(*l);
  question = static_cast<int>(*q);
  return true;
}

bool ParseLastLine(LineReader& r, ProgressData& data) {
  const auto lesson = ParseNumber(r.Field("lesson"), kProgressLessons);
  const auto group = ParseNumber(r.Field("group"), 3);
  const auto item = ParseNumber(r.Field("item"), 18);
  if (!lesson || !group || !item || *lesson == 0 || !r.AtEnd()) return false;
  const LessonPlace place = PlaceOfLesson(static_cast<int>(*lesson));
  // Group and item repeat what the lesson number already says, and a line that contradicts itself
  // is refused: lesson=20 needs group=2 item=2.
  if (place.group != static_cast<int>(*group) || place.item != static_cast<int>(*item))
    return false;
  data.lastLesson = static_cast<int>(*lesson);
  return true;
}

bool ParseLessonLine(LineReader& r, LessonProgress& lesson) {
  const auto opened = ParseNumber(r.Field("opened"));
  const auto date = ParseDate(r.Field("date"));
  const auto steps = ParseNumber(r.Field("steps"));
  const auto finished = ParseFlag(r.Field("end"));
  const auto used = ParseUsed(r.Field("used"));
  // Nothing is stored until the whole line has been checked. The questions of the lesson are left
  // alone, as they have lines of their own.
  if (!opened || !date || !steps || !finished || !used || !r.AtEnd()) return false;
  // A lesson opened has the date it was last opened, and only such a one.
  if ((*opened == 0) != (*date == 0)) return false;
  lesson.opened = *opened;
  lesson.date = *date;
  lesson.steps = *steps;
  lesson.finished = *finished;
  lesson.used = *used;
  return true;
}

bool ParseQuestionLine(LineReader& r, QuestionProgress& q) {
  const auto result = ParseResult(r.Field("result"));
  const auto wrong = ParseNumber(r.Field("wrong"));
  const auto hint = ParseFlag(r.Field("hint"));
  if (!result || !wrong || !hint || !r.AtEnd()) return false;
  q = {*result, *wrong, *hint};
  return true;
}

}  // namespace

std::string FormatProgress(const ProgressData& data) {
  std::string text(kProgressHeader);
  text += '\n';
  if (data.lastLesson >= 1 && data.lastLesson <= kProgressLessons) {
    const LessonPlace place = PlaceOfLesson(data.lastLesson);
    text += "last lesson=" + Number(static_cast<std::uint32_t>(data.lastLesson)) +
            " group=" + Number(static_cast<std::uint32_t>(place.group)) +
            " item=" + Number(static_cast<std::uint32_t>(place.item)) + "\n";
  }
  for (int n = 1; n <= kProgressLessons; ++n) {
    const LessonProgress& l = data.Lesson(n);
    // Empty also looks at the questions, so a lesson never opened but with a question noted still
    // gets its line. The question lines need it, because ParseProgress accepts them only after the
    // line of their lesson.
    if (l.Empty()) continue;
    text += "lesson " + Number(static_cast<std::uint32_t>(n)) + " opened=" + Number(l.opened) +
            " date=" + DateText(l.date) + " steps=" + Number(l.steps) +
            " end=" + (l.finished ? "yes" : "no") + " used=" + UsedText(l.used) + "\n";
    for (int q = 1; q <= kProgressQuestions; ++q) {
      const QuestionProgress& p = l.questions[static_cast<std::size_t>(q - 1)];
      if (p.Empty()) continue;
      text += "question " + Number(static_cast<std::uint32_t>(n)) + "." +
              Number(static_cast<std::uint32_t>(q)) +
              " result=" + std::string(kResultNames[static_cast<int>(p.result)]) +
              " wrong=" + Number(p.wrong) + " hint=" + (p.hint ? "yes" : "no") + "\n";
    }
  }
  return text;
}

ProgressParse ParseProgress(std::string_view text, ProgressData& out) {
  // The final newline is more than a sign of a complete file: the loop below relies on finding one
  // for each line. Without it, end + 1 would wrap to 0 and the loop would never advance. A text
  // that is not empty also guarantees a first line.
  if (text.size() > kProgressFileLimit || text.empty() || text.back() != '\n')
    return ProgressParse::kDamaged;
  std::vector<std::string_view> lines;
  for (std::string_view rest = text; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  if (lines.front() != kProgressHeader) {
    // Another version of the format is told apart from a damaged file.
    constexpr std::string_view kName = "nimbo-progress ";
    const std::string_view first = lines.front();
    // "nimbo-progress 2" is another version, while "nimbo-progress x" is damaged.
    const bool version = first.starts_with(kName) &&
                         ParseNumber(first.substr(kName.size()), kProgressCounterLimit).has_value();
    return version ? ProgressParse::kOtherVersion : ProgressParse::kDamaged;
  }

  ProgressData data;
  int lesson = 0;        // the lesson of the last lesson line
  int lastQuestion = 0;  // the last question line of that lesson
  for (std::size_t i = 1; i < lines.size(); ++i) {
    LineReader r(lines[i]);
    const std::optional<std::string_view> keyword = r.Word();
    // Stays false for an empty line or an unknown keyword, so either makes the whole file damaged.
    bool ok = false;
    if (keyword == "last") {
      // Only right after the header, and once.
      ok = i == 1 && ParseLastLine(r, data);
    } else if (keyword == "lesson") {
      const auto n = ParseNumber(r.Word(), kProgressLessons);
      // Lesson numbers must rise, which refuses a second line for a lesson. As the count starts at
      // 0, it also refuses lesson 0 before it could be used as an index.
      ok = n && static_cast<int>(*n) > lesson && ParseLessonLine(r, data.Lesson(static_cast<int>(*n)));
      if (ok) {
        lesson = static_cast<int>(*n);
        lastQuestion = 0;
      }
    } else if (keyword == "question") {
      int l = 0, q = 0;
      // With lesson still 0, no question line can match, since ParseQuestionName refuses 0; a
      // question before the first lesson line is therefore damage.
      ok = ParseQuestionName(r.Word(), l, q) && l == lesson && q > lastQuestion &&
           ParseQuestionLine(r, data.Lesson(l).questions[static_cast<std::size_t>(q - 1)]);
      if (ok) lastQuestion = q;
    }
    if (!ok) return ProgressParse::kDamaged;
  }
  out = data;
  return ProgressParse::kRead;
}

ProgressData MergeProgress(const ProgressData& file, const ProgressData& base,
                           const ProgressData& mine) {
  // Starting from the file keeps what another course wrote; only differences between mine and base
  // are put on top. With opened 7 in the file, 5 in base and 6 in mine, the result is 7 + 1 = 8.
  ProgressData merged = file;
  for (int n = 1; n <= kProgressLessons; ++n) {
    LessonProgress& m = merged.Lesson(n);
    const LessonProgress& b = base.Lesson(n);
    const LessonProgress& o = mine.Lesson(n);
    m.opened = Add(m.opened, std::int64_t{o.opened} - b.opened);
    m.steps = Add(m.steps, std::int64_t{o.steps} - b.steps);
    // Dates as YYYYMMDD compare as numbers in calendar order, so the larger one is the later. An
    // unchanged date is not brought back into a file that was cleared meanwhile.
    if (o.date != b.date) m.date = std::max(m.date, o.date);
    if (o.finished && !b.finished) m.finished = true;
    // Only bits new since base are added: mine 7 and base 3 contribute 4.
    m.used |= o.used & ~b.used;
    for (std::size_t q = 0; q < m.questions.size(); ++q) {
      QuestionProgress& mq = m.questions[q];
      const QuestionProgress& bq = b.questions[q];
      const QuestionProgress& oq = o.questions[q];
      // The comparison with base comes first so that an old result does not return: if the file
      // says kNone while base and mine both say kLater, kNone stays. Only an improvement made here
      // competes with the file's result.
      if (oq.result > bq.result) mq.result = std::max(mq.result, oq.result);
      mq.wrong = Add(mq.wrong, std::int64_t{oq.wrong} - bq.wrong);
      if (oq.hint && !bq.hint) mq.hint = true;
    }
    // A lesson opened has a date (the other course may have cleared it).
    if (m.opened == 0) m.date = 0;
    else if (m.date == 0) m.date = o.date != 0 ? o.date : b.date;
  }
  // A choice made here since base wins over the file's; going back to 0 is not carried over, and
  // the file's last lesson stays.
  if (mine.lastLesson != base.lastLesson && mine.lastLesson != 0)
    merged.lastLesson = mine.lastLesson;
  return merged;
}
