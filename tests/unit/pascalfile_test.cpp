// The Pascal file layer on real files: the I/O result of every step, what
// reaches the disk and when, the number reading of Text files and the
// records of typed files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include "runtime/pascalfile.h"
#include "support/case_names.h"
#include "support/watchdog.h"

namespace {

namespace fs = std::filesystem;

// Each test in a fresh current directory.
class PascalFileTest : public testing::Test {
 protected:
  // The old directory is remembered before the change, since TearDown must return to it. The
  // current directory belongs to the whole process, and the tests rely on it for short names such
  // as T.TXT.
  void SetUp() override {
    home = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "nimbo-pascalfile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::current_path(dir);
  }
  // The order matters: the file variables let go of their files first, then the process leaves the
  // directory, and only then is it removed.
  void TearDown() override {
    pascal::Drop(text);
    pascal::Drop(typed);
    fs::current_path(home);
    fs::remove_all(dir);
  }
  // Reads through a stream of its own and so sees only what the file layer has handed to the
  // system, not what is still in its buffer. A missing file also reads as empty.
  static std::string Disk(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Put(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  // A Text file of the given contents, open for input.
  void OpenWith(const std::string& bytes) {
    Put("T.TXT", bytes);
    pascal::Assign(text, "T.TXT");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(pascal::Reset(text), 0);
  }

  pascal::TextFileVar text;
  pascal::TypedFileVar typed;
  fs::path home, dir;
};

using PascalFileText = PascalFileTest;
using PascalFileTyped = PascalFileTest;

TEST_F(PascalFileText, UnassignedAndClosedFilesRefuseEveryStep) {
  // The codes are those of Turbo Pascal: 102 no name assigned, 103 file not open, 104 not open for
  // input, 105 not open for output.
  EXPECT_EQ(pascal::Rewrite(text), 102);
  EXPECT_EQ(pascal::Reset(text), 102);
  EXPECT_EQ(pascal::Append(text), 102);
  EXPECT_EQ(pascal::Close(text), 103);
  std::uint8_t c = 0;
  // The variables start with other values to show that a refused read still sets them: the
  // character becomes 26, the numbers zero and the string empty.
  std::int16_t i = 7;
  Real r = Real::FromLong(5);
  std::string s = "x";
  EXPECT_EQ(pascal::ReadChar(text, c), 104);
  EXPECT_EQ(c, 26);
  EXPECT_EQ(pascal::ReadInteger(text, i), 104);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(pascal::ReadReal(text, r), 104);
  EXPECT_TRUE(r.IsZero());
  EXPECT_EQ(pascal::ReadString(text, s, 10), 104);
  EXPECT_EQ(s, "");
  EXPECT_EQ(pascal::Readln(text), 104);
  EXPECT_EQ(pascal::WriteChar(text, 'a'), 105);
  EXPECT_EQ(pascal::Writeln(text), 105);

  // Assign only stores the name, so a file that does not exist is noticed by the first step that
  // needs it, with 2.
  EXPECT_EQ(pascal::Assign(text, "NONE.TXT"), 0);
  EXPECT_EQ(pascal::Reset(text), 2);
  EXPECT_EQ(pascal::Append(text), 2);
  EXPECT_EQ(text.state.mode, kFileClosed);
  EXPECT_EQ(pascal::Erase(text), 2);
  // A file open for output cannot be read, one open for input not written.
  ASSERT_EQ(pascal::Rewrite(text), 0);
  EXPECT_EQ(pascal::ReadChar(text, c), 104);
  // Reset works on a file that is still open for output; no Close is needed in between.
  ASSERT_EQ(pascal::Reset(text), 0);
  EXPECT_EQ(pascal::WriteString(text, "ab"), 105);
  EXPECT_EQ(pascal::Close(text), 0);
  EXPECT_EQ(pascal::Close(text), 103);
  // A directory is no file to open.
  fs::create_directory("D");
  pascal::Assign(text, "D");
  EXPECT_EQ(pascal::Rewrite(text), 5);
  EXPECT_EQ(pascal::Reset(text), 5);
  pascal::Assign(text, "NO/T.TXT");
  // Rewrite can create a file but not the directory it should lie in, so the result is 2.
  EXPECT_EQ(pascal::Rewrite(text), 2);
}

TEST_F(PascalFileText, OutputReachesTheDiskWhenTheBufferFillsAndOnClose) {
  pascal::Assign(text, "T.TXT");
  ASSERT_EQ(pascal::Rewrite(text), 0);
  EXPECT_EQ(text.state.mode, kFileOutput);
  EXPECT_EQ(pascal::WriteInteger(text, -42), 0);
  EXPECT_EQ(pascal::WriteString(text, "ab"), 0);
  EXPECT_EQ(pascal::WriteChar(text, 'c'), 0);
  EXPECT_EQ(pascal::WriteReal(text, Real::FromLong(1)), 0);
  EXPECT_EQ(pascal::Writeln(text), 0);
  EXPECT_EQ(Disk("T.TXT"), "");  // still in the buffer
  EXPECT_EQ(pascal::Close(text), 0);
  // The blank before the 1 comes from WriteReal, where a negative number has its minus sign.
  EXPECT_EQ(Disk("T.TXT"), "-42abc 1.0000000000E+00\r\n");

  ASSERT_EQ(pascal::Rewrite(text), 0);
  // The buffer holds 128 characters. It is written out when full, so of 130 characters the last
  // two are still waiting.
  for (int k = 0; k < 130; ++k) pascal::WriteChar(text, 'x');
  EXPECT_EQ(Disk("T.TXT"), std::string(128, 'x'));
  // Reset closes the file first: the rest is written.
  ASSERT_EQ(pascal::Reset(text), 0);
  EXPECT_EQ(Disk("T.TXT"), std::string(130, 'x'));

  // Assign drops an open file: its buffered output is lost.
  ASSERT_EQ(pascal::Rewrite(text), 0);
  pascal::WriteString(text, "lost");
  pascal::Assign(text, "T.TXT");
  EXPECT_EQ(text.state.mode, kFileClosed);
  EXPECT_EQ(pascal::Close(text), 103);
  // Rewrite emptied the file on opening, so neither the old 130 characters nor the new text is
  // there.
  EXPECT_EQ(Disk("T.TXT"), "");
  EXPECT_EQ(pascal::Erase(text), 0);
  EXPECT_FALSE(fs::exists("T.TXT"));
}

TEST_F(PascalFileText, AppendWritesAtTheEndOrAtACtrlZOfTheLastBlock) {
  Put("T.TXT", "one\r\n");
  pascal::Assign(text, "T.TXT");
  ASSERT_EQ(pascal::Append(text), 0);
  EXPECT_EQ(text.state.mode, kFileOutput);
  pascal::WriteString(text, "two");
  pascal::Close(text);
  EXPECT_EQ(Disk("T.TXT"), "one\r\ntwo");

  // The file has 204 bytes and the Ctrl-Z lies at offset 201, within the last 128. Append cuts the
  // file there, so "z" takes its place and "cc" is gone. The literal is split because "c" would be
  // read as part of the hex escape.
  Put("T.TXT", std::string(200, 'a') + "b\x1A" "cc");
  ASSERT_EQ(pascal::Append(text), 0);
  pascal::WriteChar(text, 'z');
  pascal::Close(text);
  EXPECT_EQ(Disk("T.TXT"), std::string(200, 'a') + "bz");
  // A Ctrl-Z before the last 128 bytes stays.
  Put("T.TXT", "\x1A" + std::string(200, 'a'));
  ASSERT_EQ(pascal::Append(text), 0);
  pascal::WriteChar(text, 'z');
  pascal::Close(text);
  EXPECT_EQ(Disk("T.TXT"), "\x1A" + std::string(200, 'a') + "z");
}

TEST_F(PascalFileText, CharactersLineEndsAndStringsAreReadAsTheyLie) {
  OpenWith("ab\r\nlonger than ten\r\n");
  EXPECT_FALSE(text.state.atEoln);
  EXPECT_FALSE(text.state.atEof);
  std::uint8_t c = 0;
  pascal::ReadChar(text, c);
  EXPECT_EQ(c, 'a');
  pascal::ReadChar(text, c);
  EXPECT_EQ(c, 'b');
  EXPECT_TRUE(text.state.atEoln);
  // The state flag and the function must agree; the flag is already set after the read of "b",
  // before anyone asks.
  EXPECT_TRUE(pascal::Eoln(text));
  std::string s = "x";
  // At a line end a string reads empty, and again.
  EXPECT_EQ(pascal::ReadString(text, s, 10), 0);
  EXPECT_EQ(s, "");
  // Reading the string left the line end in place, so CR and LF now come as ordinary characters.
  pascal::ReadChar(text, c);
  EXPECT_EQ(c, 13);
  pascal::ReadChar(text, c);
  EXPECT_EQ(c, 10);
  // Ten characters fit, so "n ten" stays in the file until Readln skips it with the line end.
  PascalString<10> ps;
  EXPECT_EQ(pascal::ReadString(text, ps), 0);
  EXPECT_EQ(ps.Text(), "longer tha");
  EXPECT_EQ(pascal::Readln(text), 0);
  EXPECT_TRUE(text.state.atEof);
  EXPECT_TRUE(text.state.atEoln);
  EXPECT_TRUE(pascal::Eof(text));
  // At the end: the character 26, and the file stays at its end.
  EXPECT_EQ(pascal::ReadChar(text, c), 0);
  EXPECT_EQ(c, 26);
  EXPECT_EQ(pascal::Readln(text), 0);
  EXPECT_EQ(pascal::ReadString(text, s, 10), 0);
  EXPECT_EQ(s, "");
}

TEST_F(PascalFileText, ReadlnSkipsOnlyALineFeedRightAfterTheCarriageReturn) {
  OpenWith("a\r\rb\r\n\nc");
  std::uint8_t c = 0;
  // Skips "a" and the first CR. The next character is another CR, not a line feed, so it stays and
  // is read as 13. After the second Readln a lone line feed is left in the same way and read as
  // 10.
  pascal::Readln(text);
  pascal::ReadChar(text, c);
  EXPECT_EQ(c, 13);
  pascal::Readln(text);  // from "b" past "\r\n"
  pascal::ReadChar(text, c);
  EXPECT_EQ(c, 10);
}

// The file's contents, the expected I/O result and the expected number, which is 0 when the word
// is refused.
struct NumberCase {
  const char* file;
  int result;
  int value;
};
// Test names may hold only letters, digits and underscores, so the contents are turned into an
// identifier.
std::string CaseName(const NumberCase& c) { return testnames::Identifier({"File_", c.file}); }
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << CaseName(c); }

class PascalFileIntegers : public PascalFileTest,
                           public testing::WithParamInterface<NumberCase> {};

TEST_P(PascalFileIntegers, ReadTheNextWordAsByVal) {
  const NumberCase& c = GetParam();
  OpenWith(c.file);
  // No case expects 99, so a read that left the variable alone would be noticed.
  std::int16_t i = 99;
  EXPECT_EQ(pascal::ReadInteger(text, i), c.result) << c.file;
  EXPECT_EQ(i, c.value) << c.file;
}

// Blanks, tabs and line ends before a word are skipped, and the word must be a number as a whole:
// "12x" gives 106 and 0, not 12. Of 70000 the low 16 bits remain, 70000 - 65536 = 4464, without an
// error, while 99999999999 does not fit 32 bits and is refused. Nothing but blanks up to the end
// reads as 0 with result 0.
INSTANTIATE_TEST_SUITE_P(
    Table, PascalFileIntegers,
    testing::Values(NumberCase{"42\r\n", 0, 42}, NumberCase{" \t\r\n  -17 5", 0, -17},
                    NumberCase{"$FF", 0, 255}, NumberCase{"70000", 0, 4464},
                    NumberCase{"12x", 106, 0}, NumberCase{"-", 106, 0},
                    NumberCase{"", 0, 0}, NumberCase{" \r\n ", 0, 0},
                    NumberCase{"99999999999", 106, 0}),
    testnames::ByCaseName<NumberCase>);

TEST_F(PascalFileText, NumbersFollowEachOtherAndOnlyTheFirstCharactersCount) {
  OpenWith("1 2.5E1\r\n" + std::string(40, '0') + "7 end");
  std::int16_t i = 0;
  Real r;
  EXPECT_EQ(pascal::ReadInteger(text, i), 0);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(pascal::ReadReal(text, r), 0);
  EXPECT_EQ(r, Real::FromLong(25));
  // Of 41 characters only the first 32 are used: all zeros.
  EXPECT_EQ(pascal::ReadInteger(text, i), 0);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(pascal::ReadReal(text, r), 106);  // "end"
  EXPECT_TRUE(r.IsZero());
  EXPECT_TRUE(text.state.atEof);
  EXPECT_EQ(pascal::ReadReal(text, r), 0);
  EXPECT_TRUE(r.IsZero());
}

TEST_F(PascalFileText, RealsAreReadBackAsWritten) {
  pascal::Assign(text, "T.TXT");
  pascal::Rewrite(text);
  const Real third = Real::FromLong(-1) / Real::FromLong(3);
  pascal::WriteReal(text, third);
  pascal::Writeln(text);
  pascal::WriteString(text, ". 1e");
  // Reset without a Close first, so the buffered text must be written before it can be read.
  pascal::Reset(text);
  Real r;
  EXPECT_EQ(pascal::ReadReal(text, r), 0);
  // The text carries eleven significant digits, so both values go through RealToFloat instead of
  // being compared bit for bit.
  EXPECT_EQ(RealToFloat(r), RealToFloat(third));
  EXPECT_EQ(pascal::ReadReal(text, r), 106);  // "."
  // An exponent letter without digits is accepted and changes nothing, while a point without
  // digits is an error.
  EXPECT_EQ(pascal::ReadReal(text, r), 0);    // "1e"
  EXPECT_EQ(r, Real::FromLong(1));
}

// The scratch file's name holds something that is no plain file of the
// course's own: every open refuses it at once with 5 (access denied), the
// file stays closed, and nothing outside the folder is read, emptied or made.
TEST_F(PascalFileTest, OpensRefuseLinksAndSpecialFilesWithoutWaiting) {
  fs::create_directory("elsewhere");
  struct Kind {
    const char* what;
    std::function<void()> make;
  };
  // Link targets are taken from the directory of the link, so "elsewhere/KEEP" lies below the
  // test's own folder.
  const Kind kinds[] = {
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("TEMP.TXT", 0666), 0); }},
      {"a link to a file elsewhere", [] { fs::create_symlink("elsewhere/KEEP", "TEMP.TXT"); }},
      {"a dangling link", [] { fs::create_symlink("elsewhere/MADE", "TEMP.TXT"); }},
      {"a directory", [] { fs::create_directory("TEMP.TXT"); }},
      {"a device", [] { fs::create_symlink("/dev/zero", "TEMP.TXT"); }},
  };
  // Each open gets both variables and uses one, so one table can cover Text and typed files.
  struct Open {
    const char* what;
    std::function<int(pascal::TextFileVar&, pascal::TypedFileVar&)> open;
  };
  const Open opens[] = {
      {"Rewrite(Text)", [](auto& t, auto&) { return pascal::Rewrite(t); }},
      {"Reset(Text)", [](auto& t, auto&) { return pascal::Reset(t); }},
      {"Append(Text)", [](auto& t, auto&) { return pascal::Append(t); }},
      {"Rewrite(File)", [](auto&, auto& f) { return pascal::Rewrite(f, 19); }},
      {"Reset(File)", [](auto&, auto& f) { return pascal::Reset(f, 19); }},
  };
  // Opening a FIFO can block until the other end is opened, so this object has to live through
  // both loops.
  const Watchdog watchdog(20);
  for (const Kind& kind : kinds) {
    for (const Open& open : opens) {
      SCOPED_TRACE(std::string(kind.what) + ", " + open.what);
      // Written anew each round, so an open that changed the file would fail its own round and not
      // the following ones.
      Put("elsewhere/KEEP", "keep");
      kind.make();
      pascal::Assign(text, "TEMP.TXT");
      pascal::Assign(typed, "TEMP.TXT");
      EXPECT_EQ(open.open(text, typed), 5);
      EXPECT_EQ(text.state.mode, kFileClosed);
      EXPECT_EQ(typed.state.mode, kFileClosed);
      EXPECT_EQ(Disk("elsewhere/KEEP"), "keep");
      // Creating a file through a dangling link makes the link's target, so this name would appear
      // if an open followed the link.
      EXPECT_FALSE(fs::exists("elsewhere/MADE"));
      // Removes the link itself, not its target, and clears the name for the next round.
      fs::remove("TEMP.TXT");
    }
  }
}

