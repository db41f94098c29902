// Every Pascal text the help pages show and their authors marked, and the
// program tables of the lessons: whole programs as they stand, fragments
// inside the wrapper their markers give, all compiled by Free Pascal; a text
// the help shows as a mistake must be refused.
// A help line "end." outside a marked text is a program left unmarked.
// A text whose help says what it prints carries runs: each is run with its
// input and must print what the help says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pascal/fpc.h"
#include "pascal/helpprograms.h"
#include "pascal/lessontexts.h"
#include "runtime/cp866.h"

namespace {

namespace fs = std::filesystem;

std::string HelpDirectory() { return NIMBO_HELP_DIR; }

// One help file as read from disk: the name is the form messages use, such as help/05-if.txt, and
// the text is its raw bytes with the markers still in it.
struct HelpSource {
  std::string name, text;
};

std::vector<HelpSource> HelpSources() {
  std::vector<HelpSource> sources;
  for (const fs::directory_entry& e : fs::directory_iterator(HelpDirectory())) {
    if (e.path().extension() != ".txt") continue;
    // Binary mode hands over the bytes as they stand in the file, with no translation of line ends
    // on the way.
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    sources.push_back({"help/" + e.path().filename().string(), text.str()});
  }
  // A directory iteration has no specified order; sorting by name keeps the order of the texts and
  // of the failure messages the same from run to run.
  std::sort(sources.begin(), sources.end(),
            [](const HelpSource& a, const HelpSource& b) { return a.name < b.name; });
  return sources;
}

// A CP866 program with its lines numbered, in UTF-8 (split first: the
// glyph table gives the line feed a picture).
std::string Numbered(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d  ", ++n);
    out += number + cp866::ToUtf8(line) + "\n";
  }
  return out;
}

using pascal::MarkedText;
using pascal::TextKind;

std::vector<MarkedText> MarkedHelpTexts() {
  std::vector<MarkedText> texts;
  std::vector<pascal::MarkError> errors;
  for (const HelpSource& source : HelpSources()) {
    std::vector<MarkedText> found = pascal::ReadMarkedTexts(source.text, source.name, errors);
    texts.insert(texts.end(), found.begin(), found.end());
  }
  for (const pascal::MarkError& e : errors) ADD_FAILURE() << e.file << ":" << e.line << ": " << e.message;
  return texts;
}

// Compiles and runs every run of the texts; for each run that does not print
// what the help says, a message naming its marker line. runs counts them.
std::vector<std::string> RunsThatPrintOtherwise(const std::vector<MarkedText>& texts, int& runs) {
  struct Job {
    std::string name;
    const pascal::TextRun* run;
  };
  std::vector<Job> jobs;
  std::vector<pascal::PascalSource> sources;
  for (const MarkedText& t : texts)
    for (const pascal::TextRun& run : t.runs) {
      jobs.push_back({t.file + ":" + std::to_string(run.line), &run});
      sources.push_back({jobs.back().name, pascal::ProgramOf(t, run)});
    }
  runs = static_cast<int>(jobs.size());
  const std::vector<pascal::CompileResult> compiled = pascal::CompileAll(sources);

  std::vector<std::string> failures;
  std::vector<pascal::RunRequest> requests;
  std::vector<std::size_t> ran;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (!compiled[i].compiled) {
      failures.push_back(jobs[i].name + ": does not compile:\n" + Numbered(sources[i].text) +
                         compiled[i].messages);
      continue;
    }
    requests.push_back({compiled[i].binary, jobs[i].run->input});
    ran.push_back(i);
  }
  const std::vector<pascal::RunResult> results = pascal::RunAll(requests);
  for (std::size_t k = 0; k < ran.size(); ++k) {
    const Job& job = jobs[ran[k]];
    const pascal::RunResult& r = results[k];
    std::string fault;
    if (!r.finished) fault = "it does not end";
    else if (r.status != 0) fault = "it ends with exit status " + std::to_string(r.status);
    else fault = pascal::OutputDifference(job.run->printed, r.lines);
    if (!fault.empty())
      failures.push_back(job.name + ": does not print what the help says: " + fault + "\n" +
                         Numbered(sources[ran[k]].text));
  }
  return failures;
}

