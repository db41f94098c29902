// The procedures and functions lesson and the parameter passing lesson from
// end to end: the listing on the lesson screen, the path through it in the
// order of the flow of control (the highlighted line at every step, the
// scrolling of the longer listing, the trace in the I/O window, the output),
// the variables and parameters in the data window at every step, their
// modelled addresses, the restart and hot keys in the middle of a run.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lesson/listing.h"
#include "lessons/basic/procedures.h"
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

constexpr int kProceduresLesson = 15, kParametersLesson = 16;

const std::vector<std::string> kProceduresListing = {
    "procedure Proc;",
    "begin",
    "  Writeln(X);",
    "end; { Proc }",
    "",
    "function Func : Integer;",
    "begin",
    "  Readln(X);",
    "  Func := X;",
    "end; { Func }",
    "",
    "begin",
    "  Readln(X);",
    "  Proc;",
    "  Y := Func;",
    "  Writeln(Y);",
    "end.",
};
const std::vector<std::string> kParametersListing = {
    "procedure Proc(",
    "      A : Integer;",
    "  var B : Integer);",
    "begin",
    "  Inc(A);",
    "  Inc(B);",
    "end; { Proc }",
    "",
    "begin",
    "  Readln(X);",
    "  Readln(Y);",
    "  Proc(X, Y);",
    "end.",
};
const std::vector<int> kProceduresPath = {12, 13, 14, 1, 2, 3, 4, 15, 6, 7, 8, 9, 10, 16, 17};
const std::vector<int> kParametersPath = {9, 10, 11, 12, 1, 4, 5, 6, 7, 13};

// The lesson screen without a menu, with the I/O window: the source window in
// columns 27..54, the I/O window in 54..80. With n variables the data window
// starts on row 21 - n, its slot s on row 23 - n + s; the source window shows
// its first visible line on row 3; the I/O window has 19 - n rows.
constexpr int kSourceFrom = 28, kSourceTo = 53;
constexpr int kIOFrom = 55, kIOTo = 79;

struct LessonShape {
  int lesson;
  const std::vector<std::string>& listing;
  int viewHeight;
  int vars;
};
const LessonShape kProcedures{kProceduresLesson, kProceduresListing, 15, 2};
const LessonShape kParameters{kParametersLesson, kParametersListing, 13, 4};
const LessonShape& ShapeOf(int lesson) {
  return lesson == kProceduresLesson ? kProcedures : kParameters;
}

int VarRow(const LessonShape& s, int slot) { return 23 - s.vars + slot; }
int IOHeight(const LessonShape& s) { return 19 - s.vars; }
std::string IORow(int windowRow) { return RowText(1 + windowRow, kIOFrom, kIOTo); }
// The screen row of a listing line, with the view's first visible line.
int LineRow(int line, int first = 1) { return line - first + 3; }
std::string SourceText(int row) { return RowText(row, kSourceFrom, kSourceTo); }
// The listing line as the source window shows it: one leading blank, padded.
std::string Shown(const std::string& text) { return PadRight(" " + text, 26); }

bool RowIn(int row, std::uint8_t attr) { return probe::RunHasAttr(row, kSourceFrom, kSourceTo, attr); }

// The value cell of a data-window row in the short layout.
std::string ValueCell(const LessonShape& s, int slot) { return RowText(VarRow(s, slot), 22, 29); }
std::string ValueText(std::int16_t v) { return " " + IntToStr(v, 7); }

// The I/O window holds the trace: its last lines when it has scrolled, the
// row under the last line empty. Rows from `rows` on may lie under a prompt.
void ExpectIOTrace(const LessonShape& s, const std::vector<std::string>& trace, int rows = 0) {
  const int height = IOHeight(s);
  const int shown = std::min<int>(static_cast<int>(trace.size()), height - 1);
  const int from = static_cast<int>(trace.size()) - shown;
  for (int r = 1; r <= (rows ? rows : height); ++r) {
    const std::string expected = r <= shown ? trace[from + r - 1] : "";
    EXPECT_EQ(IORow(r), PadRight(expected, 25)) << "I/O row " << r;
  }
}

class ProceduresScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    // Entering and leaving Proc redisplay two rows: two blinks of a second.
    keyGapMs = 3000;
  }
  void ToLesson(int lesson) { OpenLesson(lesson); }
  // At the prompt of a Readln line: executes it and enters the value.
  void Readln(const std::string& value) {
    Type(' ');
    Type(value);
    Enter();
  }
};

// --- The lesson screen -----------------------------------------------------

class ProceduresLessonScreen : public ProceduresScenario,
                               public testing::WithParamInterface<int> {};

TEST_P(ProceduresLessonScreen, ShowsTheListingAndTheGarbageOfEveryRow) {
  const LessonShape& s = ShapeOf(GetParam());
  ToLesson(s.lesson);
  Check([&s] {
    EXPECT_EQ(Shell.LessonNumber, s.lesson);
    EXPECT_TRUE(OnScreen("Нажми F1 - подсказка или любую клавишу   -   старт   примера  "));
    EXPECT_EQ(Listing.lineCount, static_cast<int>(s.listing.size()));
    EXPECT_EQ(Listing.viewHeight, s.viewHeight);
    // The empty lines are blank lines of the listing; what does not fit the
    // view is not shown.
    const int visible = std::min<int>(s.viewHeight, static_cast<int>(s.listing.size()));
    for (int n = 1; n <= visible; ++n)
      EXPECT_EQ(SourceText(LineRow(n)), Shown(s.listing[n - 1])) << "line " << n;
  });
  Type(' ');  // the start prompt
  Type(' ');  // the main program's begin
  Type(' ');  // Readln(X) waits for the number, with no box over the screen
  Check([&s] {
    // The dividers of the columns stop where the data window begins.
    const int divider = 21 - s.vars;
    EXPECT_EQ(RowText(1, 27, 27), "╤");
    EXPECT_EQ(RowText(1, 54, 54), "╤");
    EXPECT_EQ(RowText(divider - 1, 27, 27), "│");
    EXPECT_EQ(RowText(divider - 1, 54, 54), "│");
    EXPECT_EQ(RowText(divider, 1, 2), "╟─");
    EXPECT_EQ(RowText(divider, 27, 27), "┴");
    EXPECT_EQ(RowText(divider, 54, 54), "┴");
    EXPECT_EQ(RowText(divider, 80, 80), "╢");
    // Every row shows the random contents of its variable.
    const char* names[] = {"X", "Y", "A", "B"};
    for (int slot = 1; slot <= s.vars; ++slot)
      EXPECT_EQ(RowText(VarRow(s, slot), 1, 20), std::string("║ ") + names[slot - 1] + "      │ Integer  ")
          << "row " << slot;
    if (s.lesson == kProceduresLesson) {
      EXPECT_EQ(ValueCell(s, 1), ValueText(Procedures.X));
      EXPECT_EQ(ValueCell(s, 2), ValueText(Procedures.Y));
    } else {
      EXPECT_EQ(ValueCell(s, 1), ValueText(Parameters.X));
      EXPECT_EQ(ValueCell(s, 2), ValueText(Parameters.Y));
      EXPECT_EQ(ValueCell(s, 3), ValueText(Parameters.A));
      EXPECT_EQ(ValueCell(s, 4), ValueText(Parameters.B));
    }
    // The main program's begin ran first, not the first line of the text.
    EXPECT_EQ(Listing.highlighted, s.lesson == kProceduresLesson ? 13 : 10);
    EXPECT_EQ(IORow(1), PadRight("begin", 25));
    EXPECT_EQ(IORow(2), PadRight("Readln(X);", 25));
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(BothLessons, ProceduresLessonScreen,
                         testing::Values(kProceduresLesson, kParametersLesson),
                         [](const auto& info) {
                           return info.param == kProceduresLesson ? "Procedures" : "Parameters";
                         });

// --- The procedures and functions lesson, step by step --------------------------

struct ProceduresRun {
  std::string first, second;  // read at line 13 and at line 8
  std::int16_t x1, x2;
};
void PrintTo(const ProceduresRun& r, std::ostream* os) { *os << r.first << " then " << r.second; }
std::string CaseName(const ProceduresRun& r) { return testnames::Identifier({r.first, "_Then_", r.second}); }

class ProceduresSteps : public ProceduresScenario,
                        public testing::WithParamInterface<ProceduresRun> {};

// Every executed line echoed without its indentation, the values typed after
// the Readln lines, and the output of Writeln(X) in Proc and of Writeln(Y).
std::vector<std::string> ProceduresTrace(const std::vector<int>& lines, const ProceduresRun& r) {
  std::vector<std::string> trace;
  for (int line : lines) {
    trace.push_back(TrimLeft(kProceduresListing[line - 1]));
    if (line == 13) trace.push_back(r.first);
    if (line == 8) trace.push_back(r.second);
    if (line == 3) trace.push_back(std::to_string(r.x1));
    if (line == 16) trace.push_back(std::to_string(r.x2));
  }
  return trace;
}

TEST_P(ProceduresSteps, FollowTheCallsIntoProcAndFuncAndBack) {
  const ProceduresRun& r = GetParam();
  const LessonShape& s = kProcedures;
  ToLesson(s.lesson);
  // The garbage that X and Y hold before the program sets them.
  auto garbage = std::make_shared<ProceduresVars>();
  Check([garbage] { *garbage = Procedures; });
  Type(' ');  // the start prompt
  const std::vector<int>& path = kProceduresPath;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const std::vector<int> done(path.begin(), path.begin() + static_cast<long>(i));
    const int line = path[i];
    Check([=, &s] {
      auto ran = [&done](int n) { return std::find(done.begin(), done.end(), n) != done.end(); };
      EXPECT_EQ(Listing.highlighted, line);
      // The listing scrolls only when lines 16 and 17 come: the highlighted
      // line becomes the last visible one.
      const int furthest = std::max(line, done.empty() ? 0 : *std::max_element(done.begin(), done.end()));
      const int first = std::max(1, furthest - 14);
      EXPECT_EQ(Listing.firstVisible, first) << "at line " << line;
      EXPECT_EQ(SourceText(LineRow(line, first)), Shown(kProceduresListing[line - 1]));
      EXPECT_TRUE(RowIn(LineRow(line, first), Window(kSourceWindow).colours[kInverse])) << "line " << line;
      if (!done.empty() && done.back() >= first) {
        EXPECT_TRUE(RowIn(LineRow(done.back(), first), Window(kSourceWindow).colours[kNormal]));
      }
      // X changes at each Readln(X); Y keeps its garbage until Func returns.
      const std::int16_t x = ran(8) ? r.x2 : ran(13) ? r.x1 : garbage->X;
      const std::int16_t y = ran(10) ? r.x2 : garbage->Y;
      EXPECT_EQ(Procedures.X, x) << "at line " << line;
      EXPECT_EQ(Procedures.Y, y) << "at line " << line;
      EXPECT_EQ(ValueCell(s, 1), ValueText(x)) << "at line " << line;
      EXPECT_EQ(ValueCell(s, 2), ValueText(y)) << "at line " << line;
      // At the last line the prompt stands below the I/O window's text.
      if (line == 17) ExpectIOTrace(s, ProceduresTrace(done, r));
    });
    if (line == 13)
      Readln(r.first);
    else if (line == 8)
      Readln(r.second);
    else
      Type(' ');
  }
  Check([r, &s] {
    // Run to its end: the restart prompt over the bottom of the listing and
    // of the I/O window, which has scrolled; the listing still scrolled too.
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_EQ(Listing.firstVisible, 3);
    EXPECT_EQ(SourceText(LineRow(3, 3)), Shown("  Writeln(X);"));
    ExpectIOTrace(s, ProceduresTrace(kProceduresPath, r), 13);
  });
  Type(' ');
  Check([] {
    // A fresh run: the listing back at its top, line 12 highlighted.
    EXPECT_EQ(Listing.firstVisible, 1);
    EXPECT_EQ(Listing.highlighted, 12);
    EXPECT_EQ(SourceText(LineRow(1)), Shown("procedure Proc;"));
    EXPECT_EQ(SourceText(LineRow(12)), Shown("begin"));
    EXPECT_TRUE(RowIn(LineRow(12), Window(kSourceWindow).colours[kInverse]));
    EXPECT_EQ(IORow(1), std::string(25, ' '));
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(Table, ProceduresSteps,
                         testing::Values(ProceduresRun{"5", "7", 5, 7},
                                         ProceduresRun{"-32768", "32767", -32768, 32767},
                                         ProceduresRun{"$10", "-1", 16, -1}),
                         testnames::ByCaseName<ProceduresRun>);

// --- The parameter passing lesson, step by step ------------------------------------

struct ParametersRun {
  std::string x, y;  // read at lines 10 and 11
  std::int16_t X, Y, YAfter;
};
void PrintTo(const ParametersRun& r, std::ostream* os) { *os << "X " << r.x << ", Y " << r.y; }
std::string CaseName(const ParametersRun& r) { return testnames::Identifier({"X_", r.x, "_Y_", r.y}); }

class ProceduresParameterSteps : public ProceduresScenario,
                                 public testing::WithParamInterface<ParametersRun> {};

TEST_P(ProceduresParameterSteps, ChangeTheCopyAAndTheCallersYThroughB) {
  const ParametersRun& r = GetParam();
  const LessonShape& s = kParameters;
  ToLesson(s.lesson);
  auto garbage = std::make_shared<ParametersVars>();
  Check([garbage] { *garbage = Parameters; });
  Type(' ');  // the start prompt
  const std::vector<int>& path = kParametersPath;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const std::vector<int> done(path.begin(), path.begin() + static_cast<long>(i));
    const int line = path[i];
    Check([=, &s] {
      auto ran = [&done](int n) { return std::find(done.begin(), done.end(), n) != done.end(); };
      EXPECT_EQ(Listing.highlighted, line);
      EXPECT_TRUE(RowIn(LineRow(line), Window(kSourceWindow).colours[kInverse])) << "line " << line;
      if (!done.empty()) {
        EXPECT_TRUE(RowIn(LineRow(done.back()), Window(kSourceWindow).colours[kNormal]));
      }
      // X is never changed by Proc; Y changes with B.
      const std::int16_t x = ran(10) ? r.X : garbage->X;
      const std::int16_t y = ran(6) ? r.YAfter : ran(11) ? r.Y : garbage->Y;
      EXPECT_EQ(Parameters.X, x) << "at line " << line;
      EXPECT_EQ(Parameters.Y, y) << "at line " << line;
      if (ran(4) && !ran(7)) {
        // Inside Proc: A a copy of X, then one more; B equal to Y.
        EXPECT_EQ(Parameters.A, ran(5) ? static_cast<std::int16_t>(r.X + 1) : r.X) << "at line " << line;
        EXPECT_EQ(Parameters.B, Parameters.Y) << "at line " << line;
      } else if (!ran(4)) {
        EXPECT_EQ(Parameters.A, garbage->A) << "at line " << line;
        EXPECT_EQ(Parameters.B, garbage->B) << "at line " << line;
      }
      // Every row shows its variable's value as it is now.
      EXPECT_EQ(ValueCell(s, 1), ValueText(Parameters.X)) << "at line " << line;
      EXPECT_EQ(ValueCell(s, 2), ValueText(Parameters.Y)) << "at line " << line;
      EXPECT_EQ(ValueCell(s, 3), ValueText(Parameters.A)) << "at line " << line;
      EXPECT_EQ(ValueCell(s, 4), ValueText(Parameters.B)) << "at line " << line;
    });
    if (line == 10)
      Readln(r.x);
    else if (line == 11)
      Readln(r.y);
    else
      Type(' ');
  }
  Check([r, &s] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_TRUE(RowIn(LineRow(13), Window(kSourceWindow).colours[kNormal]));
    EXPECT_EQ(Parameters.X, r.X);
    EXPECT_EQ(Parameters.Y, r.YAfter);
    EXPECT_EQ(ValueCell(s, 2), ValueText(r.YAfter));
    std::vector<std::string> trace;
    for (int line : kParametersPath) {
      trace.push_back(TrimLeft(kParametersListing[line - 1]));
      if (line == 10) trace.push_back(r.x);
      if (line == 11) trace.push_back(r.y);
    }
    ExpectIOTrace(s, trace);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(Table, ProceduresParameterSteps,
                         testing::Values(ParametersRun{"1", "10", 1, 10, 11},
                                         // Inc(B) wraps Y around with B.
                                         ParametersRun{"-5", "32767", -5, 32767, -32768},
                                         // Inc(A) wraps the copy; X stays.
                                         ParametersRun{"32767", "-1", 32767, -1, 0}),
                         testnames::ByCaseName<ParametersRun>);

// Leaving Proc its parameters turn back into garbage: new random contents
// (runs of the lesson differ), shown in both rows, while X and Y stay.
TEST_F(ProceduresScenario, LeavingProcRefillsTheParametersWithGarbage) {
  const LessonShape& s = kParameters;
  ToLesson(s.lesson);
  auto seen = std::make_shared<std::vector<std::int32_t>>();
  for (int run = 0; run < 4; ++run) {
    Type(' ');  // the start prompt
    Type(' ');  // 9
    Readln("1");
    Readln("10");
    for (int k = 0; k < 5; ++k) Type(' ');  // 12, 1, 4, 5, 6
    Check([seen] {
      EXPECT_EQ(Parameters.A, 2);
      EXPECT_EQ(Parameters.B, 11);
    });
    Type(' ');  // 7: Proc ends
    Check([seen, &s] {
      EXPECT_EQ(Listing.highlighted, 13);
      EXPECT_EQ(Parameters.X, 1);
      EXPECT_EQ(Parameters.Y, 11);
      EXPECT_EQ(ValueCell(s, 3), ValueText(Parameters.A));
      EXPECT_EQ(ValueCell(s, 4), ValueText(Parameters.B));
      seen->push_back(static_cast<std::uint16_t>(Parameters.A) << 16 | static_cast<std::uint16_t>(Parameters.B));
    });
    Type(' ');  // 13
  }
  Check([seen] {
    ASSERT_EQ(seen->size(), 4u);
    std::vector<std::int32_t> distinct = *seen;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GT(distinct.size(), 1u) << "A and B got the same contents in every run";
  });
  Run();
}

// --- Addresses ---------------------------------------------------------------------

TEST_F(ProceduresScenario, ParametersLieOnTheStackBelowXAndY) {
  SwitchHexBinOn();
  ToLesson(kParametersLesson);
  Type(' ');
  Type(' ');  // 9
  Readln("1");
  Readln("10");
  Type(' ');  // 12
  Type(' ');  // 1
  Type(' ');  // 4: A := X, B = Y
  Check([] {
    EXPECT_EQ(RowText(20, 1, 67), "║ X      │ Integer  │  DSEG:$0000 │       1 $0001 00000000 00000001");
    EXPECT_EQ(RowText(21, 1, 67), "║ Y      │ Integer  │  DSEG:$0002 │      10 $000A 00000000 00001010");
    EXPECT_EQ(RowText(22, 1, 67), "║ A      │ Integer  │  SSEG:$FFF8 │       1 $0001 00000000 00000001");
    EXPECT_EQ(RowText(23, 1, 67), "║ B      │ Integer  │  SSEG:$FFFA │      10 $000A 00000000 00001010");
  });
  Run();
}

TEST_F(ProceduresScenario, MainVariablesOfTheProceduresLessonLieSideBySide) {
  SwitchHexBinOn();
  ToLesson(kProceduresLesson);
  Type(' ');
  Type(' ');  // 12
  Readln("-1");
  Check([] {
    EXPECT_EQ(RowText(22, 1, 67), "║ X      │ Integer  │  DSEG:$0000 │      -1 $FFFF 11111111 11111111");
    EXPECT_EQ(RowText(23, 1, 35), "║ Y      │ Integer  │  DSEG:$0002 │");
  });
  Run();
}

// --- Input, restart and hot keys ----------------------------------------------------

TEST_F(ProceduresScenario, ReadlnTakesIntegersOnlyAndAsksAgain) {
  ToLesson(kProceduresLesson);
  Type(' ');
  Type(' ');  // 12
  Type(' ');  // 13: Readln(X)
  Type("40000");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   -32768 до 32767.")) << probe::ScreenText(); });
  Esc();
  Type("3.0");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Недопустимо:Integer.")); });
  Esc();
  Type("123");
  Enter();
  Check([] {
    EXPECT_EQ(Procedures.X, 123);
    EXPECT_EQ(Listing.highlighted, 14);
    EXPECT_EQ(IORow(3), PadRight("123", 25));
    EXPECT_EQ(IORow(4), std::string(25, ' '));
  });
  Run();
}

TEST_F(ProceduresScenario, AltRInsideFuncRestartsFromTheMainProgram) {
  ToLesson(kProceduresLesson);
  Type(' ');
  Type(' ');  // 12
  Readln("5");
  for (int i = 0; i < 8; ++i) Type(' ');  // 14, 1, 2, 3, 4, 15, 6, 7
  Type(' ');  // 8: Readln(X) inside Func
  Check([] { Procedures.Y = 99; });
  Type('7');
  Press({kScanAltR});
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_FALSE(Keys.HotKeyHit);
    // The entry was dropped, and Func never returned.
    EXPECT_EQ(Procedures.X, 5);
    EXPECT_EQ(Procedures.Y, 99);
  });
  Type(' ');
  Check([] {
    EXPECT_EQ(Listing.highlighted, 12);
    EXPECT_TRUE(RowIn(LineRow(12), Window(kSourceWindow).colours[kInverse]));
    EXPECT_TRUE(RowIn(LineRow(8), Window(kSourceWindow).colours[kNormal]));
    EXPECT_EQ(IORow(1), std::string(25, ' '));
    EXPECT_EQ(ValueCell(kProcedures, 2), ValueText(Procedures.Y));
  });
  Run();
}

TEST_F(ProceduresScenario, F10InsideProcLeavesTheLesson) {
  ToLesson(kParametersLesson);
  Type(' ');
  Type(' ');  // 9
  Readln("1");
  Readln("2");
  Type(' ');  // 12
  Type(' ');  // 1
  Type(' ');  // 4
  Press({kScanF10});  // at line 5
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(CurrentMenu, &ElementsMenu);
    EXPECT_EQ(ElementsMenu.current, kParametersLesson);
  });
  Run();
}

TEST_F(ProceduresScenario, AltXAtALineEndsTheProgram) {
  ToLesson(kProceduresLesson);
  Type(' ');
  Type(' ');  // 12
  Press({kScanAltX});  // at line 13
  EXPECT_EQ(Run(false), 0);
}

}  // namespace
}  // namespace shelltest
