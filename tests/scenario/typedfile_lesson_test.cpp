// The typed files lesson from end to end, on a real TEMP.TYP in the
// scenario's current directory: records of 19 bytes written, sought and
// read back, the position and size in the data window, the I/O results in
// the error box, and the clean-up when the lesson ends or restarts.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lesson/vartable.h"
#include "lessons/basic/typedfile.h"
#include "menu/menu.h"
#include "screen/keys.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using probe::RowText;

// Five variables: the divider on row 16, the rows of F, P, Rec.I, Rec.S,
// Rec.R below the header and the rule.
constexpr int kRowF = 19, kRowP = 20, kRowI = 21, kRowS = 22, kRowR = 23;

// The value text of a row in the short layout.
std::string Value(int row) { return RowText(row, 23, 79); }
bool Shows(int row, const std::string& start) { return Value(row).rfind(start, 0) == 0; }

std::string Disk() {
  std::ifstream in("TEMP.TYP", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A record of the file: Rec.I, the length and the characters of Rec.S
// (padded with the given byte), Rec.R as 6 bytes.
std::string Record(std::int16_t i, const std::string& s, const std::string& real, char pad) {
  std::string r;
  r += static_cast<char>(i & 0xFF);
  r += static_cast<char>((i >> 8) & 0xFF);
  r += static_cast<char>(s.size());
  r += s + std::string(10 - s.size(), pad);
  return r + real;
}

enum Item {
  kAssign = 1, kRewrite, kReset, kClose, kErase, kRead, kWrite, kSeek, kReadlnI, kReadlnS,
  kReadlnR, kReadlnP,
};

class TypedFileScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    // Read(F, Rec) redisplays four rows, one blink after the other.
    keyGapMs = 5000;
  }
  void ToLesson() {
    OpenLesson(18);  // Типир.файлы
  }
  void Start() {
    ToLesson();
    Type(' ');
  }
  void ExpectError(const std::string& text) {
    Check([text] {
      EXPECT_TRUE(OnScreen("Ош.Вв/Выв " + text)) << probe::ScreenText();
    });
    Esc();
  }
  void ExpectNoError() {
    Check([] { EXPECT_FALSE(OnScreen("Ош.Вв/Выв")) << probe::ScreenText(); });
  }
  // Assign and Rewrite, then records with Rec.I = 1, 2, 3 and Rec.S = "r".
  void WriteThreeRecords() {
    Readln(kReadlnS, "r");
    Choose(kAssign);
    Choose(kRewrite);
    for (const char* i : {"1", "2", "3"}) {
      Readln(kReadlnI, i);
      Choose(kWrite);
    }
  }
};

TEST_F(TypedFileScenario, LessonScreenShowsAllTwelveStatementsAndTheRecordFields) {
  Start();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 18);
    EXPECT_EQ(LessonMenu.window.x1, 28);
    EXPECT_EQ(LessonMenu.window.x2, 53);
    EXPECT_EQ(LessonMenu.count, 12);
    EXPECT_EQ(RowText(3, 29, 52), " Assign(F, 'TEMP.TYP'); ");
    EXPECT_EQ(RowText(14, 29, 40), " Readln(P); ");  // all twelve visible
    EXPECT_EQ(RowText(kRowF, 1, 30), "║ F      │ File     │ Закрыт  ");
    EXPECT_EQ(RowText(kRowP, 2, 20), " P      │ Word     ");
    EXPECT_EQ(RowText(kRowI, 2, 20), " Rec.I  │ Integer  ");
    EXPECT_EQ(RowText(kRowS, 2, 20), " Rec.S  │ String   ");
    EXPECT_EQ(RowText(kRowR, 2, 20), " Rec.R  │ Real     ");
    const auto* base = reinterpret_cast<const char*>(&TypedFile);
    EXPECT_EQ(reinterpret_cast<const char*>(&TypedFile.P) - base, 128);
    EXPECT_EQ(reinterpret_cast<const char*>(&TypedFile.Rec.S) - base, 132);
    EXPECT_EQ(reinterpret_cast<const char*>(&TypedFile.Rec.R) - base, 143);
    EXPECT_LE(TypedFile.Rec.S.length, 10);
    const double r = TypedFile.Rec.R.ToDouble();
    EXPECT_TRUE(r >= -1e20 && r <= 1e20) << r;
  });
  Run();
}