TEST(HelpPrograms, MarkersAreReadWithTheirWrappers) {
  std::vector<pascal::MarkError> errors;
  const std::vector<MarkedText> texts = pascal::ReadMarkedTexts(
      "@help\n"
      "Текст:\n"
      "@#pascal statements\n"
      "@#pascal< var X: Integer;\n"
      "    if X > 0 then\n"
      "      ~X~ := X - 1;  { ~~ }\n"
      "\n"
      "@#pascal end\n"
      "@#pascal program\n"
      "    begin end.\n"
      "@#pascal end\n"
      "@#pascal declarations refused, remarks from column 19\n"
      "    var X: Integr;  ошибка: Integr\n"
      "    var Y: Byte;    {\n"
      "@#pascal end\n"
      "@#pascal statements\n"
      "@#pascal< var X: Integer;\n"
      "    if X > 0 then Writeln('плюс');\n"
      "@#pascal run X := 5;\n"
      "@#pascal=   плюс\n"
      "@#pascal=\n"
      "@#pascal run\n"
      "@#pascal end\n"
      "@#pascal declarations\n"
      "    procedure P; begin Readln end;\n"
      "@#pascal run P; P\n"
      "@#pascal? а\n"
      "@#pascal?\n"
      "@#pascal end\n",
      "help/05-if.txt", errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0].line, 3);
  EXPECT_EQ(texts[0].endLine, 8);
  EXPECT_TRUE(texts[0].runs.empty());
  EXPECT_EQ(texts[0].kind, TextKind::kStatements);
  EXPECT_EQ(texts[0].before, std::vector<std::string>{"var X: Integer;"});
  // The indentation of the block goes, the highlight switches too.
  EXPECT_EQ(texts[0].shown, (std::vector<std::string>{"if X > 0 then", "  X := X - 1;  { ~ }", ""}));
  EXPECT_EQ(pascal::ProgramOf(texts[0]),
            "program HelpExample;\nvar X: Integer;\nbegin\nif X > 0 then\n  X := X - 1;  { ~ }\n\nend.\n");
  EXPECT_EQ(pascal::ProgramOf(texts[1]), "begin end.\n");
  EXPECT_EQ(texts[2].kind, TextKind::kDeclarations);
  EXPECT_TRUE(texts[2].refused);
  // The remarks go from their column on, the blanks before them too.
  EXPECT_EQ(pascal::ProgramOf(texts[2]),
            "program HelpExample;\nvar X: Integr;\nvar Y: Byte;\nbegin\nend.\n");

  // A run's statements come first in the main part; its lines keep their
  // leading blanks, and an empty one is an empty line. A run without
  // printed lines prints nothing.
  const std::vector<pascal::TextRun>& runs = texts[3].runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].line, 19);
  EXPECT_EQ(runs[0].printed, (std::vector<std::string>{"  плюс"_cp, ""}));
  EXPECT_TRUE(runs[1].printed.empty());
  EXPECT_EQ(pascal::ProgramOf(texts[3], runs[0]),
            "program HelpExample;\nvar X: Integer;\nbegin\nX := 5;\n"
            "if X > 0 then Writeln('плюс');\nend.\n"_cp);
  EXPECT_EQ(pascal::ProgramOf(texts[3], runs[1]), pascal::ProgramOf(texts[3]));
  // After declarations the run's statements are the main part.
  ASSERT_EQ(texts[4].runs.size(), 1u);
  EXPECT_EQ(texts[4].runs[0].input, (std::vector<std::string>{"а"_cp, ""}));
  EXPECT_EQ(pascal::ProgramOf(texts[4], texts[4].runs[0]),
            "program HelpExample;\nprocedure P; begin Readln end;\nbegin\nP; P\nend.\n");
}

