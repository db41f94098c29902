// Every Pascal text the help pages show and their authors marked, and the
// program tables of the lessons: whole programs as they stand, fragments
// inside the wrapper their markers give, all compiled by Free Pascal; a text
// the help shows as a mistake must be refused.
// A help line "end." outside a marked text is a program left unmarked.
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

std::string Numbered(const std::string& text) {
  std::istringstream in(cp866::ToUtf8(text));
  std::string out;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d  ", ++n);
    out += number + line + "\n";
  }
  return out;
}

using pascal::MarkedText;
using pascal::TextKind;

// Reads one page holding a text of each kind, then checks both the parsed fields and the programs
// assembled from them, so the reader and ProgramOf are tested together.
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
      "@#pascal end\n",
      "help/05-if.txt", errors);
  ASSERT_TRUE(errors.empty());
  // Fatal, because the checks below index all three texts.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].line, 3);
  EXPECT_EQ(texts[0].kind, TextKind::kStatements);
  // The single blank after "<" only separates the marker from the wrapper line and is not stored.
  EXPECT_EQ(texts[0].before, std::vector<std::string>{"var X: Integer;"});
  // The indentation of the block goes, the highlight switches too.
  EXPECT_EQ(texts[0].shown, (std::vector<std::string>{"if X > 0 then", "  X := X - 1;  { ~ }", ""}));
  EXPECT_EQ(pascal::ProgramOf(texts[0]),
            "program HelpExample;\nvar X: Integer;\nbegin\nif X > 0 then\n  X := X - 1;  { ~ }\n\nend.\n");
  // A whole program gets no header or added begin and end; it only loses its four blanks of
  // indentation.
  EXPECT_EQ(pascal::ProgramOf(texts[1]), "begin end.\n");
  EXPECT_EQ(texts[2].kind, TextKind::kDeclarations);
  EXPECT_TRUE(texts[2].refused);
  // The remarks go from their column on, the blanks before them too.
  EXPECT_EQ(pascal::ProgramOf(texts[2]),
            "program HelpExample;\nvar X: Integr;\nvar Y: Byte;\nbegin\nend.\n");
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
  };
  for (const Case& c : cases) {
    std::vector<pascal::MarkError> errors;
    pascal::ReadMarkedTexts(c.source, "help/05-if.txt", errors);
    ASSERT_FALSE(errors.empty()) << c.source;
    // Only the first error is compared, so a case may cause further ones, and the message needs to
    // contain just the given part.
    EXPECT_EQ(errors[0].line, c.line) << c.source;
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
  }
}

// Collects the marked texts of all help files and of the lesson tables into one list, compiles
// them in one batch, and compares each outcome with the refused flag of its text.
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
      // Only a section line changes the state: "@#" starts a comment and "@@" a help line that
      // shows an at sign, so neither ends @help.
      if (line.starts_with("@") && !line.starts_with("@#") && !line.starts_with("@@")) help = line == "@help";
      // An "end." must be indented by two blanks or more to count. A blank line gives npos, which
      // is not below 2, so it passes here and is dropped by the npos test below.
      if (!help || line.find_first_not_of(' ') < 2) continue;
      const std::size_t from = line.find_first_not_of(' ');
      if (from == std::string::npos || line.substr(from) != "end.") continue;
      const bool marked = std::any_of(found.begin(), found.end(), [&](const MarkedText& t) {
        return t.line < number && number <= t.line + static_cast<int>(t.before.size() + t.shown.size() +
                                                                       t.after.size());
      });
      EXPECT_TRUE(marked) << source.name << ":" << number << ": a program's end outside a marked text";
    }
    texts.insert(texts.end(), found.begin(), found.end());
  }
  // Marker errors fail the test without stopping it, so the texts that could be read are still
  // compiled.
  for (const pascal::MarkError& e : errors) ADD_FAILURE() << e.file << ":" << e.line << ": " << e.message;
  const std::vector<MarkedText> lessonTexts = pascal::LessonTexts();
  texts.insert(texts.end(), lessonTexts.begin(), lessonTexts.end());

  std::vector<pascal::PascalSource> sources;
  for (const MarkedText& t : texts)
    sources.push_back({t.line > 0 ? t.file + ":" + std::to_string(t.line) : t.file, pascal::ProgramOf(t)});
  // The results come in the order of the sources, which were built in the order of texts; one
  // index therefore serves all three lists below.
  const std::vector<pascal::CompileResult> results = pascal::CompileAll(sources);

  // Each text counts once under its kind, and a refused one counts under refused as well, so these
  // numbers overlap.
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
  // Without this check the test would pass if no whole program had been found at all.
  EXPECT_GT(programs, 0);
}

}  // namespace