TEST_F(PascalFileTyped, RecordsAreWrittenReadAndSoughtByNumber) {
  EXPECT_EQ(pascal::Rewrite(typed, 3), 102);
  pascal::Assign(typed, "T.TYP");
  char rec[3] = {};
  // A closed typed file gives 103 for reading and writing alike, where a Text file gives 104 and
  // 105.
  EXPECT_EQ(pascal::ReadRecord(typed, rec), 103);
  EXPECT_EQ(pascal::WriteRecord(typed, rec), 103);
  EXPECT_EQ(pascal::Seek(typed, 0), 103);
  EXPECT_EQ(pascal::Close(typed), 103);
  EXPECT_EQ(pascal::Reset(typed, 3), 2);
  EXPECT_EQ(typed.state.mode, kFileClosed);

  ASSERT_EQ(pascal::Rewrite(typed, 3), 0);
  EXPECT_EQ(typed.state.mode, kFileInOut);
  EXPECT_TRUE(typed.state.atEof);
  // The record size given to Rewrite decides how much is written: three bytes, without the
  // literal's closing zero.
  for (const char* r : {"abc", "def", "ghi"}) EXPECT_EQ(pascal::WriteRecord(typed, r), 0);
  EXPECT_EQ(Disk("T.TYP"), "abcdefghi");  // written at once
  // Position and size count records, so 9 bytes are 3.
  EXPECT_EQ(typed.state.position, 3);
  EXPECT_EQ(typed.state.size, 3);
  // Record 1 starts at byte 3, hence "def"; reading it moves the position on to 2.
  EXPECT_EQ(pascal::Seek(typed, 1), 0);
  EXPECT_FALSE(pascal::Eof(typed));
  EXPECT_EQ(pascal::ReadRecord(typed, rec), 0);
  EXPECT_EQ(std::string(rec, 3), "def");
  EXPECT_EQ(pascal::FilePos(typed), 2);
  EXPECT_EQ(typed.state.position, 2);
  EXPECT_EQ(pascal::FileSize(typed), 3);
  EXPECT_FALSE(typed.state.atEof);
  // Overwriting in place.
  pascal::Seek(typed, 0);
  pascal::WriteRecord(typed, "xyz");
  EXPECT_EQ(Disk("T.TYP"), "xyzdefghi");

  // Reset opens at record 0, for reading and writing.
  ASSERT_EQ(pascal::Reset(typed, 3), 0);
  EXPECT_EQ(pascal::FilePos(typed), 0);
  EXPECT_EQ(typed.state.mode, kFileInOut);
  // At the end nothing is read: 100, the record unchanged.
  pascal::Seek(typed, 3);
  // Known contents, to show that a read at the end leaves the record as it was.
  std::memcpy(rec, "123", 3);
  EXPECT_EQ(pascal::ReadRecord(typed, rec), 100);
  EXPECT_EQ(std::string(rec, 3), "123");
  EXPECT_TRUE(typed.state.atEof);
  // Beyond the end a Write extends the file.
  EXPECT_EQ(pascal::Seek(typed, 10), 0);
  // Seeking past the end is allowed and does not change the size; a failed read there leaves the
  // position at 10.
  EXPECT_EQ(pascal::ReadRecord(typed, rec), 100);
  EXPECT_EQ(pascal::FilePos(typed), 10);
  // Writes record 10, the eleventh, so the file grows to 11 * 3 = 33 bytes.
  EXPECT_EQ(pascal::WriteRecord(typed, "end"), 0);
  EXPECT_EQ(typed.state.size, 11);
  EXPECT_EQ(fs::file_size("T.TYP"), 33u);
  EXPECT_EQ(pascal::Close(typed), 0);
  EXPECT_EQ(pascal::Close(typed), 103);
  EXPECT_EQ(pascal::Erase(typed), 0);
  EXPECT_EQ(pascal::Erase(typed), 2);
}

TEST_F(PascalFileTyped, APartOfARecordIsCopiedAndTheFileEnds) {
  // Five bytes with records of three: one whole record and two bytes over.
  Put("T.TYP", "abcde");
  pascal::Assign(typed, "T.TYP");
  ASSERT_EQ(pascal::Reset(typed, 3), 0);
  char rec[3] = {};
  EXPECT_EQ(pascal::ReadRecord(typed, rec), 0);
  std::memcpy(rec, "123", 3);
  EXPECT_EQ(pascal::ReadRecord(typed, rec), 100);
  // The two bytes that exist are copied and the third keeps its old "3"; the result is still 100.
  EXPECT_EQ(std::string(rec, 3), "de3");
  EXPECT_TRUE(pascal::Eof(typed));
  // 5 / 3 rounded down: the incomplete record is not counted.
  EXPECT_EQ(pascal::FileSize(typed), 1);
  // Assign drops the open file; Drop forgets the name too.
  pascal::Assign(typed, "T.TYP");
  EXPECT_EQ(typed.state.mode, kFileClosed);
  pascal::Drop(typed);
  // Result 102 and not 2 or 0: the name is gone, although the file is still on disk.
  EXPECT_EQ(pascal::Reset(typed, 3), 102);
}

}  // namespace
