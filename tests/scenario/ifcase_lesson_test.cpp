// The If and Case lessons from end to end: the listing on the lesson screen,
// the path through it for each kind of character (the highlighted line at
// every step, the trace in the I/O window, the output), the restart after
// the example has run to its end, and hot keys in the middle of a run.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "lesson/listing.h"
#include "lessons/basic/ifcase.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

constexpr int kIfLesson = 5, kCaseLesson = 6;

const std::vector<std::string> kIfListing = {
    "Readln(C);",
    "if (C >= 'A') and",
    "   (C <= 'Z') then",
    "  Writeln('Upper case')",
    "else if (C >= 'a') and",
    "        (C <= 'z') then",
    "  Writeln('Lower case')",
    "else",
    "  Writeln('Not letter');",
};
const std::vector<std::string> kCaseListing = {
    "Readln(C);",
    "case C of",
    "  '0'..'9':",
    "    Writeln(Number);",
    "  'A'..'Z':",
    "    Writeln(Upper);",
    "  'a'..'z':",
    "    Writeln(Lower);",
    "  else",
    "    Writeln(Special);",
    "end; { case }",
};
const std::vector<std::string>& ListingOf(int lesson) {
  return lesson == kIfLesson ? kIfListing : kCaseListing;
}

// The lesson screen without a menu, with the I/O window: the source window
// in columns 27..54, its listing line n on screen row n + 2; one variable,
// so the data window starts on row 20 and C's row is screen row 23.
constexpr int kSourceFrom = 28, kSourceTo = 53;
constexpr int kIOFrom = 55, kIOTo = 79;
constexpr int kCRow = 23;
int ListingRow(int n) { return n + 2; }
std::string IORow(int windowRow) { return RowText(1 + windowRow, kIOFrom, kIOTo); }

bool LineHighlighted(int n) {
  return probe::RunHasAttr(ListingRow(n), kSourceFrom, kSourceTo,
                           Window(kSourceWindow).colours[kInverse]);
}
bool LineNormal(int n) {
  return probe::RunHasAttr(ListingRow(n), kSourceFrom, kSourceTo,
                           Window(kSourceWindow).colours[kNormal]);
}
const IfCaseVars& VarsOf(int lesson) { return lesson == kIfLesson ? IfExample : CaseExample; }

class IfCaseScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  void ToLesson(int lesson) { OpenLesson(lesson); }
  // At the prompt of line 1: executes it and types c as the value of C.
  void ReadlnC(char c) {
    Type(' ');
    Type(static_cast<std::uint8_t>(c));
    Enter();
  }
};

// --- The lesson screen ------------------------------------------------------

class IfCaseLessonScreen : public IfCaseScenario, public testing::WithParamInterface<int> {};

