// The help compiler: reading the topic sources with every rule and limit of
// their format, the layout of the help file it writes, and the tool as a
// whole on a directory (its messages, its exit status, no half file).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "leafbind/helpsource.h"
#include "leafbind/helpwriter.h"
#include "lesson/helpfile.h"
#include "runtime/cp866.h"

namespace {

using leafbind::Diagnostic;
using leafbind::HelpTopicText;
namespace fs = std::filesystem;

// The name handed in here is the one the error tests expect in each diagnostic, while the text
// itself comes from the string.
HelpTopicText Parse(const std::string& source, std::vector<Diagnostic>& errors) {
  return leafbind::ParseTopicSource(source, "help/05-real.txt", errors);
}

// Counts pieces, not bytes: Repeat("ж", 38) is 38 characters but 76 bytes of UTF-8, which become
// 38 bytes in CP866. With n at 0 the result is empty.
std::string Repeat(const std::string& piece, int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += piece;
  return s;
}

// One formatted line for each diagnostic, in the order they were reported, with a line end after
// the last one too. It serves as the failure text of most tests, and
// EveryErrorOfAFileIsReportedOnce compares it exactly, so a change of format here changes that
// test.
std::string AllErrors(const std::vector<Diagnostic>& errors) {
  std::string s;
  for (const Diagnostic& d : errors) s += leafbind::FormatDiagnostic(d) + "\n";
  return s;
}

// A question block with the given answer lines.
std::string Question(const std::string& answers, const std::string& hint = "! Подумай") {
  return "? Вопрос\n" + answers + hint + "\n";
}

// --- reading a source ------------------------------------------------------

TEST(LeafbindSource, GoodTopicGivesItsTextsInCp866) {
  // The source opens with a UTF-8 byte order mark, mixes CR LF with plain LF and leaves blanks at
  // the end of a help line. The parsed texts must show none of this, which the exact comparisons
  // below prove.
  const std::string source =
      "\xEF\xBB\xBF"
      "@# Тема: вещественные числа\r\n"
      "@help\r\n"
      "Тип ~Real~ занимает 6 байт.   \r\n"
      "\r\n"
      "Тильда: ~~, выделенная ~~~тильда~\n"
      "@# Эта строка не попадает в текст.\n"
      "@@help - это не раздел\n"
      "@intro\n"
      "Первая строка \\\n"
      "продолжение абзаца.\n"
      "\n"
      "~ остаётся тильдой\n"
      "@questions\n"
      "\n"
      "? Сколько байт в Real?\n"
      "- 4\n"
      "+ 6\n"
      "-  8\n"
      "! Увы!! Шесть.\n"
      "\n"
      "? Второй вопрос\n"
      "+ Да\n"
      "! Подсказка\n";
  std::vector<Diagnostic> errors;
  const HelpTopicText t = Parse(source, errors);
  ASSERT_TRUE(errors.empty()) << AllErrors(errors);

  // Tilde pairs are taken from the left before a single one counts as a switch: "~~~тильда~" gives
  // a tilde, the byte 02h, the word and 02h again. The "@#" line leaves no empty line behind, and
  // "@@" at the start of a line becomes one "@".
  EXPECT_EQ(t.helpLines, (std::vector<std::string>{
                             "Тип \x02Real\x02 занимает 6 байт."_cp, "",
                             "Тильда: ~, выделенная ~\x02тильда\x02"_cp, "@help - это не раздел"_cp}));
  // The introduction keeps tildes and the closing backslash as they are; only the help text knows
  // the highlight. The backslash does not join the two lines here, they stay separate entries.
  EXPECT_EQ(t.introLines, (std::vector<std::string>{"Первая строка \\"_cp, "продолжение абзаца."_cp,
                                                    "", "~ остаётся тильдой"_cp}));
  ASSERT_EQ(t.questions.size(), 2u);
  EXPECT_EQ(t.questions[0].text, "Сколько байт в Real?"_cp);
  // Exactly one blank after the marker belongs to the syntax, so "-  8" keeps its second blank and
  // reads " 8".
  EXPECT_EQ(t.questions[0].answers, (std::vector<std::string>{"4", "6", " 8"}));
  // The right answer is counted from 1: "+ 6" is the second answer line, hence 2.
  EXPECT_EQ(t.questions[0].correct, 2);
  // Only the first "!" of the line is the marker; those inside the hint are text.
  EXPECT_EQ(t.questions[0].hint, "Увы!! Шесть."_cp);
  EXPECT_EQ(t.questions[1].answers, (std::vector<std::string>{"Да"_cp}));
  EXPECT_EQ(t.questions[1].correct, 1);
}

TEST(LeafbindSource, SectionsInAnyOrderAndPcGlyphsAreAccepted) {
  std::vector<Diagnostic> errors;
  // The empty line before the first section is no error, unlike other text in that place. The
  // arrows and triangles have codes below 32 in CP866, so the converter must accept glyphs for
  // control codes; the one for 02h is refused, as the error table shows, because that byte is the
  // highlight switch.
  const HelpTopicText t = Parse("\n@intro\nВвод\n@help\n↑↓ ► ◄ ° √\n", errors);
  ASSERT_TRUE(errors.empty()) << AllErrors(errors);
  EXPECT_EQ(t.helpLines, (std::vector<std::string>{"\x18\x19 \x10 \x11 \xF8 \xFB"}));
  EXPECT_EQ(t.introLines, (std::vector<std::string>{"Ввод"_cp}));
}

TEST(LeafbindSource, TextsAtTheLimitsAreAccepted) {
  std::string source = "@help\n";
  // 77 visible characters and 3 switches: 80 bytes stored.
  source += "~" + Repeat("ж", 38) + "~" + Repeat("ж", 39) + "~\n";
  // Two tildes in the source make one stored character, so these 154 characters are measured as
  // 77. The limit applies to the converted text.
  source += Repeat("~~", 77) + "\n";  // 77 tildes
  // Two help lines are already in the source, so this loop brings the section to exactly
  // kMaxHelpLines.
  for (int k = 0; k < kMaxHelpLines - 2; ++k) source += "строка\n";
  // Introduction lines may be 80 characters long, three more than the visible width of a help
  // line.
  source += "@intro\n" + Repeat("я", 80) + "\n@questions\n";
  // Each question is at all its limits at once: 77 characters of text, five answers with the first
  // 74 long, and a hint of 75. No empty line separates the questions, so the "?" alone must start
  // the next one.
  for (int k = 0; k < kMaxQuestions; ++k)
    source += "? " + Repeat("в", 77) + "\n+ " + Repeat("о", 74) + "\n- б\n- в\n- г\n- д\n! " +
              Repeat("п", 75) + "\n";
  std::vector<Diagnostic> errors;
  const HelpTopicText t = Parse(source, errors);
  ASSERT_TRUE(errors.empty()) << AllErrors(errors);
  EXPECT_EQ(t.helpLines.size(), static_cast<std::size_t>(kMaxHelpLines));
  // Both limits of a help line meet here: 38 + 39 = 77 visible characters and 77 + 3 = 80 stored
  // bytes. The third switch has no partner, so a highlight left on at the end of a line is
  // accepted.
  EXPECT_EQ(t.helpLines[0].size(), 80u);
  EXPECT_EQ(t.helpLines[1], std::string(77, '~'));
  EXPECT_EQ(t.questions.size(), static_cast<std::size_t>(kMaxQuestions));
  EXPECT_EQ(t.questions[9].answers.size(), static_cast<std::size_t>(kMaxAnswers));
}

TEST(LeafbindSource, EveryBrokenRuleIsReportedAtItsLine) {
  // Each row breaks one rule, and only its first diagnostic is compared, so a source may cause
  // further errors. Columns count characters, not bytes: in "Цена 5 €" the euro sign is character
  // 8 although it starts at byte 12.
  const struct {
    const char* what;
    // The sizes go one step over a limit. "~" and 40 times "ж~" is only 40 characters wide but has
    // 41 switches, 81 bytes in all, so the stored length is refused where the width is not. C1h
    // 81h would decode to 41h, the letter A, which UTF-8 allows only as a single byte.
    std::string source;
    int line;
    const char* message;  // a part of the message
  } cases[] = {
      {"character outside CP866", "@help\nЦена 5 €\n", 2, "column 8: the character \"€\""},
      {"invalid UTF-8", "@intro\nab\xFF\n", 2, "column 3: the text is not valid UTF-8"},
      {"overlong UTF-8", "@intro\n\xC1\x81\n", 2, "not valid UTF-8"},
      {"tab", "@help\na\tb\n", 2, "a tab"},
      {"text before the first section", "@# заголовок\n\nТекст\n@help\n", 3, "text outside a section"},
      {"unknown directive", "@help\n@Help\n", 2, "unknown directive \"@Help\""},
      {"directive with more text", "@intro\n@questions 2\n", 2, "unknown directive"},
      {"section twice", "@help\n@intro\n@help\n", 3, "@help appears a second time (first at line 1)"},
      {"highlight byte written as a glyph", "@help\nа☻б\n", 2, "write ~"},
      {"help line too wide", "@help\n" + Repeat("ж", 78) + "\n", 2, "78 characters wide"},
      {"help line too long stored", "@help\n~" + Repeat("ж~", 40) + "\n", 2, "81 bytes"},
      {"too many help lines", "@help\n" + Repeat("\n", kMaxHelpLines) + "x\n", 302,
       "more than 300 help lines"},
      {"introduction line too long", "@intro\n" + Repeat("я", 81) + "\n", 2, "81 characters long"},
      {"question without a right answer", "@questions\n" + Question("- а\n- б\n"), 2,
       "no right answer"},
      {"question with two right answers", "@questions\n" + Question("+ а\n- б\n+ в\n"), 5,
       "a second right answer \"+\" (the first at line 3)"},
      {"more than five answers", "@questions\n" + Question("+ 1\n- 2\n- 3\n- 4\n- 5\n- 6\n"), 8,
       "more than 5 answers"},
      {"hint missing before the next question",
       "@questions\n? Первый\n+ а\n? Второй\n+ б\n! п\n", 2, "no hint line"},
      {"hint missing at the end of the section", "@questions\n? Первый\n+ а\n@intro\n", 2,
       "no hint line"},
      {"hint before any answer", "@questions\n? Вопрос\n! Подсказка\n", 3, "a hint before any answer"},
      {"second hint", "@questions\n" + Question("+ а\n") + "! ещё\n", 5, "after the hint"},
      {"answer without a question", "@questions\n+ а\n", 2, "an answer without a question"},
      {"answer after the hint", "@questions\n" + Question("+ а\n") + "- б\n", 5,
       "an answer after the hint"},
      {"eleven questions", "@questions\n" + Repeat(Question("+ а\n"), 11), 32,
       "more than 10 questions"},
      {"question text too long", "@questions\n? " + Repeat("в", 78) + "\n+ а\n! п\n", 2,
       "question text is 78 characters long (at most 77)"},
      {"answer too long", "@questions\n? в\n+ " + Repeat("о", 75) + "\n! п\n", 3,
       "answer is 75 characters long (at most 74)"},
      {"hint too long", "@questions\n? в\n+ о\n! " + Repeat("п", 76) + "\n", 4,
       "hint is 76 characters long (at most 75)"},
      {"no blank after the marker", "@questions\n?Вопрос\n+ а\n! п\n", 2, "a blank and the question text"},
      {"empty answer", "@questions\n? в\n+\n! п\n", 3, "a blank and the answer"},
      {"empty hint", "@questions\n? в\n+ а\n!  \n", 4, "a blank and the hint"},
      {"other line in the questions", "@questions\n? в\n+ а\n! п\nТекст\n", 5,
       "a line of @questions starts with"},
  };
  for (const auto& c : cases) {
    std::vector<Diagnostic> errors;
    Parse(c.source, errors);
    // This must stop the test: the checks below read errors[0], which does not exist in an empty
    // vector.
    ASSERT_FALSE(errors.empty()) << c.what;
    EXPECT_EQ(errors[0].file, "help/05-real.txt") << c.what;
    EXPECT_EQ(errors[0].line, c.line) << c.what << "\n" << AllErrors(errors);
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos)
        << c.what << "\n" << AllErrors(errors);
  }
}

