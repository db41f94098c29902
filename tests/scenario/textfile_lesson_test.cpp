// The text files lesson from end to end, on a real TEMP.TXT in the
// scenario's current directory: the file statements with their I/O results
// in the error box, what reaches the disk and when, reading back, and the
// clean-up when the lesson ends or restarts.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "lesson/vartable.h"
#include "lessons/basic/textfile.h"
#include "menu/menu.h"
#include "screen/keys.h"
#include "shell/startup.h"
#include "runtime/programend.h"
#include "runtime/scratchfiles.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using probe::RowText;

// Five variables: the divider on row 16, the rows of F, C, I, R, S below
// the header and the rule.
constexpr int kRowF = 19, kRowC = 20, kRowI = 21, kRowR = 22, kRowS = 23;

// The value field of a row in the short layout.
std::string Value(int row) { return RowText(row, 23, 79); }
bool Shows(int row, const std::string& start) { return Value(row).rfind(start, 0) == 0; }

std::string Disk() {
  std::ifstream in("TEMP.TXT", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum Item {
  kAssign = 1, kRewrite, kReset, kClose, kErase, kAppend, kReadlnC, kReadlnI, kReadlnR,
  kReadlnS, kReadC, kReadI, kReadR, kReadS, kReadlnF, kWriteC, kWriteI, kWriteR, kWriteS,
  kWritelnF,
};

class TextFileScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    // A Read statement redisplays two rows, one blink after the other.
    keyGapMs = 2500;
  }
  void ToLesson() {
    OpenLesson(17);  // Текст-файл
  }
  void Start() {
    ToLesson();
    Type(' ');
  }
  // The error box names the code and its message; Esc closes it.
  void ExpectError(const std::string& text) {
    Check([text] {
      EXPECT_TRUE(OnScreen("Ош.Вв/Выв " + text)) << probe::ScreenText();
    });
    Esc();
  }
  void ExpectNoError() {
    Check([] { EXPECT_FALSE(OnScreen("Ош.Вв/Выв")) << probe::ScreenText(); });
  }
};

TEST_F(TextFileScenario, LessonScreenShowsTheFileAndItsVariables) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 17);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
  });
  Type(' ');
  Check([] {
    // Items up to 22 characters wide with the I/O window: columns 28..53;
    // 11 of the 20 items at a time.
    EXPECT_EQ(LessonMenu.window.x1, 28);
    EXPECT_EQ(LessonMenu.window.x2, 53);
    EXPECT_EQ(LessonMenu.count, 20);
    EXPECT_EQ(RowText(3, 29, 52), " Assign(F, 'TEMP.TXT'); ");
    EXPECT_EQ(RowText(13, 29, 40), " Read(F, C);");
    EXPECT_EQ(RowText(16, 1, 2), "╟─");
    EXPECT_EQ(RowText(kRowF, 1, 30), "║ F      │ Text     │ Закрыт  ");
    EXPECT_EQ(RowText(kRowC, 2, 20), " C      │ Char     ");
    EXPECT_EQ(RowText(kRowI, 2, 20), " I      │ Integer  ");
    EXPECT_EQ(RowText(kRowR, 2, 20), " R      │ Real     ");
    EXPECT_EQ(RowText(kRowS, 2, 20), " S      │ String   ");
    // C, I, R and S follow the 256 bytes of F; S starts with a random length.
    EXPECT_EQ(reinterpret_cast<const char*>(&TextFile.C) - reinterpret_cast<const char*>(&TextFile), 256);
    EXPECT_EQ(reinterpret_cast<const char*>(&TextFile.S) - reinterpret_cast<const char*>(&TextFile), 265);
    EXPECT_LE(TextFile.S.length, 10);
  });
  Run();
}

