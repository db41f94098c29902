// The For, While and Repeat lessons from end to end: the listing and the
// three Integer rows on the lesson screen, the path through each loop for
// each kind of bounds (the highlighted line at every step, the trace in the
// I/O window, the values written, I at the end), Integer wrap-around in a
// loop that never ends, refused input, the restart and hot keys.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lesson/listing.h"
#include "lessons/basic/loops.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using probe::RowText;

constexpr int kForLesson = 7, kWhileLesson = 8, kRepeatLesson = 9;

const std::vector<std::string> kForListing = {
    "Readln(Strt);",
    "Readln(Stop);",
    "for I := Strt to Stop do",
    "  Writeln(I);",
};
const std::vector<std::string> kWhileListing = {
    "Readln(I);", "Readln(Limit);", "Readln(Add);", "while I <= Limit do",
    "begin",      "  I := I + Add;", "  Writeln(I);", "end;",
};
const std::vector<std::string> kRepeatListing = {
    "Readln(I);", "Readln(Limit);", "Readln(Add);",    "repeat",
    "  I := I + Add;", "  Writeln(I);", "until I > Limit;",
};
const std::vector<std::string>& ListingOf(int lesson) {
  return lesson == kForLesson ? kForListing : lesson == kWhileLesson ? kWhileListing : kRepeatListing;
}
// The listing lines that read a number: the first two or three.
int ReadLines(int lesson) { return lesson == kForLesson ? 2 : 3; }

// I as each lesson keeps it.
std::int16_t IOf(int lesson) {
  return lesson == kForLesson ? ForExample.I : lesson == kWhileLesson ? WhileExample.I : RepeatExample.I;
}

// The lesson screen without a menu, with the I/O window: the source window
// in columns 27..54, its listing line n on screen row n + 2; three rows, so
// the I/O window has 16 rows and the data window's rows are screen rows
// 21..23.
constexpr int kSourceFrom = 28, kSourceTo = 53;
constexpr int kIOFrom = 55, kIOTo = 79, kIORows = 16;
constexpr int kIRow = 21;
int ListingRow(int n) { return n + 2; }
std::string IORow(int windowRow) { return RowText(1 + windowRow, kIOFrom, kIOTo); }
// The value cell of a row of the short layout.
std::string ValueCell(int screenRow) { return TrimLeft(TrimRight(RowText(screenRow, 22, 40))); }

bool LineHighlighted(int n) {
  return probe::RunHasAttr(ListingRow(n), kSourceFrom, kSourceTo,
                           Window(kSourceWindow).colours[kInverse]);
}
bool LineNormal(int n) {
  return probe::RunHasAttr(ListingRow(n), kSourceFrom, kSourceTo,
                           Window(kSourceWindow).colours[kNormal]);
}

class LoopsScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  void ToLesson(int lesson) { OpenLesson(lesson); }
  // At the highlight of a Readln line: executes it and types the number.
  void Readln(const std::string& value) {
    Type(' ');
    Type(value);
    Enter();
  }
  // From the start prompt through the Readln lines.
  void StartWith(const std::vector<std::string>& inputs) {
    Type(' ');
    for (const std::string& value : inputs) Readln(value);
  }
};

// --- The lesson screen ------------------------------------------------------

class LoopsLessonScreen : public LoopsScenario, public testing::WithParamInterface<int> {};