TEST(LeafbindSource, EveryErrorOfAFileIsReportedOnce) {
  std::vector<Diagnostic> errors;
  Parse("a\nb\n@help\n€\n@intro\n" + Repeat("я", 81) + "\n@questions\n+ а\n", errors);
  EXPECT_EQ(AllErrors(errors),
            "help/05-real.txt:1: text outside a section: the file starts with @help, @intro or "
            "@questions\n"
            "help/05-real.txt:4: column 1: the character \"€\" (U+20AC) does not exist in code page "
            "866\n"
            "help/05-real.txt:6: introduction line is 81 characters long (at most 80)\n"
            "help/05-real.txt:8: an answer without a question (a question starts with \"?\")\n");
}

// A name needs exactly two digits, a hyphen, at least one character and ".txt"; anything else
// gives -1. The number is not checked against the last topic here, so 31 comes back as 31, and it
// is the tool that refuses numbers above 28.
TEST(LeafbindSource, TopicNumberComesFromTheFileName) {
  const struct {
    const char* name;
    int topic;
  } cases[] = {{"00-menus.txt", 0}, {"01-integers.txt", 1}, {"28-trees.txt", 28},
               {"31-more.txt", 31}, {"1-integers.txt", -1}, {"011-x.txt", -1},
               {"01integers.txt", -1}, {"01-.txt", -1},     {"01-x.text", -1},
               {"ab-x.txt", -1}};
  for (const auto& c : cases) EXPECT_EQ(leafbind::TopicNumberOfFileName(c.name), c.topic) << c.name;
}