TEST_F(TypedFileScenario, RecordsAreWrittenSoughtAndReadBack) {
  Start();
  Readln(kReadlnR, "1");
  WriteThreeRecords();
  Check([] {
    EXPECT_TRUE(Shows(kRowF, "Open(IO) Поз: 3 Разм: 3 EOF ")) << Value(kRowF);
    // Written at once, 19 bytes a record: Rec.I low byte first, Rec.S
    // with the bytes after its length as they lie in memory, Rec.R.
    const std::string disk = Disk();
    ASSERT_EQ(disk.size(), 57u);
    const std::string hidden(TypedFile.Rec.S.chars.data() + 1, 9);
    for (int k = 0; k < 3; ++k) {
      const std::string rec = disk.substr(19 * k, 19);
      EXPECT_EQ(rec.substr(0, 2), (std::string{static_cast<char>(k + 1), '\0'}));
      EXPECT_EQ(rec.substr(2, 2), "\x01r");
      EXPECT_EQ(rec.substr(4, 9), hidden);
      EXPECT_EQ(rec.substr(13), "\x81" + std::string(5, '\0'));
    }
  });
  Readln(kReadlnI, "0");
  Readln(kReadlnS, "none");
  Readln(kReadlnP, "1");
  Choose(kSeek);
  Check([] { EXPECT_TRUE(Shows(kRowF, "Open(IO) Поз: 1 Разм: 3 ")) << Value(kRowF); });
  Choose(kRead);
  Check([] {
    EXPECT_EQ(std::int16_t{TypedFile.Rec.I}, 2);
    EXPECT_EQ(TypedFile.Rec.S.Text(), "r");
    EXPECT_TRUE(Shows(kRowF, "Open(IO) Поз: 2 Разм: 3 ")) << Value(kRowF);
    EXPECT_TRUE(Shows(kRowI, "      2 ")) << Value(kRowI);
    EXPECT_TRUE(Shows(kRowS, "'r' ")) << Value(kRowS);
    EXPECT_TRUE(Shows(kRowR, "1.00000000 ")) << Value(kRowR);
  });
  // Overwriting the second record in place.
  Readln(kReadlnI, "-2");
  Choose(kSeek);
  Choose(kWrite);
  Check([] {
    const std::string disk = Disk();
    ASSERT_EQ(disk.size(), 57u);
    EXPECT_EQ(disk.substr(19, 2), "\xFE\xFF");
  });
  Run();
}

// A record of another program (or a damaged one) with a length byte above
// 10: Rec.S holds it as read, and its row shows the ten characters the
// variable has, never what lies beyond Rec.S.
// A TEMP.TYP far larger than any the lesson writes (sparse: it takes no
// disk) shows its true number of records, however many there are.
struct LargeFileCase {
  const char* name;
  std::int64_t bytes;
  const char* row;
};
void PrintTo(const LargeFileCase& c, std::ostream* os) { *os << c.name; }

class LargeTypedFile : public TypedFileScenario,
                       public testing::WithParamInterface<LargeFileCase> {};