TEST_F(TextFileScenario, OpeningWithoutAssignOrWithoutTheFileFails) {
  Start();
  Choose(kReset);
  ExpectError("102: Файл не определён.");
  Choose(kAssign);
  ExpectNoError();
  Choose(kReset);
  ExpectError("2: Файл не найден.");
  Choose(kAppend);
  ExpectError("2: Файл не найден.");
  Check([] {
    EXPECT_EQ(TextFile.F.state.mode, kFileClosed);
    EXPECT_TRUE(Shows(kRowF, "Закрыт ")) << Value(kRowF);
    EXPECT_FALSE(std::filesystem::exists("TEMP.TXT"));
  });
  // A keyboard statement clears the result: its row is shown again.
  Readln(kReadlnI, "5");
  Check([] {
    EXPECT_EQ(VarTable.LessonIOResult, 0);
    EXPECT_TRUE(Shows(kRowI, "      5 ")) << Value(kRowI);
  });
  Run();
}

TEST_F(TextFileScenario, AnIntegerWrittenIsReadBackAndThenTheFileEnds) {
  Start();
  Readln(kReadlnI, "42");
  Choose(kAssign);
  Choose(kRewrite);
  Check([] { EXPECT_TRUE(Shows(kRowF, "Open(O) ")) << Value(kRowF); });
  Choose(kWriteI);
  Choose(kWritelnF);
  Check([] { EXPECT_EQ(Disk(), ""); });  // still in the buffer
  Readln(kReadlnI, "7");
  Choose(kReset);  // closes the file first: the buffer is written
  Check([] {
    EXPECT_EQ(Disk(), "42\r\n");
    EXPECT_TRUE(Shows(kRowF, "Open(I) ")) << Value(kRowF);
  });
  Choose(kReadI);
  Check([] {
    EXPECT_EQ(std::int16_t{TextFile.I}, 42);
    EXPECT_TRUE(Shows(kRowI, "     42 ")) << Value(kRowI);
    EXPECT_TRUE(Shows(kRowF, "Open(I) EOLN ")) << Value(kRowF);
  });
  Choose(kReadI);  // at the end: 0 without an error
  ExpectNoError();
  Check([] {
    EXPECT_EQ(std::int16_t{TextFile.I}, 0);
    EXPECT_TRUE(Shows(kRowI, "      0 ")) << Value(kRowI);
    EXPECT_TRUE(Shows(kRowF, "Open(I) EOLN EOF ")) << Value(kRowF);
  });
  Run();
}

TEST_F(TextFileScenario, CharactersOfAStringAndTheLineEndAreReadOneByOne) {
  Start();
  Readln(kReadlnS, "ab");
  Choose(kAssign);
  Choose(kRewrite);
  Choose(kWriteS);
  Choose(kWritelnF);
  Choose(kReset);
  Choose(kReadC);
  Check([] {
    EXPECT_EQ(TextFile.C, 'a');
    EXPECT_TRUE(Shows(kRowC, "'a' ")) << Value(kRowC);
  });
  Choose(kReadC);
  Check([] {
    EXPECT_EQ(TextFile.C, 'b');
    EXPECT_TRUE(Shows(kRowF, "Open(I) EOLN ")) << Value(kRowF);
  });
  // Read(F, S) at the line end gives an empty S and stays there.
  Choose(kReadS);
  Check([] { EXPECT_TRUE(Shows(kRowS, "'' ")) << Value(kRowS); });
  Choose(kReadC);
  Check([] { EXPECT_EQ(TextFile.C, 13); });
  Choose(kReadlnF);  // only the line feed is left: at the end
  Check([] { EXPECT_TRUE(Shows(kRowF, "Open(I) EOLN EOF ")) << Value(kRowF); });
  Choose(kReadC);
  Check([] { EXPECT_EQ(TextFile.C, 26); });
  Run();
}