// The course's own sources carry "@#pascal" marker lines around the Pascal
// texts of the help (the tests compile those texts): they are comments, so
// the sources give exactly the texts they give without them.
TEST(LeafbindSource, PascalMarkersOfTheCourseTextsNeverReachTheHelpFile) {
  const char* dir = NIMBO_HELP_DIR;
  // Counts the markers over all the files. Without a single one both parses would get the same
  // text and the comparisons would prove nothing, so the last check demands more than zero.
  int markers = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.path().extension() != ".txt") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream whole;
    whole << in.rdbuf();
    std::istringstream lines(whole.str());
    std::string unmarked;
    // getline cuts at LF only, so a CR stays in the line and the rebuilt text keeps its CR LF
    // ends. A marker line is left out together with its line end, leaving no empty line in its
    // place.
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("@#pascal"))
        ++markers;
      else
        unmarked += line + "\n";
    }
    const std::string name = e.path().filename().string();
    std::vector<Diagnostic> errors;
    // Both parses share one error list, so a fault in either text stops the test before the
    // results are compared.
    const HelpTopicText marked = leafbind::ParseTopicSource(whole.str(), name, errors);
    const HelpTopicText plain = leafbind::ParseTopicSource(unmarked, name, errors);
    ASSERT_TRUE(errors.empty()) << AllErrors(errors);
    EXPECT_EQ(marked.helpLines, plain.helpLines) << name;
    EXPECT_EQ(marked.introLines, plain.introLines) << name;
    EXPECT_EQ(marked.questions.size(), plain.questions.size()) << name;
  }
  EXPECT_GT(markers, 0) << "the course texts have no marked Pascal texts";
}

