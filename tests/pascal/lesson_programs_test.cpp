// The programs of the stepping lessons, compiled by Free Pascal and run on a
// table of inputs: what each compiled program writes must be what the
// lesson's I/O window shows for the same inputs, line by line. The listing
// comes from the lesson itself (read from the source window's lines once the
// lesson has loaded them), so an edit of a lesson's listing is checked; the
// test adds only what the listing does not show: the declarations.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lesson/listing.h"
#include "lesson/msgbox.h"
#include "lesson/vartable.h"
#include "pascal/fpc.h"
#include "runtime/cp866.h"
#include "scenario/shell_fixture.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/startup.h"

namespace {

using Inputs = std::vector<std::string>;

struct SteppingLesson {
  int number;
  const char* name;
  // What the compiled program needs beyond the listing; a listing that does
  // not end in "end." is the main part of the program.
  const char* declarations;
  // Variables whose final values the program writes after its last line,
  // compared with the lesson's data window (for a lesson that writes nothing).
  std::vector<std::string> finalValues;
  // The table of inputs: every branch, the bounds, loops run 0, 1 and many
  // times, and Integer wrap-around.
  std::vector<Inputs> runs;
};

const std::vector<SteppingLesson>& Lessons() {
  static const std::vector<SteppingLesson> lessons = {
      {5, "If", "var C: Char;", {},
       {{"A"}, {"Z"}, {"M"}, {"a"}, {"z"}, {"m"}, {"@"}, {"["}, {"`"}, {"{"}, {"5"}, {" "}, {"~"}}},
      {6, "Case",
       "const Number = 'Number'; Upper = 'Upper case'; Lower = 'Lower case';\n"
       "  Special = 'Special';\nvar C: Char;",
       {},
       {{"0"}, {"9"}, {"/"}, {":"}, {"A"}, {"Z"}, {"@"}, {"["}, {"a"}, {"z"}, {"`"}, {"{"}, {" "}, {"~"}}},
      {7, "For", "var I, Strt, Stop: Integer;", {},
       {{"1", "3"}, {"5", "4"}, {"7", "7"}, {"-1", "1"}, {"32766", "32767"}, {"-32768", "-32766"},
        {"32767", "-32768"}, {"-3", "12"}}},
      {8, "While", "var I, Limit, Add: Integer;", {},
       {{"1", "5", "2"}, {"6", "5", "1"}, {"5", "5", "1"}, {"-9", "-4", "3"}, {"0", "20", "1"},
        // I + Add wraps to a large positive value above Limit: one pass.
        {"-32000", "0", "-1000"}, {"-32768", "-32768", "-1"}, {"32767", "-32768", "5"}}},
      {9, "Repeat", "var I, Limit, Add: Integer;", {},
       {{"6", "5", "1"}, {"1", "5", "2"}, {"4", "5", "1"}, {"0", "15", "1"},
        // Wrap-around: downward to 32767 (above Limit), upward through
        // -32768 (below Limit: the loop goes on).
        {"-32768", "0", "-1"}, {"32767", "-32767", "1"}, {"32000", "-32000", "1000"}}},
      {15, "Procedures", "var X, Y: Integer;", {},
       {{"1", "2"}, {"0", "0"}, {"-32768", "32767"}, {"32767", "-5"}}},
      {16, "Parameters", "var X, Y: Integer;", {"X", "Y"},
       {{"1", "2"}, {"0", "0"}, {"32767", "32767"}, {"-32768", "-1"}}},
      {24, "Recursion", "var Start, Finish: Word;", {},
       {{"0", "0"}, {"1", "3"}, {"5", "2"}, {"0", "20"}, {"20", "20"}, {"7", "8"}}},
  };
  return lessons;
}

// A difference between a lesson and the compiled program that the lesson
// makes on purpose: the lesson, the inputs and the output lines as each
// side gives them, and why.
struct KnownDifference {
  int lesson;
  Inputs inputs;
  std::vector<std::string> lessonLines, programLines;
  const char* reason;
};

// None of the stepping lessons differs from the compiler today: every
// program writes the same lines as its lesson for every input of the table.
const std::vector<KnownDifference> kKnownDifferences = {};

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "  " + cp866::ToUtf8(l) + "\n";
  return s;
}

// The cell the learner sees once the prompt box has gone: a cell under an
// open prompt box is what the box's buffer holds of it.
std::uint8_t CellUnderPrompts(int column, int row) {
  for (const WindowDesc* box : {&Window(kMessageWindow), &MsgBox.spareBox}) {
    if (box->state != 1 || !box->buffer || column < box->x1 || column > box->x2 ||
        row < box->y1 || row > box->y2)
      continue;
    const int at = ((row - box->y1) * box->width + (column - box->x1)) * 2;
    if (at + 1 < box->bufferSize) return box->buffer.data()[at];
  }
  return probe::CharAt(column, row);
}