TEST(HelpPrograms, APrintedTextDiffersFromTheHelpAtItsFirstWrongLine) {
  using Lines = std::vector<std::string>;
  struct Case {
    Lines stated, printed;
    const char* difference;  // a part of the message; nullptr = they agree
  } const cases[] = {
      {{"FALSE", "TRUE"}, {"FALSE", "TRUE"}, nullptr},
      // Blanks at a line's end are not compared (a Write(I, ' ') leaves one).
      {{"3 2 1"}, {"3 2 1 "}, nullptr},
      {{}, {}, nullptr},
      {{"FALSE", "TRUE"}, {"TRUE"}, "line 1: the help says \"FALSE\", it prints \"TRUE\""},
      {{"FALSE", "TRUE"}, {"FALSE"}, "stops after 1 lines; the help says line 2 is \"TRUE\""},
      {{}, {"7"}, "prints more than the help says, from line 1: \"7\""},
      {{"  12.50"}, {"12.50"}, "line 1"},
      {{"5", ""}, {"5"}, "line 2 is \"\""},
  };
  for (const Case& c : cases) {
    const std::string difference = pascal::OutputDifference(c.stated, c.printed);
    if (c.difference == nullptr)
      EXPECT_EQ(difference, "") << c.stated.size();
    else
      EXPECT_NE(difference.find(c.difference), std::string::npos) << difference;
  }
}

TEST(HelpPrograms, BrokenMarkersAreReportedAtTheirLines) {
  struct Case {
    const char* source;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"@help\n@#pascal function\n    x\n@#pascal end\n", 2, "unknown kind"},
      {"@help\n@#pascal program\n    begin end.\n", 2, "no \"@#pascal end\""},
      {"@help\n@#pascal end\n", 2, "without an open text"},
      {"@help\n@#pascal program\n@#pascal end\n", 3, "without help lines"},
      {"@help\n@#pascal< var X: Integer;\n", 2, "outside a marked text"},
      {"@intro\n@#pascal program\n    begin end.\n@#pascal end\n", 2, "outside @help"},
      {"@help\n@#pascal program\n    begin\n@intro\n", 4, "a section starts inside"},
      {"@help\n@#pascalprogram\n", 2, "unknown marker"},
      {"@help\n@#pascal statements, remarks from column x\n    X;\n@#pascal end\n", 2, "column number"},
      {"@help\n@#pascal statements, remarks from column 1\n    X;\n@#pascal end\n", 2, "column number"},
      {"@help\n@#pascal run\n", 2, "outside a marked text"},
      {"@help\n@#pascal= 5\n", 2, "outside a run"},
      {"@help\n@#pascal statements\n    X;\n@#pascal? 5\n@#pascal end\n", 4, "outside a run"},
      {"@help\n@#pascal program\n    begin end.\n@#pascal run X := 1\n@#pascal end\n", 4,
       "no statements"},
      {"@help\n@#pascal statements refused\n    X;\n@#pascal run\n@#pascal end\n", 4, "no run"},
      {"@help\n@#pascal statements\n    X;\n@#pascal run\n@#pascal= \xff\n@#pascal end\n", 5,
       "not CP866"},
  };
  for (const Case& c : cases) {
    std::vector<pascal::MarkError> errors;
    pascal::ReadMarkedTexts(c.source, "help/05-if.txt", errors);
    ASSERT_FALSE(errors.empty()) << c.source;
    EXPECT_EQ(errors[0].line, c.line) << c.source;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

TEST(HelpPrograms, EveryMarkedTextCompilesAndEveryMistakeIsRefused) {
  std::vector<MarkedText> texts;
  std::vector<pascal::MarkError> errors;
  for (const HelpSource& source : HelpSources()) {
    std::vector<MarkedText> found = pascal::ReadMarkedTexts(source.text, source.name, errors);
    // A whole program ends in "end."; every such help line lies in a
    // marked text, so that no program of the help goes unchecked.
    std::istringstream lines(source.text);
    int number = 0;
    bool help = false;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      if (line.starts_with("@") && !line.starts_with("@#") && !line.starts_with("@@")) help = line == "@help";
      if (!help || line.find_first_not_of(' ') < 2) continue;
      const std::size_t from = line.find_first_not_of(' ');
      if (from == std::string::npos || line.substr(from) != "end.") continue;
      const bool marked = std::any_of(found.begin(), found.end(),
                                      [&](const MarkedText& t) { return t.line < number && number < t.endLine; });
      EXPECT_TRUE(marked) << source.name << ":" << number << ": a program's end outside a marked text";
    }
    texts.insert(texts.end(), found.begin(), found.end());
  }
  for (const pascal::MarkError& e : errors) ADD_FAILURE() << e.file << ":" << e.line << ": " << e.message;
  const std::vector<MarkedText> lessonTexts = pascal::LessonTexts();
  texts.insert(texts.end(), lessonTexts.begin(), lessonTexts.end());

  std::vector<pascal::PascalSource> sources;
  for (const MarkedText& t : texts)
    sources.push_back({t.line > 0 ? t.file + ":" + std::to_string(t.line) : t.file, pascal::ProgramOf(t)});
  const std::vector<pascal::CompileResult> results = pascal::CompileAll(sources);

  int programs = 0, declarations = 0, statements = 0, refused = 0, cached = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const MarkedText& t = texts[i];
    const pascal::CompileResult& r = results[i];
    if (t.refused) {
      ++refused;
      EXPECT_FALSE(r.compiled) << sources[i].name
                               << ": the help shows this as a mistake, but it compiles:\n"
                               << Numbered(sources[i].text);
    } else {
      EXPECT_TRUE(r.compiled) << sources[i].name << ": does not compile:\n"
                              << Numbered(sources[i].text) << r.messages;
    }
    cached += r.fromCache;
    (t.kind == TextKind::kProgram ? programs : t.kind == TextKind::kDeclarations ? declarations
                                                                                  : statements)++;
  }
  std::printf("Help texts and lesson program tables (%zu of these): %d programs and %d fragments "
              "(%d declarations, %d statements) compiled, %d of them shown as mistakes and refused; "
              "%d taken from the cache\n",
              lessonTexts.size(), programs, declarations + statements, declarations, statements,
              refused, cached);
  EXPECT_GT(programs, 0);
}