// --- the layout of the file ------------------------------------------------

// Reads the help file's bytes as the course does.
class LayoutReader {
 public:
  // Keeps a reference, not a copy, so the string must outlive the reader and a temporary must not
  // be passed.
  explicit LayoutReader(const std::string& bytes) : bytes_(bytes) {}
  // Reads a little-endian number from its highest byte down: 2Bh 02h 00h 00h gives 022Bh, which is
  // 555. The cast to an unsigned byte is needed because a plain char may be negative and would
  // fill the upper bits with ones. Reading past the end throws through at().
  std::uint32_t Number(std::size_t at, int size) const {
    std::uint32_t v = 0;
    for (int k = size - 1; k >= 0; --k) v = (v << 8) | static_cast<std::uint8_t>(bytes_.at(at + k));
    return v;
  }
  // The field is a byte offset within the topic's entry: 0, 4 and 8 are the four-byte positions of
  // help, introduction and questions, and 12, 14 and 16 their two-byte counts in the same order.
  std::uint32_t Entry(int topic, int field, int size) const {
    return Number(kHelpIndexOffset + topic * kHelpIndexEntrySize + field, size);
  }
  void Seek(std::size_t at) { at_ = at; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_.at(at_++)); }
  // A string is stored as a length byte and its characters, so an empty line still takes one byte.
  // If the file ended early, substr would return less, but the position would still move by the
  // full length and At() would give it away.
  std::string Line() {
    const std::size_t n = Byte();
    std::string s = bytes_.substr(at_, n);
    at_ += n;
    return s;
  }
  // Compared with the index after each block, which proves that the blocks follow each other
  // without gaps.
  std::size_t At() const { return at_; }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