TEST_P(LargeTypedFile, SizeRowShowsTheRecordCount) {
  const LargeFileCase& c = GetParam();
  {
    const int fd = ::open("TEMP.TYP", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const int made = ::ftruncate(fd, c.bytes);
    ::close(fd);
    if (made != 0) GTEST_SKIP() << "this file system takes no sparse file of " << c.bytes;
  }
  Start();
  Choose(kAssign);
  Choose(kReset);
  Check([c] {
    EXPECT_TRUE(Shows(kRowF, c.row)) << Value(kRowF);
    EXPECT_EQ(TypedFile.F.state.size, c.bytes / 19);
  });
  Readln(kReadlnP, "65535");
  Choose(kSeek);
  Choose(kRead);
  Check([c] {
    EXPECT_TRUE(Shows(kRowF, std::string("Open(IO) Поз: 65536 Разм: ") +
                                 std::to_string(c.bytes / 19) + " "))
        << Value(kRowF);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Sparse, LargeTypedFile,
    testing::Values(LargeFileCase{"TwoGigabytes", std::int64_t{1} << 31,
                                  "Open(IO) Поз: 0 Разм: 113025455 "},
                    LargeFileCase{"RecordsBeyondInteger", std::int64_t{19} << 31,
                                  "Open(IO) Поз: 0 Разм: 2147483648 "},
                    LargeFileCase{"SeventySixGigabytes", 76'000'000'000,
                                  "Open(IO) Поз: 0 Разм: 4000000000 "},
                    LargeFileCase{"RecordsBeyondWord32", std::int64_t{19} << 33,
                                  "Open(IO) Поз: 0 Разм: 8589934592 "}),
    [](const testing::TestParamInfo<LargeFileCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(TypedFileScenario, ALengthByteAboveTenShowsTheTenCharactersOfRecS) {
  {
    std::string record = Record(5, "ABCDEFGHIJ", std::string(6, '\0'), ' ');
    record[2] = static_cast<char>(255);
    std::ofstream("TEMP.TYP", std::ios::binary) << record;
  }
  Start();
  Choose(kAssign);
  Choose(kReset);
  Choose(kRead);
  ExpectNoError();
  Check([] {
    EXPECT_EQ(TypedFile.Rec.S.length, 255);
    EXPECT_EQ(Value(kRowS), "'ABCDEFGHIJ'" + std::string(57 - 12, ' '));
    EXPECT_TRUE(Shows(kRowI, "      5 ")) << Value(kRowI);
    EXPECT_TRUE(Shows(kRowR, "0.00000000 ")) << Value(kRowR);
  });
  Run();
}

TEST_F(TypedFileScenario, ReadingAtTheEndGives100AndChangesNoRow) {
  {
    std::ofstream out("TEMP.TYP", std::ios::binary);
    for (int k = 0; k < 3; ++k) out << Record(static_cast<std::int16_t>(k), "abc", std::string(6, '\0'), ' ');
  }
  Start();
  Readln(kReadlnI, "77");
  Choose(kAssign);
  Choose(kReset);
  Check([] { EXPECT_TRUE(Shows(kRowF, "Open(IO) Поз: 0 Разм: 3 ")) << Value(kRowF); });
  Readln(kReadlnP, "3");
  Choose(kSeek);
  Choose(kRead);
  ExpectError("100: Диск: ош. чтения");
  Check([] {
    EXPECT_EQ(std::int16_t{TypedFile.Rec.I}, 77);
    EXPECT_TRUE(Shows(kRowI, "     77 ")) << Value(kRowI);
    // The F row was not redrawn either: it still shows the Seek.
    EXPECT_TRUE(Shows(kRowF, "Open(IO) Поз: 3 Разм: 3 EOF ")) << Value(kRowF);
  });
  // Beyond the end a Write extends the file.
  Readln(kReadlnP, "10");
  Choose(kSeek);
  Choose(kWrite);
  ExpectNoError();
  Check([] {
    EXPECT_EQ(std::filesystem::file_size("TEMP.TYP"), 11u * 19u);
    EXPECT_TRUE(Shows(kRowF, "Open(IO) Поз: 11 Разм: 11 EOF ")) << Value(kRowF);
  });
  Run();
}

TEST_F(TypedFileScenario, ClosedOrUnassignedFilesRefuseTheStatements) {
  Start();
  Choose(kRewrite);
  ExpectError("102: Файл не определён.");
  Choose(kAssign);
  ExpectNoError();
  Choose(kRead);
  ExpectError("103: Файл не открыт");
  Choose(kWrite);
  ExpectError("103: Файл не открыт");
  Choose(kSeek);
  ExpectError("103: Файл не открыт");
  Choose(kClose);
  ExpectError("103: Файл не открыт");
  Choose(kReset);
  ExpectError("2: Файл не найден.");
  Check([] {
    EXPECT_TRUE(Shows(kRowF, "Закрыт ")) << Value(kRowF);
    EXPECT_FALSE(std::filesystem::exists("TEMP.TYP"));
  });
  Choose(kRewrite);
  Choose(kClose);
  ExpectNoError();
  Check([] { EXPECT_TRUE(Shows(kRowF, "Закрыт ")) << Value(kRowF); });
  Choose(kErase);
  Check([] { EXPECT_FALSE(std::filesystem::exists("TEMP.TYP")); });
  Run();
}

TEST_F(TypedFileScenario, LeavingOrRestartingClosesAndErasesTheFile) {
  Start();
  Choose(kAssign);
  Choose(kRewrite);
  Choose(kWrite);
  Check([] { EXPECT_EQ(std::filesystem::file_size("TEMP.TYP"), 19u); });
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера"));
    EXPECT_FALSE(std::filesystem::exists("TEMP.TYP"));
  });
  Type(' ');
  Check([] { EXPECT_TRUE(Shows(kRowF, "Закрыт ")) << Value(kRowF); });
  Choose(kRewrite);
  ExpectError("102: Файл не определён.");
  Choose(kAssign);
  Choose(kRewrite);
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_FALSE(std::filesystem::exists("TEMP.TYP"));
  });
  Run();
}

}  // namespace
}  // namespace shelltest
