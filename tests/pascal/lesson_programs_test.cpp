// The programs of the stepping lessons, compiled by Free Pascal and run on a
// table of inputs: what each compiled program writes must be what the
// lesson's I/O window shows for the same inputs, line by line. The listing
// comes from the lesson itself (read from the source window's lines once the
// lesson has loaded them), so an edit of a lesson's listing is checked; the
// test adds only what the listing does not show: the declarations. The
// program the lesson's help shows must behave the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pascal/fpc.h"
#include "pascal/helpprograms.h"
#include "pascal/lessondriver.h"
#include "runtime/cp866.h"
#include "screen/textutil.h"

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

// Every lesson of the table run on every input of its table, once for all
// the tests of this file.
struct LessonRun {
  std::size_t lesson;  // index in Lessons()
  const Inputs* inputs;
  pascal::LessonOutcome outcome;
};
const std::vector<LessonRun>& LessonRuns() {
  static const std::vector<LessonRun> runs = [] {
    std::vector<LessonRun> all;
    for (std::size_t l = 0; l < Lessons().size(); ++l)
      for (const Inputs& inputs : Lessons()[l].runs)
        all.push_back({l, &inputs,
                       pascal::DriveLesson(Lessons()[l].number, inputs, Lessons()[l].finalValues)});
    return all;
  }();
  return runs;
}

std::string InputText(const Inputs& inputs) {
  std::string text;
  for (const std::string& in : inputs) text += "\"" + in + "\" ";
  return text;
}

// Each lesson's compiled program run on the inputs of each lesson run.
std::vector<pascal::RunResult> RunEach(const std::vector<pascal::CompileResult>& compiled) {
  std::vector<pascal::RunRequest> requests;
  for (const LessonRun& c : LessonRuns()) requests.push_back({compiled[c.lesson].binary, *c.inputs});
  return pascal::RunAll(requests);
}

// The runs reached the end of the example, and each lesson showed one listing.
void CheckRuns(std::vector<std::vector<std::string>>& listings) {
  listings.assign(Lessons().size(), {});
  for (const LessonRun& r : LessonRuns()) {
    const SteppingLesson& lesson = Lessons()[r.lesson];
    ASSERT_TRUE(r.outcome.failure.empty())
        << lesson.name << " on " << InputText(*r.inputs) << ": " << r.outcome.failure;
    ASSERT_TRUE(r.outcome.finished) << lesson.name;
    if (listings[r.lesson].empty()) listings[r.lesson] = r.outcome.listing;
    ASSERT_EQ(r.outcome.listing, listings[r.lesson]) << lesson.name << ": the listing changed";
  }
}

TEST(LessonPrograms, EveryListingCompilesAndWritesWhatItsLessonShows) {
  std::vector<std::vector<std::string>> listings;
  ASSERT_NO_FATAL_FAILURE(CheckRuns(listings));
  const std::vector<SteppingLesson>& lessons = Lessons();
  std::vector<pascal::PascalSource> sources;
  for (std::size_t l = 0; l < lessons.size(); ++l)
    sources.push_back({lessons[l].name, ProgramText(lessons[l], listings[l])});

  const std::vector<pascal::CompileResult> compiled = pascal::CompileAll(sources);
  for (std::size_t i = 0; i < sources.size(); ++i)
    ASSERT_TRUE(compiled[i].compiled) << "the program of the " << sources[i].name
                                      << " lesson does not compile:\n"
                                      << pascal::Readable(sources[i].text) << "\n"
                                      << compiled[i].messages;

  const std::vector<pascal::RunResult> results = RunEach(compiled);
  std::vector<bool> differenceSeen(kKnownDifferences.size(), false);
  int runs = 0;
  for (const LessonRun& c : LessonRuns()) {
    const SteppingLesson& lesson = lessons[c.lesson];
    const pascal::RunResult& run = results[runs++];
    const std::string inputText = InputText(*c.inputs);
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
                                  << pascal::Readable(sources[c.lesson].text);
    }
  }
  for (std::size_t k = 0; k < kKnownDifferences.size(); ++k)
    EXPECT_TRUE(differenceSeen[k]) << "a known difference no input of the table shows: "
                                   << kKnownDifferences[k].reason;
  std::printf("Stepping lessons: %zu programs compiled, run on %d inputs, each compared with its lesson\n",
              sources.size(), runs);
}

// The help of a stepping lesson shows its program whole, with the
// declarations the listing leaves out: run on the same inputs it must write
// what the lesson shows (the final values aside, which the help's program
// does not write).
TEST(LessonPrograms, TheHelpShowsTheProgramTheLessonRuns) {
  std::vector<std::vector<std::string>> listings;
  ASSERT_NO_FATAL_FAILURE(CheckRuns(listings));
  const std::vector<SteppingLesson>& lessons = Lessons();
  std::vector<pascal::PascalSource> sources;
  for (const SteppingLesson& lesson : lessons) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", lesson.number);
    std::vector<pascal::MarkedText> programs;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(NIMBO_HELP_DIR)) {
      if (!e.path().filename().string().starts_with(prefix)) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      std::vector<pascal::MarkError> errors;
      for (const pascal::MarkedText& t : pascal::ReadMarkedTexts(text.str(), "help/" + e.path().filename().string(), errors))
        if (t.kind == pascal::TextKind::kProgram) programs.push_back(t);
    }
    ASSERT_EQ(programs.size(), 1u) << "the help of the " << lesson.name
                                   << " lesson shows one whole program";
    sources.push_back({programs[0].file + ":" + std::to_string(programs[0].line),
                       "{$Q-}{$R-}\n" + pascal::ProgramOf(programs[0])});
  }
  const std::vector<pascal::CompileResult> compiled = pascal::CompileAll(sources);
  for (std::size_t i = 0; i < sources.size(); ++i)
    ASSERT_TRUE(compiled[i].compiled) << sources[i].name << compiled[i].messages;
  const std::vector<pascal::RunResult> results = RunEach(compiled);
  int runs = 0;
  for (const LessonRun& c : LessonRuns()) {
    const pascal::RunResult& run = results[runs++];
    ASSERT_TRUE(run.finished && run.status == 0) << sources[c.lesson].name;
    EXPECT_EQ(c.outcome.output, run.lines)
        << "the program of " << sources[c.lesson].name << " on the inputs " << InputText(*c.inputs)
        << "writes\n" << Joined(run.lines) << "the " << lessons[c.lesson].name << " lesson shows\n"
        << Joined(c.outcome.output);
  }
  std::printf("Help programs of the stepping lessons: %zu compiled, run on %d inputs, each compared "
              "with its lesson\n", sources.size(), runs);
}

}  // namespace