TEST(LeafbindLayout, TopicsAreLaidOutThroughTheIndex) {
  leafbind::HelpTopics topics;
  // The literals are split because a hex escape takes all the hex digits that follow: "\x02b"
  // would be the single character 2Bh.
  topics[1].helpLines = {"a\x02" "b\x02" "c", ""};
  topics[1].introLines = {"Абзац \\"_cp, "конец."_cp};
  // The initializer order is text, answers, hint, right answer. The file has one byte more, the
  // number of answers before the answers themselves, as the reads below show.
  topics[1].questions = {{"Вопрос"_cp, {"да"_cp, "нет"_cp}, "Увы!! Нет."_cp, 2},
                         {"Q2", {"x"}, "h", 1}};
  topics[28].helpLines = {"последняя"_cp};
  const std::string file = leafbind::BuildHelpFile(topics);

  EXPECT_EQ(file.substr(0, 32), "Quarrendolestudium 4.0 Help File");
  EXPECT_EQ(file[32], '\0');
  LayoutReader r(file);
  // Empty topics point at where their blocks would be.
  EXPECT_EQ(r.Entry(0, 0, 4), static_cast<std::uint32_t>(kHelpBlocksOffset));
  // The 32 characters of the title with the zero byte take 33 bytes and 29 entries of 18 bytes
  // take 522, which together make the 555 where the blocks start.
  EXPECT_EQ(r.Entry(0, 8, 4), static_cast<std::uint32_t>(kHelpBlocksOffset));
  EXPECT_EQ(r.Entry(0, 12, 2) + r.Entry(0, 14, 2) + r.Entry(0, 16, 2), 0u);

  EXPECT_EQ(r.Entry(1, 12, 2), 2u);
  EXPECT_EQ(r.Entry(1, 14, 2), 2u);
  EXPECT_EQ(r.Entry(1, 16, 2), 2u);
  r.Seek(r.Entry(1, 0, 4));
  // Topic 0 is empty and takes no bytes, so topic 1 has the same start.
  EXPECT_EQ(r.At(), static_cast<std::size_t>(kHelpBlocksOffset));
  EXPECT_EQ(r.Line(), "a\x02" "b\x02" "c");
  EXPECT_EQ(r.Line(), "");
  EXPECT_EQ(r.At(), r.Entry(1, 4, 4));
  EXPECT_EQ(r.Line(), "Абзац \\"_cp);
  EXPECT_EQ(r.Line(), "конец."_cp);
  EXPECT_EQ(r.At(), r.Entry(1, 8, 4));
  EXPECT_EQ(r.Line(), "Вопрос"_cp);
  EXPECT_EQ(r.Byte(), 2);
  EXPECT_EQ(r.Line(), "да"_cp);
  EXPECT_EQ(r.Line(), "нет"_cp);
  EXPECT_EQ(r.Line(), "Увы!! Нет."_cp);
  EXPECT_EQ(r.Byte(), 2);
  EXPECT_EQ(r.Line(), "Q2");
  EXPECT_EQ(r.Byte(), 1);
  EXPECT_EQ(r.Line(), "x");
  EXPECT_EQ(r.Line(), "h");
  EXPECT_EQ(r.Byte(), 1);

  r.Seek(r.Entry(28, 0, 4));
  EXPECT_EQ(r.Entry(28, 12, 2), 1u);
  EXPECT_EQ(r.Line(), "последняя"_cp);
  EXPECT_EQ(r.At(), file.size());
  // A topic without questions at the end of the file points just behind the last byte. The count
  // must therefore be looked at before anything is read from such a position.
  EXPECT_EQ(r.Entry(28, 8, 4), file.size());
}