TEST_P(IfCaseLessonScreen, ShowsTheListingAndTheGarbageOfC) {
  const int lesson = GetParam();
  ToLesson(lesson);
  Check([lesson] {
    EXPECT_EQ(Shell.LessonNumber, lesson);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
    EXPECT_NE(RowText(1, 28, 53).find("Исх.  текст"), std::string::npos);
    EXPECT_NE(RowText(1, 55, 79).find("Вход / Выход"), std::string::npos);
    // The whole listing is visible from the start, each line with one
    // leading blank; the row below it stays empty.
    const std::vector<std::string>& listing = ListingOf(lesson);
    const int count = static_cast<int>(listing.size());
    EXPECT_EQ(Listing.lineCount, count);
    for (int n = 1; n <= count; ++n)
      EXPECT_EQ(RowText(ListingRow(n), kSourceFrom, kSourceTo), PadRight(" " + listing[n - 1], 26));
    EXPECT_EQ(RowText(ListingRow(count + 1), kSourceFrom, kSourceTo), std::string(26, ' '));
    // Before Readln(C) the row shows whatever C holds.
    EXPECT_EQ(RowText(kCRow, 1, 23), "║ C      │ Char     │ '");
    EXPECT_EQ(probe::CharAt(24, kCRow), VarsOf(lesson).C);
    EXPECT_EQ(probe::CharAt(25, kCRow), '\'');
  });
  Type(' ');  // the start prompt
  Check([] {
    EXPECT_TRUE(LineHighlighted(1));
    EXPECT_TRUE(OnScreen("Выполнение выделенного оператора: любая  кл. "));
  });
  Type(' ');  // line 1
  Check([] {
    // Readln(C) waits for the character with no box over the screen: the
    // dividers in columns 27 and 54 reach the data window's top on row 20.
    EXPECT_EQ(RowText(1, 27, 27), "╤");
    EXPECT_EQ(RowText(1, 54, 54), "╤");
    EXPECT_EQ(RowText(19, 27, 27), "│");
    EXPECT_EQ(RowText(20, 1, 2), "╟─");
    EXPECT_EQ(RowText(20, 27, 27), "┴");
    EXPECT_EQ(RowText(20, 54, 54), "┴");
    EXPECT_EQ(RowText(20, 80, 80), "╢");
    EXPECT_EQ(IORow(1), PadRight("Readln(C);", 25));
    EXPECT_TRUE(LineHighlighted(1));
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(BothLessons, IfCaseLessonScreen, testing::Values(kIfLesson, kCaseLesson),
                         [](const auto& info) { return info.param == kIfLesson ? "If" : "Case"; });

// --- Paths through the listings ----------------------------------------------

struct PathCase {
  int lesson;
  char c;
  std::vector<int> lines;  // the lines executed, in order
  std::string output;
};
std::string CaseName(const PathCase& p) {
  return testnames::Identifier({p.lesson == kIfLesson ? "If_" : "Case_", std::string(1, p.c)});
}
void PrintTo(const PathCase& p, std::ostream* os) {
  *os << (p.lesson == kIfLesson ? "if" : "case") << " '" << p.c << "'";
}

class IfCasePaths : public IfCaseScenario, public testing::WithParamInterface<PathCase> {};

TEST_P(IfCasePaths, StepThroughTheLinesThatTheProgramExecutes) {
  const PathCase& p = GetParam();
  ToLesson(p.lesson);
  Type(' ');  // the start prompt
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const int line = p.lines[i];
    const int before = i > 0 ? p.lines[i - 1] : 0;
    Check([line, before] {
      EXPECT_EQ(Listing.highlighted, line);
      EXPECT_TRUE(LineHighlighted(line)) << "line " << line << "\n" << probe::ScreenText();
      // The line executed before has lost its highlight.
      if (before != 0) {
        EXPECT_TRUE(LineNormal(before)) << "line " << before;
      }
    });
    if (line == 1)
      ReadlnC(p.c);
    else
      Type(' ');
  }
  Check([p] {
    // The example has run to its end: the restart prompt waits, the last
    // line is no longer highlighted, and the I/O window holds the trace.
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_TRUE(LineNormal(p.lines.back()));
    EXPECT_EQ(VarsOf(p.lesson).C, static_cast<std::uint8_t>(p.c));
    EXPECT_EQ(RowText(kCRow, 22, 25), std::string(" '") + p.c + "'");
    // Every executed line echoed without its indentation, the character
    // typed after Readln(C), and the output after the last line.
    std::vector<std::string> trace;
    for (int line : p.lines) {
      trace.push_back(TrimLeft(ListingOf(p.lesson)[line - 1]));
      if (line == 1) trace.push_back(std::string(1, p.c));
    }
    trace.push_back(p.output);
    for (std::size_t r = 0; r < trace.size(); ++r)
      EXPECT_EQ(IORow(static_cast<int>(r + 1)), PadRight(trace[r], 25)) << "I/O row " << r + 1;
    EXPECT_EQ(IORow(static_cast<int>(trace.size()) + 1), std::string(25, ' '));
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    IfLesson, IfCasePaths,
    testing::Values(
        PathCase{kIfLesson, 'Q', {1, 2, 3, 4}, "Upper case"},
        PathCase{kIfLesson, 'A', {1, 2, 3, 4}, "Upper case"},
        PathCase{kIfLesson, 'Z', {1, 2, 3, 4}, "Upper case"},
        PathCase{kIfLesson, 'q', {1, 2, 3, 5, 6, 7}, "Lower case"},
        PathCase{kIfLesson, 'a', {1, 2, 3, 5, 6, 7}, "Lower case"},
        PathCase{kIfLesson, 'z', {1, 2, 3, 5, 6, 7}, "Lower case"},
        // The first half of an `and` fails: its second line is skipped.
        PathCase{kIfLesson, '5', {1, 2, 5, 8, 9}, "Not letter"},
        PathCase{kIfLesson, '@', {1, 2, 5, 8, 9}, "Not letter"},
        PathCase{kIfLesson, ' ', {1, 2, 5, 8, 9}, "Not letter"},
        // Between the two alphabets, and above 'z'.
        PathCase{kIfLesson, '[', {1, 2, 3, 5, 8, 9}, "Not letter"},
        PathCase{kIfLesson, '`', {1, 2, 3, 5, 8, 9}, "Not letter"},
        PathCase{kIfLesson, '{', {1, 2, 3, 5, 6, 8, 9}, "Not letter"},
        PathCase{kIfLesson, '~', {1, 2, 3, 5, 6, 8, 9}, "Not letter"}),
    testnames::ByCaseName<PathCase>);

INSTANTIATE_TEST_SUITE_P(
    CaseLesson, IfCasePaths,
    testing::Values(
        PathCase{kCaseLesson, '5', {1, 2, 3, 4}, "Number"},
        PathCase{kCaseLesson, '0', {1, 2, 3, 4}, "Number"},
        PathCase{kCaseLesson, '9', {1, 2, 3, 4}, "Number"},
        PathCase{kCaseLesson, 'Q', {1, 2, 3, 5, 6}, "Upper case"},
        PathCase{kCaseLesson, 'A', {1, 2, 3, 5, 6}, "Upper case"},
        PathCase{kCaseLesson, 'Z', {1, 2, 3, 5, 6}, "Upper case"},
        PathCase{kCaseLesson, 'q', {1, 2, 3, 5, 7, 8}, "Lower case"},
        PathCase{kCaseLesson, 'a', {1, 2, 3, 5, 7, 8}, "Lower case"},
        PathCase{kCaseLesson, 'z', {1, 2, 3, 5, 7, 8}, "Lower case"},
        // Next to the ranges of the labels: the else branch.
        PathCase{kCaseLesson, '#', {1, 2, 3, 5, 7, 9, 10}, "Special"},
        PathCase{kCaseLesson, '/', {1, 2, 3, 5, 7, 9, 10}, "Special"},
        PathCase{kCaseLesson, ':', {1, 2, 3, 5, 7, 9, 10}, "Special"},
        PathCase{kCaseLesson, '@', {1, 2, 3, 5, 7, 9, 10}, "Special"},
        PathCase{kCaseLesson, '[', {1, 2, 3, 5, 7, 9, 10}, "Special"},
        PathCase{kCaseLesson, '`', {1, 2, 3, 5, 7, 9, 10}, "Special"},
        PathCase{kCaseLesson, '{', {1, 2, 3, 5, 7, 9, 10}, "Special"}),
    testnames::ByCaseName<PathCase>);

// --- Restart and hot keys -------------------------------------------------------

TEST_F(IfCaseScenario, RunToItsEndTheExampleStartsAgain) {
  ToLesson(kCaseLesson);
  Type(' ');
  ReadlnC('7');
  for (int i = 0; i < 3; ++i) Type(' ');  // lines 2, 3 and 4
  Check([] { EXPECT_TRUE(OnScreen("-   рестарт   примера")); });
  // Alt-R at the restart prompt: the lesson declares its rows, redraws and
  // returns at once; the prompt comes again.
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера"));
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(Shell.LessonNumber, kCaseLesson);
  });
  Type(' ');
  Check([] {
    // A fresh run: the I/O window cleared, line 1 highlighted again, the
    // line that ended the previous run drawn normally, C's row redrawn.
    EXPECT_EQ(Listing.highlighted, 1);
    EXPECT_TRUE(LineHighlighted(1));
    EXPECT_TRUE(LineNormal(4));
    for (int r = 1; r <= 6; ++r) EXPECT_EQ(IORow(r), std::string(25, ' ')) << "I/O row " << r;
    EXPECT_EQ(probe::CharAt(24, kCRow), CaseExample.C);
  });
  ReadlnC('x');
  Type(' ');
  Check([] {
    EXPECT_EQ(Listing.highlighted, 3);
    EXPECT_EQ(IORow(1), PadRight("Readln(C);", 25));
    EXPECT_EQ(IORow(2), PadRight("x", 25));
    EXPECT_EQ(IORow(3), PadRight("case C of", 25));
  });
  Run();
}

TEST_F(IfCaseScenario, AltRDuringReadlnRestartsWithoutAValue) {
  ToLesson(kIfLesson);
  Type(' ');
  Type(' ');  // line 1: Readln(C) waits for the character
  Check([] { IfExample.C = '%'; });
  Type('Q');
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_FALSE(Keys.HotKeyHit);
    // The entry was dropped: C and its row kept what they had.
    EXPECT_EQ(IfExample.C, '%');
    EXPECT_NE(probe::CharAt(24, kCRow), 'Q');
  });
  Type(' ');
  Check([] { EXPECT_EQ(Listing.highlighted, 1); });
  Run();
}

TEST_F(IfCaseScenario, F10AtALineLeavesTheLesson) {
  ToLesson(kIfLesson);
  Type(' ');
  ReadlnC('q');
  Type(' ');  // line 2
  Press({kScanF10});  // at line 3
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(CurrentMenu, &ElementsMenu);
    EXPECT_EQ(ElementsMenu.current, kIfLesson);
    EXPECT_EQ(RowText(25, 1, 9), " F1-Спр. ");
  });
  Run();
}

TEST_F(IfCaseScenario, AltXAtALineEndsTheProgram) {
  ToLesson(kCaseLesson);
  Type(' ');
  Press({kScanAltX});  // at line 1
  EXPECT_EQ(Run(false), 0);
}

TEST_F(IfCaseScenario, LongLayoutShowsTheCodeOfCAtOffsetZero) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson(kIfLesson);
  Type(' ');
  ReadlnC('q');
  Check([] {
    EXPECT_EQ(RowText(kCRow, 1, 67),
              "║ C      │ Char     │  DSEG:$0000 │ 'q' 113 $0071 00000000 01110001");
  });
  Run();
}

}  // namespace
}  // namespace shelltest