// The rows of the I/O window above its cursor, right blanks removed.
std::vector<std::string> IORows() {
  const WindowDesc& io = Window(kIOWindow);
  std::vector<std::string> rows;
  for (int r = 1; r < io.cursorY; ++r) {
    std::string text;
    for (int c = io.x1 + 1; c < io.x2; ++c) text += static_cast<char>(CellUnderPrompts(c, io.y1 + r));
    rows.push_back(TrimRight(text));
  }
  return rows;
}

// A listing line as the lesson holds it: without the leading blank and the
// padding the source window gave it.
std::string ListingLine(int n) {
  const SourceLine& line = Listing.lines[n - 1];
  return TrimRight(line.padded && !line.text.empty() ? line.text.substr(1) : line.text);
}

// The value of a row of the data window, as the Pascal program writes it;
// empty when the window has no such row.
std::string RowValue(const std::string& name) {
  for (const VarSlot& slot : VarTable.slots) {
    if (slot.name != name) continue;
    if (slot.type == kVarInteger) {
      std::int16_t v;
      std::memcpy(&v, slot.address, sizeof v);
      return std::to_string(v);
    }
    if (slot.type == kVarWord) {
      std::uint16_t v;
      std::memcpy(&v, slot.address, sizeof v);
      return std::to_string(v);
    }
  }
  return "";
}

// A CP866 text with its line ends kept, as UTF-8.
std::string Readable(const std::string& text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    out += cp866::ToUtf8(text.substr(from, end - from)) + "\n";
  return out + cp866::ToUtf8(text.substr(from));
}

// Runs the lesson by its keys on the headless host for one set of inputs:
// the start prompt, then at every highlighted line a key, and at a Readln
// line the next input and Enter, until the restart prompt. Collects the
// listing and what each executed line left in the I/O window below its
// echo (a Readln's own input is not output).
class LessonDriver : public shelltest::ShellScenario {
 public:
  void TestBody() override {}
  struct Outcome {
    std::vector<std::string> listing;
    std::vector<std::string> output;
    std::vector<std::string> finalValues;
    bool finished = false;
    std::string failure;
  };

  Outcome Drive(const SteppingLesson& lesson, const Inputs& inputs) {
    SetUp();
    auto state = std::make_shared<State>();
    state->inputs = inputs;
    state->lesson = &lesson;
    OpenLesson(lesson.number);
    host.AddCheck([this, state] { Step(*state); });
    Run(false);
    TearDown();
    return state->outcome;
  }

 private:
  struct State {
    const SteppingLesson* lesson = nullptr;
    Inputs inputs;
    std::size_t nextInput = 0;
    int executed = 0;  // the line whose key was pressed last
    int steps = 0;
    Outcome outcome;
  };

  static bool OnScreen(const std::string& utf8) {
    return probe::ScreenText().find(utf8) != std::string::npos;
  }

  void Key(std::uint8_t c) { host.AddChar(c, static_cast<long>(host.Now()) + (keyTime += 2000)); }

  void Step(State& s) {
    keyTime = 0;
    if (s.outcome.listing.empty())
      for (int n = 1; n <= Listing.lineCount; ++n) s.outcome.listing.push_back(ListingLine(n));
    if (s.executed != 0) Collect(s);
    // The restart empties the data window: its values are taken at every
    // step, the last ones are the final ones.
    if (!s.lesson->finalValues.empty() && !RowValue(s.lesson->finalValues[0]).empty()) {
      s.outcome.finalValues.clear();
      for (const std::string& name : s.lesson->finalValues)
        s.outcome.finalValues.push_back(RowValue(name));
    }
    if (OnScreen("рестарт   примера")) {
      s.outcome.finished = true;
      host.AddExtended(shelltest::kScanAltX);
      return;
    }
    if (++s.steps > 3000) {
      s.outcome.failure = "the lesson did not reach its end within 3000 steps";
      host.AddExtended(shelltest::kScanAltX);
      return;
    }
    s.executed = Listing.highlighted;
    Key(' ');  // the start prompt, or the highlighted line
    if (s.executed != 0 && ListingLine(s.executed).find("Readln(") != std::string::npos) {
      if (s.nextInput == s.inputs.size()) {
        s.outcome.failure = "the lesson reads more values than the table gives";
        host.AddExtended(shelltest::kScanAltX);
        return;
      }
      for (unsigned char c : s.inputs[s.nextInput++]) Key(c);
      Key(13);
    } else if (!OnScreen("старт   примера") && s.executed == 0) {
      s.outcome.failure = "neither a highlighted line nor a start prompt:\n" + probe::ScreenText();
    }
    host.AddCheck([this, &s] { Step(s); });
  }

  // The rows below the echo of the executed line are what it wrote (or, for
  // a Readln, the value typed).
  void Collect(State& s) {
    const std::string echo = TrimLeft(s.outcome.listing.at(s.executed - 1));
    const std::vector<std::string> rows = IORows();
    std::size_t at = rows.size();
    while (at > 0 && rows[at - 1] != echo) --at;
    if (at == 0) {
      s.outcome.failure = "the I/O window lacks the echo of line " + std::to_string(s.executed) +
                          "\n" + probe::ScreenText();
      return;
    }
    const bool reads = echo.find("Readln(") != std::string::npos;
    for (std::size_t r = at + (reads ? 1 : 0); r < rows.size(); ++r) s.outcome.output.push_back(rows[r]);
  }
};