// The fault the runs are there for: a fragment changed so that it prints
// something else than the remark beside it says.
TEST(HelpPrograms, AFragmentThatNoLongerPrintsWhatItsRemarkSaysFails) {
  const std::string changed =
      "@help\n"
      "@#pascal statements, remarks from column 44\n"
      "@#pascal< var B: Boolean;\n"
      "    for B := True to True do Writeln(B);   печатает FALSE и TRUE\n"
      "@#pascal run\n"
      "@#pascal= FALSE\n"
      "@#pascal= TRUE\n"
      "@#pascal end\n";
  std::vector<pascal::MarkError> errors;
  std::vector<MarkedText> texts = pascal::ReadMarkedTexts(changed, "help/07-for.txt", errors);
  ASSERT_TRUE(errors.empty());
  int runs = 0;
  std::vector<std::string> failures = RunsThatPrintOtherwise(texts, runs);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("help/07-for.txt:5: does not print what the help says: line 1: the "
                             "help says \"FALSE\", it prints \"TRUE\""),
            std::string::npos)
      << failures[0];

  // As the help has it, the fragment prints both.
  texts[0].shown[0] = "for B := False to True do Writeln(B);";
  EXPECT_TRUE(RunsThatPrintOtherwise(texts, runs).empty());
}

TEST(HelpPrograms, EveryTextPrintsWhatItsHelpSays) {
  const std::vector<MarkedText> texts = MarkedHelpTexts();
  int runs = 0;
  for (const std::string& failure : RunsThatPrintOtherwise(texts, runs)) ADD_FAILURE() << failure;
  const auto withRuns = std::count_if(texts.begin(), texts.end(),
                                      [](const MarkedText& t) { return !t.runs.empty(); });
  std::printf("Help texts that say what they print: %td, run %d times\n", withRuns, runs);
  EXPECT_GT(runs, 0);
}

}  // namespace