TEST_P(LoopsLessonScreen, ShowsTheWholeListingAndThreeIntegerRows) {
  const int lesson = GetParam();
  ToLesson(lesson);
  Check([lesson] {
    EXPECT_EQ(Shell.LessonNumber, lesson);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
    const std::vector<std::string>& listing = ListingOf(lesson);
    const int count = static_cast<int>(listing.size());
    EXPECT_EQ(Listing.lineCount, count);
    EXPECT_EQ(Listing.viewHeight, count);
    for (int n = 1; n <= count; ++n)
      EXPECT_EQ(RowText(ListingRow(n), kSourceFrom, kSourceTo), PadRight(" " + listing[n - 1], 26));
    EXPECT_EQ(RowText(ListingRow(count + 1), kSourceFrom, kSourceTo), std::string(26, ' '));
    const char* const names[2][3] = {{"I", "Strt", "Stop"}, {"I", "Limit", "Add"}};
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(RowText(kIRow + r, 1, 21),
                "║ " + PadRight(names[lesson == kForLesson ? 0 : 1][r], 6) + " │ Integer  │");
    // Before the Readln lines the rows show the garbage the variables hold.
    EXPECT_EQ(ValueCell(kIRow), IntToStr(IOf(lesson), 0));
  });
  Type(' ');  // the start prompt
  Check([] {
    EXPECT_TRUE(LineHighlighted(1));
    EXPECT_TRUE(OnScreen("Выполнение выделенного оператора: любая  кл. "));
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(EveryLoop, LoopsLessonScreen,
                         testing::Values(kForLesson, kWhileLesson, kRepeatLesson),
                         [](const auto& info) {
                           return info.param == kForLesson     ? "For"
                                  : info.param == kWhileLesson ? "While"
                                                               : "Repeat";
                         });

TEST_F(LoopsScenario, LongLayoutShowsTheRowsTwoBytesApart) {
  SwitchHexBinOn();
  Press({kScanHome});
  ToLesson(kWhileLesson);
  StartWith({"-2", "300", "1"});
  Check([] {
    EXPECT_EQ(RowText(kIRow, 1, 67), "║ I      │ Integer  │  DSEG:$0000 │      -2 $FFFE 11111111 11111110");
    EXPECT_EQ(RowText(kIRow + 1, 1, 67), "║ Limit  │ Integer  │  DSEG:$0002 │     300 $012C 00000001 00101100");
    EXPECT_EQ(RowText(kIRow + 2, 1, 67), "║ Add    │ Integer  │  DSEG:$0004 │       1 $0001 00000000 00000001");
  });
  Run();
}

// --- Paths through the loops -------------------------------------------------

struct PathCase {
  const char* name;
  int lesson;
  std::vector<std::string> inputs;  // for the Readln lines, in order
  std::vector<int> lines;           // the lines executed, in order
  std::vector<std::string> output;  // the values written
  bool iSet;                        // false: I keeps its garbage
  std::int16_t lastI;
};
void PrintTo(const PathCase& p, std::ostream* os) { *os << p.name; }

class LoopsPaths : public LoopsScenario, public testing::WithParamInterface<PathCase> {};

TEST_P(LoopsPaths, StepThroughTheLinesThatTheProgramExecutes) {
  const PathCase& p = GetParam();
  ToLesson(p.lesson);
  auto garbage = std::make_shared<std::int16_t>();
  Check([p, garbage] { *garbage = IOf(p.lesson); });
  Type(' ');  // the start prompt
  std::size_t input = 0;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const int line = p.lines[i];
    const int before = i > 0 ? p.lines[i - 1] : 0;
    Check([line, before] {
      EXPECT_EQ(Listing.highlighted, line);
      EXPECT_TRUE(LineHighlighted(line)) << "line " << line << "\n" << probe::ScreenText();
      if (before != 0 && before != line) {
        EXPECT_TRUE(LineNormal(before)) << "line " << before;
      }
    });
    if (line <= ReadLines(p.lesson))
      Readln(p.inputs[input++]);
    else
      Type(' ');
  }
  Check([p, garbage] {
    // The example has run to its end: the restart prompt waits and no line
    // is highlighted any more.
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_TRUE(LineNormal(p.lines.back()));
    const std::int16_t i = p.iSet ? p.lastI : *garbage;
    EXPECT_EQ(IOf(p.lesson), i);
    EXPECT_EQ(ValueCell(kIRow), IntToStr(i, 0));
    // Every executed line echoed without its indentation, the number typed
    // after each Readln, and each value written after its Writeln. A full
    // window has scrolled: it shows the last 15 rows above its cursor row,
    // which the restart prompt covers.
    std::vector<std::string> trace;
    std::size_t in = 0, out = 0;
    for (int line : p.lines) {
      const std::string& text = ListingOf(p.lesson)[line - 1];
      trace.push_back(TrimLeft(text));
      if (line <= ReadLines(p.lesson)) trace.push_back(p.inputs[in++]);
      if (TrimLeft(text) == "Writeln(I);") trace.push_back(p.output.at(out++));
    }
    EXPECT_EQ(out, p.output.size());
    const std::size_t shown = std::min<std::size_t>(trace.size(), kIORows - 1);
    const std::size_t first = trace.size() - shown;
    for (std::size_t r = 0; r < shown; ++r)
      EXPECT_EQ(IORow(static_cast<int>(r + 1)), PadRight(trace[first + r], 25)) << "I/O row " << r + 1;
    if (shown < kIORows - 1) {
      EXPECT_EQ(IORow(static_cast<int>(shown) + 1), std::string(25, ' '));
    }
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    ForLesson, LoopsPaths,
    testing::Values(
        PathCase{"ForOneToThree", kForLesson, {"1", "3"}, {1, 2, 3, 4, 3, 4, 3, 4, 3}, {"1", "2", "3"}, true, 3},
        // Strt > Stop: the test fails at once and I is never assigned.
        PathCase{"ForFiveToFour", kForLesson, {"5", "4"}, {1, 2, 3}, {}, false, 0},
        PathCase{"ForSevenToSeven", kForLesson, {"7", "7"}, {1, 2, 3, 4, 3}, {"7"}, true, 7},
        // The loop stops on reaching the final value, never stepping past it.
        PathCase{"ForAtTheTop", kForLesson, {"32766", "32767"}, {1, 2, 3, 4, 3, 4, 3}, {"32766", "32767"}, true, 32767},
        PathCase{"ForAtTheBottom", kForLesson, {"-32768", "-32767"}, {1, 2, 3, 4, 3, 4, 3},
                 {"-32768", "-32767"}, true, -32767},
        PathCase{"ForThroughZero", kForLesson, {"-1", "1"}, {1, 2, 3, 4, 3, 4, 3, 4, 3}, {"-1", "0", "1"}, true, 1}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    WhileLesson, LoopsPaths,
    testing::Values(
        // The test comes before the addition: 7 is written although it is
        // above Limit.
        PathCase{"WhileOneToFiveByTwo", kWhileLesson, {"1", "5", "2"},
                 {1, 2, 3, 4, 6, 7, 8, 4, 6, 7, 8, 4, 6, 7, 8, 4}, {"3", "5", "7"}, true, 7},
        PathCase{"WhileFalseAtOnce", kWhileLesson, {"6", "5", "1"}, {1, 2, 3, 4}, {}, true, 6},
        PathCase{"WhileEqualToLimit", kWhileLesson, {"5", "5", "1"}, {1, 2, 3, 4, 6, 7, 8, 4}, {"6"}, true, 6},
        PathCase{"WhileDownward", kWhileLesson, {"-9", "-4", "3"}, {1, 2, 3, 4, 6, 7, 8, 4, 6, 7, 8, 4},
                 {"-6", "-3"}, true, -3}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    RepeatLesson, LoopsPaths,
    testing::Values(
        // The body runs once although the condition holds from the start.
        PathCase{"RepeatRunsOnce", kRepeatLesson, {"6", "5", "1"}, {1, 2, 3, 5, 6, 7}, {"7"}, true, 7},
        PathCase{"RepeatOneToFiveByTwo", kRepeatLesson, {"1", "5", "2"}, {1, 2, 3, 5, 6, 7, 5, 6, 7, 5, 6, 7},
                 {"3", "5", "7"}, true, 7},
        PathCase{"RepeatStopsAboveLimit", kRepeatLesson, {"4", "5", "1"}, {1, 2, 3, 5, 6, 7, 5, 6, 7},
                 {"5", "6"}, true, 6},
        // I + Add wraps to 32767, which is above Limit.
        PathCase{"RepeatWrapsUpward", kRepeatLesson, {"-32768", "0", "-1"}, {1, 2, 3, 5, 6, 7}, {"32767"}, true,
                 32767}),
    [](const testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// --- Loops that never end -------------------------------------------------------

TEST_F(LoopsScenario, RepeatWrapsAroundAtTheTopAndGoesOn) {
  ToLesson(kRepeatLesson);
  StartWith({"32767", "32767", "1"});
  for (int pass = 0; pass < 3; ++pass) {
    const std::int16_t expected = static_cast<std::int16_t>(-32768 + pass);
    Check([] { EXPECT_EQ(Listing.highlighted, 5); });
    Type(' ');  // I := I + Add
    Check([expected] {
      EXPECT_EQ(RepeatExample.I, expected);
      EXPECT_EQ(ValueCell(kIRow), IntToStr(expected, 0));
      EXPECT_EQ(Listing.highlighted, 6);
    });
    Type(' ');  // Writeln(I)
    Check([expected] { EXPECT_NE(probe::ScreenText().find(IntToStr(expected, 0)), std::string::npos); });
    Type(' ');  // until I > Limit
  }
  Check([] {
    EXPECT_EQ(Listing.highlighted, 5);
    EXPECT_FALSE(OnScreen("рестарт"));
  });
  Press({kScanF10});
  Check([] { EXPECT_EQ(Shell.LessonNumber, 0); });
  Run();
}

TEST_F(LoopsScenario, WhileWithAddZeroStepsUntilAHotKey) {
  ToLesson(kWhileLesson);
  StartWith({"2", "3", "0"});
  for (int pass = 0; pass < 5; ++pass) {
    for (int line : {4, 6, 7, 8}) {
      Check([line] { EXPECT_EQ(Listing.highlighted, line); });
      Type(' ');
    }
  }
  Check([] {
    EXPECT_EQ(WhileExample.I, 2);
    // The window has scrolled; the rows above the step prompt show the
    // passes repeating, each writing the same 2.
    const std::string pass[] = {"while I <= Limit do", "I := I + Add;", "Writeln(I);", "2", "end;"};
    for (int r = 1; r <= 12; ++r) EXPECT_EQ(IORow(r), PadRight(pass[(r + 9) % 5], 25)) << "I/O row " << r;
  });
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера"));
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(Shell.LessonNumber, kWhileLesson);
  });
  Run();
}

// --- Input, restart and hot keys ------------------------------------------------

TEST_F(LoopsScenario, NumberOutsideIntegerIsRefusedAndAskedAgain) {
  ToLesson(kForLesson);
  Type(' ');
  Readln("32768");
  Check([] {
    EXPECT_TRUE(OnScreen("Число должно быть  от   -32768 до 32767.")) << probe::ScreenText();
    EXPECT_EQ(Listing.highlighted, 1);
  });
  Esc();
  Type("-12");
  Enter();
  Check([] {
    EXPECT_EQ(ForExample.Strt, -12);
    EXPECT_EQ(ValueCell(kIRow + 1), "-12");
    EXPECT_EQ(Listing.highlighted, 2);
  });
  Run();
}

TEST_F(LoopsScenario, RunToItsEndTheExampleStartsAgainWithFreshRows) {
  ToLesson(kForLesson);
  StartWith({"2", "2"});
  Type(' ');  // line 3
  Type(' ');  // line 4
  Type(' ');  // line 3, the end
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера"));
    EXPECT_EQ(ForExample.I, 2);
  });
  Type(' ');
  Check([] {
    // A fresh run: the I/O window cleared, line 1 highlighted again, and
    // the rows show the new garbage of the variables.
    EXPECT_EQ(Listing.highlighted, 1);
    EXPECT_TRUE(LineHighlighted(1));
    EXPECT_TRUE(LineNormal(3));
    for (int r = 1; r <= 14; ++r) EXPECT_EQ(IORow(r), std::string(25, ' ')) << "I/O row " << r;
    EXPECT_EQ(ValueCell(kIRow), IntToStr(ForExample.I, 0));
    EXPECT_EQ(ValueCell(kIRow + 1), IntToStr(ForExample.Strt, 0));
    EXPECT_EQ(ValueCell(kIRow + 2), IntToStr(ForExample.Stop, 0));
  });
  Readln("4");
  Check([] {
    EXPECT_EQ(IORow(1), PadRight("Readln(Strt);", 25));
    EXPECT_EQ(IORow(2), PadRight("4", 25));
    EXPECT_EQ(Listing.highlighted, 2);
  });
  Run();
}

TEST_F(LoopsScenario, AltRDuringReadlnRestartsWithoutAValue) {
  ToLesson(kRepeatLesson);
  StartWith({"1"});
  Type(' ');  // line 2: Readln(Limit) waits for the number
  Check([] { RepeatExample.Limit = 1234; });
  Type("99");
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(RepeatExample.Limit, 1234);
    EXPECT_NE(ValueCell(kIRow + 1), "99");
  });
  Type(' ');
  Check([] { EXPECT_EQ(Listing.highlighted, 1); });
  Run();
}

TEST_F(LoopsScenario, F10InTheLoopLeavesTheLesson) {
  ToLesson(kForLesson);
  StartWith({"1", "9"});
  Type(' ');  // line 3
  Press({kScanF10});  // at line 4
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(CurrentMenu, &ElementsMenu);
    EXPECT_EQ(ElementsMenu.current, kForLesson);
  });
  Run();
}

TEST_F(LoopsScenario, AltXInTheLoopEndsTheProgram) {
  ToLesson(kWhileLesson);
  StartWith({"1", "5", "1"});
  Type(' ');  // line 4
  Press({kScanAltX});  // at line 6
  EXPECT_EQ(Run(false), 0);
}

}  // namespace
}  // namespace shelltest