// The compiled form: the declarations, then the listing (line numbers at
// the start of its lines dropped), as the main part when it is not a whole
// program, with the final values written before its end.
std::string ProgramText(const SteppingLesson& lesson, const std::vector<std::string>& listing) {
  std::vector<std::string> lines;
  bool numbered = true;
  for (const std::string& l : listing)
    if (!l.empty() && (l[0] < '0' || l[0] > '9')) numbered = false;
  for (std::string l : listing) {
    if (numbered && !l.empty()) l.erase(0, l.find(' ', 0));
    lines.push_back(l);
  }
  while (!lines.empty() && TrimLeft(lines.back()).empty()) lines.pop_back();
  const bool whole = !lines.empty() && TrimLeft(lines.back()) == "end.";
  if (whole) lines.pop_back();
  std::string text = "{$Q-}{$R-}\nprogram Lesson;\n" + std::string(lesson.declarations) + "\n";
  if (!whole) text += "begin\n";
  for (const std::string& l : lines) text += l + "\n";
  if (!lesson.finalValues.empty()) {
    text += "  ;\n";
    for (const std::string& name : lesson.finalValues) text += "  Writeln(" + name + ");\n";
  }
  return text + "end.\n";
}

TEST(LessonPrograms, EveryListingCompilesAndWritesWhatItsLessonShows) {
  // The lesson first, for its listing and its output on every input.
  struct Case {
    std::size_t lesson;  // index in Lessons() and in sources
    const Inputs* inputs;
    LessonDriver::Outcome outcome;
  };
  const std::vector<SteppingLesson>& lessons = Lessons();
  std::vector<Case> cases;
  std::vector<pascal::PascalSource> sources;
  for (std::size_t l = 0; l < lessons.size(); ++l) {
    const SteppingLesson& lesson = lessons[l];
    std::vector<std::string> listing;
    for (const Inputs& inputs : lesson.runs) {
      LessonDriver driver;
      cases.push_back({l, &inputs, driver.Drive(lesson, inputs)});
      const LessonDriver::Outcome& o = cases.back().outcome;
      ASSERT_TRUE(o.failure.empty()) << lesson.name << " on " << testing::PrintToString(inputs) << ": "
                                     << o.failure;
      ASSERT_TRUE(o.finished) << lesson.name;
      if (listing.empty()) listing = o.listing;
      ASSERT_EQ(o.listing, listing) << lesson.name << ": the listing changed between runs";
    }
    sources.push_back({lesson.name, ProgramText(lesson, listing)});
  }

  const std::vector<pascal::CompileResult> compiled = pascal::CompileAll(sources);
  for (std::size_t i = 0; i < sources.size(); ++i)
    ASSERT_TRUE(compiled[i].compiled) << "the program of the " << sources[i].name
                                      << " lesson does not compile:\n"
                                      << Readable(sources[i].text) << "\n"
                                      << compiled[i].messages;

  std::vector<bool> differenceSeen(kKnownDifferences.size(), false);
  int runs = 0;
  for (const Case& c : cases) {
    const SteppingLesson& lesson = lessons[c.lesson];
    const pascal::RunResult run = pascal::RunCompiled(compiled[c.lesson].binary, *c.inputs);
    ++runs;
    std::string inputText;
    for (const std::string& in : *c.inputs) inputText += "\"" + in + "\" ";
    ASSERT_TRUE(run.finished && run.status == 0)
        << lesson.name << " on " << inputText << "did not end normally (status " << run.status << ")";
    std::vector<std::string> shown = c.outcome.output;
    shown.insert(shown.end(), c.outcome.finalValues.begin(), c.outcome.finalValues.end());
    bool known = false;
    for (std::size_t k = 0; k < kKnownDifferences.size(); ++k) {
      const KnownDifference& d = kKnownDifferences[k];
      if (d.lesson != lesson.number || d.inputs != *c.inputs) continue;
      known = true;
      differenceSeen[k] = true;
      EXPECT_EQ(shown, d.lessonLines) << lesson.name << " " << inputText << d.reason;
      EXPECT_EQ(run.lines, d.programLines) << lesson.name << " " << inputText << d.reason;
    }
    if (!known) {
      EXPECT_EQ(shown, run.lines) << "the " << lesson.name << " lesson on the inputs " << inputText
                                  << "shows\n" << Joined(shown) << "the compiled program writes\n"
                                  << Joined(run.lines) << "the program:\n"
                                  << Readable(sources[c.lesson].text);
    }
  }
  for (std::size_t k = 0; k < kKnownDifferences.size(); ++k)
    EXPECT_TRUE(differenceSeen[k]) << "a known difference no input of the table shows: "
                                   << kKnownDifferences[k].reason;
  std::printf("Stepping lessons: %zu programs compiled, run on %d inputs, each compared with its lesson\n",
              sources.size(), runs);
}

}  // namespace