TEST(LeafbindLayout, ExactBytesOfASmallTopic) {
  leafbind::HelpTopics topics;
  topics[0].helpLines = {"\x02" "F1"};
  topics[0].questions = {{"?", {"+"}, "!", 1}};
  const std::string file = leafbind::BuildHelpFile(topics);
  const std::string blocks = file.substr(kHelpBlocksOffset);
  EXPECT_EQ(blocks, std::string("\x03\x02" "F1" "\x01?" "\x01" "\x01+" "\x01!" "\x01", 12));
  // The expected string is built with its length of 18 because its zero bytes would otherwise end
  // it early. The help block is 4 bytes, a length and three characters, so 555 + 4 = 559; the
  // empty introduction adds nothing and shares that position with the questions.
  const std::string entry0 = file.substr(kHelpIndexOffset, kHelpIndexEntrySize);
  // help at 555 (022Bh), intro and questions at 559 (022Fh); 1, 0, 1.
  EXPECT_EQ(entry0, std::string("\x2B\x02\0\0" "\x2F\x02\0\0" "\x2F\x02\0\0" "\x01\0" "\0\0" "\x01\0", 18));
}

// --- the tool on a directory -----------------------------------------------

class LeafbindTool : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters in place, so it needs a modifiable
    // string, and root_ is set only afterwards.
    std::string pattern = (fs::temp_directory_path() / "leafbind-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directory(root_ / "help");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Source(const std::string& name, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the source is complete
    // on disk before the tool runs.
    std::ofstream(root_ / "help" / name, std::ios::binary) << text;
  }
  std::string Help() const { return (root_ / "help").string(); }
  std::string Output() const { return (root_ / "NIMBO.HLP").string(); }
  int Run(std::string& messages) {
    // Named strings, because argv holds pointers into them that must stay valid during the call.
    const std::string help = Help(), output = Output();
    const char* argv[] = {"LEAFBIND.EXE", help.c_str(), output.c_str()};
    std::ostringstream err;
    const int status = leafbind::RunLeafbind(3, argv, err);
    messages = err.str();
    return status;
  }
  // A file that does not exist reads as an empty string.
  std::string FileText(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts direct entries only, a directory as one. The output lies beside help/, so after a run 2
  // means that no temporary file remains.
  int FilesIn(const fs::path& dir) const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }

  fs::path root_;
};