TEST_F(TextFileScenario, AFailingStatementLeavesTheRowsAsTheyWere) {
  Start();
  Readln(kReadlnC, "q");
  Choose(kAssign);
  Choose(kRewrite);
  Choose(kReadC);
  ExpectError("104: Файл не открыт для ввода");
  Check([] {
    EXPECT_EQ(TextFile.C, 26);
    EXPECT_TRUE(Shows(kRowC, "'q' ")) << Value(kRowC);
    EXPECT_TRUE(Shows(kRowF, "Open(O) ")) << Value(kRowF);
  });
  Choose(kClose);
  Choose(kWriteC);
  ExpectError("105: Файл не открыт для вывода");
  Choose(kClose);
  ExpectError("103: Файл не открыт");
  Check([] { EXPECT_TRUE(Shows(kRowF, "Закрыт ")) << Value(kRowF); });
  Choose(kErase);
  ExpectNoError();
  Check([] { EXPECT_FALSE(std::filesystem::exists("TEMP.TXT")); });
  Choose(kErase);
  ExpectError("2: Файл не найден.");
  Run();
}

TEST_F(TextFileScenario, ANumberThatDoesNotConvertGivesCode106) {
  std::ofstream("TEMP.TXT", std::ios::binary) << "12x 3.5E2\r\n";
  Start();
  Readln(kReadlnI, "9");
  Choose(kAssign);
  Choose(kReset);
  Choose(kReadI);
  ExpectError("106: Неверный формат чисел. ");
  Check([] {
    EXPECT_EQ(std::int16_t{TextFile.I}, 0);
    EXPECT_TRUE(Shows(kRowI, "      9 ")) << Value(kRowI);
  });
  Choose(kReadR);
  Check([] {
    EXPECT_EQ(TextFile.R, Real::FromLong(350));
    EXPECT_TRUE(Shows(kRowR, "350.00000000 ")) << Value(kRowR);
  });
  Run();
}

TEST_F(TextFileScenario, RealsAreWrittenInSeventeenColumnsAndAppendAddsAtTheEnd) {
  std::ofstream("TEMP.TXT", std::ios::binary) << "ab";
  Start();
  Readln(kReadlnR, "1");
  Readln(kReadlnC, "z");
  Choose(kAssign);
  Choose(kAppend);
  Check([] { EXPECT_TRUE(Shows(kRowF, "Open(O) ")) << Value(kRowF); });
  Choose(kWriteC);
  Choose(kWriteR);
  Choose(kClose);
  Check([] { EXPECT_EQ(Disk(), "abz 1.0000000000E+00"); });
  Choose(kRewrite);  // empties the file
  Choose(kClose);
  Check([] { EXPECT_EQ(Disk(), ""); });
  Run();
}

TEST_F(TextFileScenario, LeavingOrRestartingClosesAndErasesTheFile) {
  Start();
  Choose(kAssign);
  Choose(kRewrite);
  Check([] { EXPECT_TRUE(std::filesystem::exists("TEMP.TXT")); });
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера"));
    EXPECT_FALSE(std::filesystem::exists("TEMP.TXT"));
    EXPECT_EQ(TextFile.F.state.mode, kFileClosed);
  });
  Type(' ');
  // Not assigned again after the restart.
  Choose(kRewrite);
  ExpectError("102: Файл не определён.");
  Choose(kAssign);
  Choose(kRewrite);
  Readln(kReadlnI, "1");
  Choose(kWriteI);
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_FALSE(std::filesystem::exists("TEMP.TXT"));
  });
  Run();
}

TEST_F(TextFileScenario, AFatalStopInTheLessonStillErasesTheFile) {
  Start();
  Choose(kAssign);
  Choose(kRewrite);
  Check([] {
    EXPECT_TRUE(std::filesystem::exists("TEMP.TXT"));
    Fatal("stop");
  });
  EXPECT_EQ(RunProgram(host, out), 0);
  EXPECT_FALSE(std::filesystem::exists("TEMP.TXT"));
}

TEST_F(TextFileScenario, ASignalFromOutsideFindsTheFileToRemove) {
  Start();
  Choose(kAssign);
  Choose(kRewrite);
  // What the terminal's signal handler does before it gives the terminal
  // back and ends the program.
  Check([] { RemoveScratchFiles(); });
  Check([] { EXPECT_FALSE(std::filesystem::exists("TEMP.TXT")); });
  Run();
}

}  // namespace
}  // namespace shelltest