TEST_F(LeafbindTool, EmptyDirectoryGivesAValidFileOfEmptyTopics) {
  Source("README.md", "# not a topic\n");
  std::string messages;
  EXPECT_EQ(Run(messages), 0) << messages;
  EXPECT_EQ(messages, "");
  leafbind::HelpTopics empty;
  // Comparing with BuildHelpFile checks only the way from sources to file; the bytes themselves
  // are pinned by the layout tests.
  EXPECT_EQ(FileText(Output()), leafbind::BuildHelpFile(empty));
}

TEST_F(LeafbindTool, SourcesGoToTheirTopics) {
  Source("00-menus.txt", "@help\nМеню\n");
  Source("28-trees.txt", "@intro\nДеревья\n");
  std::string messages;
  ASSERT_EQ(Run(messages), 0) << messages;
  leafbind::HelpTopics topics;
  topics[0].helpLines = {"Меню"_cp};
  topics[28].introLines = {"Деревья"_cp};
  EXPECT_EQ(FileText(Output()), leafbind::BuildHelpFile(topics));
  EXPECT_EQ(FilesIn(root_), 2);  // help/ and NIMBO.HLP, no temporary file left
}

TEST_F(LeafbindTool, FileErrorsNameTheFileAndLeaveNoOutput) {
  // An older output must survive a failed run untouched, so the tool may replace it only when all
  // the sources are good.
  std::ofstream(Output()) << "old";
  Source("05-real.txt", "@help\nВещественные\n");
  Source("05-reals.txt", "@help\nещё раз\n");
  Source("29-extra.txt", "@help\nлишняя\n");
  Source("7-loops.txt", "@help\n");
  Source("12-arrays.txt", "@help\n@hint\n");
  Source("notes.md", "anything");
  std::string messages;
  EXPECT_EQ(Run(messages), 1);
  const std::string help = Help() + "/";
  EXPECT_EQ(messages,
            help + "05-reals.txt:1: a second source of topic 05 (the first is " + help +
                "05-real.txt)\n" +
            help + "12-arrays.txt:2: unknown directive \"@hint\" (the sections are @help, @intro "
                   "and @questions; @# starts a comment, @@ stands for a text line starting with @)\n" +
            help + "29-extra.txt:1: topic number 29 is above 28\n" +
            help + "7-loops.txt:1: a topic source is named NN-name.txt, NN the topic number 00..28\n");
  EXPECT_EQ(FileText(Output()), "old");
  EXPECT_EQ(FilesIn(root_), 2);
}

TEST_F(LeafbindTool, MissingDirectoryAndWrongUsageFail) {
  fs::remove_all(root_ / "help");
  std::string messages;
  EXPECT_EQ(Run(messages), 1);
  EXPECT_NE(messages.find(Help() + ": cannot read the directory"), std::string::npos) << messages;
  EXPECT_FALSE(fs::exists(Output()));

  const char* argv[] = {"LEAFBIND.EXE", "help"};
  std::ostringstream err;
  EXPECT_EQ(leafbind::RunLeafbind(2, argv, err), 1);
  EXPECT_EQ(err.str(), "usage: LEAFBIND.EXE <help directory> <output file>\n");
}

TEST_F(LeafbindTool, UnwritableOutputFailsWithoutAHalfFile) {
  std::string reason;
  EXPECT_FALSE(leafbind::WriteHelpFile((root_ / "missing" / "NIMBO.HLP").string(), "x", reason));
  EXPECT_NE(reason.find("cannot create"), std::string::npos);
  // The target is a directory: the rename fails and the temporary file goes.
  fs::create_directory(root_ / "NIMBO.HLP");
  // A plain file cannot be renamed over a directory, so creating the temporary file succeeds and
  // only the last step fails. The entry inside also keeps the directory from being removed as an
  // empty one.
  fs::create_directory(root_ / "NIMBO.HLP" / "inside");
  EXPECT_FALSE(leafbind::WriteHelpFile(Output(), "x", reason));
  EXPECT_NE(reason.find("cannot replace"), std::string::npos);
  EXPECT_EQ(FilesIn(root_), 2);
}

}  // namespace
