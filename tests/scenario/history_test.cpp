// The history of the run (Alt-H): one entry per step with the variables it
// changed in the data window's form, what it read and wrote, the conditions
// of the stepping lessons; its window over the lesson, scrolled, written to
// a file with F2, left with the screen as it was; step back and Alt-R.
#include <algorithm>
#include <array>
#include <malloc.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "lesson/history.h"
#include "lesson/listing.h"
#include "lesson/historyviewer.h"
#include "lesson/vartable.h"
#include "lessons/basic/integers.h"
#include "lessons/lessons.h"
#include "shell/state.h"
#include "runtime/cp866.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using probe::RowText;

// Entry i (1 = oldest kept) as UTF-8: its text, then its notes, one a line.
std::string Entry(std::size_t i) {
  if (i < 1 || i > History.entries.size()) return "(no entry " + std::to_string(i) + ")";
  const HistoryEntry& e = History.entries[i - 1];
  std::string s = cp866::ToUtf8(e.text);
  for (const std::string& note : e.notes) s += "\n" + cp866::ToUtf8(note);
  return s;
}
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
std::size_t Entries() { return History.entries.size(); }

class HistoryScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // At a listing line's prompt: executes it, a Readln line with its value.
  void Step() { Type(' '); }
  void StepReadln(const std::string& value) {
    Type(' ');
    Type(value);
    Enter();
  }
};

TEST_F(HistoryScenario, IntegersLessonNotesEveryStatementWithOldAndNewValues) {
  OpenLesson(1);
  Type(' ');
  Readln(1, "300");
  Readln(2, "300");
  Choose(6);  // Z := X * Y;
  Check([] {
    ASSERT_EQ(Entries(), 3u);
    EXPECT_TRUE(Has(Entry(1), "Readln(X);\nВвод: 300\nX: ")) << Entry(1);
    EXPECT_TRUE(Has(Entry(1), " → 300")) << Entry(1);
    EXPECT_TRUE(Has(Entry(2), "Readln(Y);")) << Entry(2);
    EXPECT_TRUE(Has(Entry(3), "Z := X * Y;\nZ: ")) << Entry(3);
    EXPECT_TRUE(Has(Entry(3), " → 24464")) << Entry(3);
    // Only Z changed: neither X nor Y is noted.
    EXPECT_FALSE(Has(Entry(3), "X:")) << Entry(3);
    EXPECT_EQ(History.entries[2].number, 3);
  });
  Run();
}

TEST_F(HistoryScenario, ValuesFollowTheHexBinaryDisplay) {
  SwitchHexBinOn();
  Press({kScanHome});
  OpenLesson(1);
  Type(' ');
  Readln(1, "300");
  Readln(2, "300");
  Choose(6);
  Check([] { EXPECT_TRUE(Has(Entry(3), "→ 24464 $5F90 01011111 10010000")) << Entry(3); });
  Run();
}

TEST_F(HistoryScenario, ARefusedStatementIsAnEntryWithItsMessage) {
  OpenLesson(1);
  Type(' ');
  Readln(2, "0");
  Choose(7);  // Z := X div Y;
  Esc();
  Check([] {
    ASSERT_EQ(Entries(), 2u);
    EXPECT_TRUE(Has(Entry(2), "Z := X div Y;\nОшибка: Оператор   div : деление на 0")) << Entry(2);
  });
  Run();
}

// The If lesson: both branches, with the value of each test on its line.
TEST_F(HistoryScenario, IfLessonShowsTheValueOfEveryCondition) {
  OpenLesson(5);
  Type(' ');
  StepReadln("Q");
  Step();  // if (C >= 'A') and
  Step();  //    (C <= 'Z') then
  Step();  //   Writeln('Upper case')
  Check([] {
    ASSERT_EQ(Entries(), 4u);
    EXPECT_TRUE(Has(Entry(1), "Ввод: Q\nC: ")) << Entry(1);
    EXPECT_EQ(Entry(2), "if (C >= 'A') and\nC >= 'A': TRUE");
    EXPECT_EQ(Entry(3), "(C <= 'Z') then\nC <= 'Z': TRUE");
    EXPECT_EQ(Entry(4), "Writeln('Upper case')\nВывод: Upper case");
  });
  Type(' ');  // the restart prompt
  StepReadln("5");
  Step();
  Step();  // else if (C >= 'a') and
  Check([] {
    // The run before stays; the numbering goes on.
    ASSERT_EQ(Entries(), 7u);
    EXPECT_EQ(History.entries[6].number, 7);
    EXPECT_EQ(Entry(6), "if (C >= 'A') and\nC >= 'A': FALSE");
    EXPECT_EQ(Entry(7), "else if (C >= 'a') and\nC >= 'a': FALSE");
    // The window tells where the example started again.
    const std::vector<std::string> lines = HistoryLines();
    const auto restart = std::find(lines.begin(), lines.end(), "       --- рестарт примера ---"_cp);
    ASSERT_NE(restart, lines.end());
    EXPECT_EQ(cp866::ToUtf8(*(restart + 1)), "    5. Readln(C);");
  });
  Run();
}

TEST_F(HistoryScenario, ForLoopShowsIAndTheTestEveryTurn) {
  OpenLesson(7);
  Type(' ');
  StepReadln("1");
  StepReadln("2");
  for (int i = 0; i < 5; ++i) Step();  // 3, 4, 3, 4, 3
  Check([] {
    ASSERT_EQ(Entries(), 7u);
    EXPECT_TRUE(Has(Entry(3), "for I := Strt to Stop do\nI: ")) << Entry(3);
    EXPECT_TRUE(Has(Entry(3), "→ 1\nI <= Stop: TRUE")) << Entry(3);
    EXPECT_EQ(Entry(4), "Writeln(I);\nВывод: 1");
    EXPECT_EQ(Entry(5), "for I := Strt to Stop do\nI: 1 → 2\nI <= Stop: TRUE");
    // The last test changes nothing and fails.
    EXPECT_EQ(Entry(7), "for I := Strt to Stop do\nI <= Stop: FALSE");
  });
  Run();
}

TEST_F(HistoryScenario, WhileLoopNotesTheAdditionOnItsOwnLine) {
  OpenLesson(8);
  Type(' ');
  StepReadln("1");
  StepReadln("5");
  StepReadln("2");
  Step();  // while I <= Limit do
  Step();  //   I := I + Add;
  Check([] {
    ASSERT_EQ(Entries(), 5u);
    EXPECT_EQ(Entry(4), "while I <= Limit do\nI <= Limit: TRUE");
    EXPECT_EQ(Entry(5), "I := I + Add;\nI: 1 → 3");
  });
  Run();
}

// Recursion: each call and return with its parameter and its depth, the
// test that decides whether R calls itself again.
TEST_F(HistoryScenario, RecursionShowsCallsAndReturnsWithTheirDepth) {
  keyGapMs = 5000;  // a call or a return blinks two rows: no key may come meanwhile
  OpenLesson(24);
  Type(' ');
  Step();           // 8  begin
  StepReadln("1");  // Readln(Start);
  StepReadln("2");  // Readln(Finish);
  // R(Start); 1 2 3 4 5; 1 2 3 4 6 7; 6 7; 12 end. Then the restart: the
  // rows blink at the returns, and the entries are looked at once the next
  // pass waits at its first line.
  for (int i = 0; i < 15; ++i) Step();
  Type(' ');  // at the restart prompt
  Check([] {
    EXPECT_EQ(Listing.highlighted, 9) << "the next pass waits at its first line";
    std::vector<std::string> calls;
    for (std::size_t i = 1; i <= Entries(); ++i) {
      const std::string e = Entry(i);
      if (Has(e, "Вызов") || Has(e, "Возврат") || Has(e, "X < Finish")) {
        const std::size_t at = e.find('\n');
        calls.push_back(e.substr(at + 1));
      }
    }
    const auto has = [&calls](const std::string& part) {
      for (const std::string& c : calls)
        if (Has(c, part)) return true;
      return false;
    };
    EXPECT_TRUE(has("Вызов R(X = 1), глубина 1")) << testing::PrintToString(calls);
    EXPECT_TRUE(has("X < Finish: TRUE"));
    EXPECT_TRUE(has("Вызов R(X = 2), глубина 2")) << testing::PrintToString(calls);
    EXPECT_TRUE(has("X < Finish: FALSE"));
    EXPECT_TRUE(has("Возврат из R(X = 2), глубина 2")) << testing::PrintToString(calls);
    EXPECT_TRUE(has("Возврат из R(X = 1), глубина 1")) << testing::PrintToString(calls);
    // A call pushes X, the return line and BP: three words.
    EXPECT_TRUE(has("В стек положено слов: 3")) << testing::PrintToString(calls);
  });
  Run();
}

TEST_F(HistoryScenario, StepBackRemovesTheLastEntry) {
  OpenLesson(5);
  Type(' ');
  StepReadln("Q");
  Step();
  Check([] { EXPECT_EQ(Entries(), 2u); });
  Type(8);  // at line 3's prompt: line 2 is taken back
  Check([] {
    ASSERT_EQ(Entries(), 1u) << Entry(2);
    EXPECT_EQ(History.nextNumber, 2);
  });
  Step();  // line 2 again
  Check([] {
    ASSERT_EQ(Entries(), 2u);
    EXPECT_EQ(Entry(2), "if (C >= 'A') and\nC >= 'A': TRUE");
    EXPECT_EQ(History.entries[1].number, 2);
  });
  Run();
}

TEST_F(HistoryScenario, StepBackInAMenuLessonRemovesTheLastEntry) {
  OpenLesson(1);
  Type(' ');
  Readln(1, "300");
  Readln(2, "300");
  Choose(6);
  Type(8);
  Check([] {
    ASSERT_EQ(Entries(), 2u);
  });
  Choose(3);  // Z := X + Y;
  Check([] {
    ASSERT_EQ(Entries(), 3u);
    EXPECT_TRUE(Has(Entry(3), "Z := X + Y;\nZ: ")) << Entry(3);
    EXPECT_TRUE(Has(Entry(3), " → 600")) << Entry(3);
  });
  Run();
}

TEST_F(HistoryScenario, AltRAndLeavingTheLessonEmptyTheHistory) {
  OpenLesson(1);
  Type(' ');
  Readln(1, "5");
  Press({kScanAltR});
  Check([] { EXPECT_EQ(Entries(), 0u); });
  Type(' ');
  Readln(1, "6");
  Check([] {
    ASSERT_EQ(Entries(), 1u);
    EXPECT_EQ(History.entries[0].number, 1);
  });
  Press({kScanF10});
  Check([] { EXPECT_EQ(Entries(), 0u); });
  Run();
}

// The window: over the lesson, newest at the bottom, scrolled; Esc gives
// back the screen cell for cell.
TEST_F(HistoryScenario, WindowOpensOnTheNewestStepAndEscGivesTheScreenBack) {
  OpenLesson(7);
  Type(' ');
  StepReadln("1");
  StepReadln("9");
  for (int i = 0; i < 14; ++i) Step();
  auto before = std::make_shared<std::array<std::uint8_t, console::kScreenBytes>>();
  Check([before] { *before = console::Console.cells; });
  Press({kScanAltH});
  Check([] {
    EXPECT_TRUE(OnScreen(" История ")) << probe::ScreenText();
    const std::vector<std::string> lines = HistoryLines();
    ASSERT_GT(lines.size(), 22u);
    // The last line of the history on the last row of the window.
    EXPECT_EQ(RowText(23, 3, 2 + static_cast<int>(lines.back().size())),
              cp866::ToUtf8(lines.back()));
    EXPECT_EQ(HistoryViewer.topLine, static_cast<int>(lines.size()) - 21);
    // In the help window's colours.
    EXPECT_EQ(console::Console.cells[1], ColourSet(kHelpColours)[kBorder]);
  });
  Press({kScanHome});
  Check([] {
    EXPECT_EQ(HistoryViewer.topLine, 1);
    EXPECT_EQ(RowText(2, 2, 22), "     1. Readln(Strt);");
  });
  Press({kScanDown});
  Check([] { EXPECT_EQ(HistoryViewer.topLine, 2); });
  Press({kScanPgDn});
  Check([] {
    const int lastTop = static_cast<int>(HistoryLines().size()) - 21;
    EXPECT_EQ(HistoryViewer.topLine, std::min(24, lastTop));
  });
  Press({kScanEnd});
  Press({kScanUp});
  Check([] {
    EXPECT_EQ(HistoryViewer.topLine, static_cast<int>(HistoryLines().size()) - 22);
  });
  Esc();
  Check([before] {
    EXPECT_TRUE(*before == console::Console.cells) << probe::ScreenText();
    EXPECT_FALSE(Keys.HotKeyHit);
  });
  Step();  // the lesson goes on where it was
  Check([] { EXPECT_EQ(Entries(), 17u); });
  Run();
}

TEST_F(HistoryScenario, F10InTheHistoryLeavesTheLessonAndAltHIsNothingWithoutSteps) {
  OpenLesson(1);
  Type(' ');
  Readln(1, "5");
  Press({kScanAltH, kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_EQ(Entries(), 0u);
    EXPECT_FALSE(OnScreen(" История "));
    EXPECT_EQ(Windows.allocatedBuffers, Windows.count) << "a window holds memory off the stack";
  });
  // The sounds lesson has no steps: Alt-H opens nothing there.
  Esc();  // from the group's menu to the main menu
  OpenLesson(20);
  Type(' ');
  Press({kScanAltH});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 20);
    EXPECT_FALSE(OnScreen(" История ")) << probe::ScreenText();
  });
  Run();
}

TEST_F(HistoryScenario, AltHInsideValueInputReturnsToTheHalfTypedValue) {
  OpenLesson(1);
  Type(' ');
  Choose(1);
  Type("12");
  auto before = std::make_shared<std::array<std::uint8_t, console::kScreenBytes>>();
  Check([before] { *before = console::Console.cells; });
  Press({kScanAltH});
  Check([] { EXPECT_TRUE(OnScreen(" История ")); });
  Esc();
  Check([before] {
    EXPECT_TRUE(*before == console::Console.cells) << probe::ScreenText();
    EXPECT_NE(RowText(25).find("Счит. значен."), std::string::npos);
  });
  Type("3");
  Enter();
  Check([] {
    EXPECT_EQ(Integers.X, 123);
    ASSERT_EQ(Entries(), 1u);
    EXPECT_TRUE(Has(Entry(1), "Ввод: 123")) << Entry(1);
  });
  Run();
}

TEST_F(HistoryScenario, F2WritesTheHistoryToANewFile) {
  OpenLesson(1);
  Type(' ');
  Readln(1, "300");
  Readln(2, "300");
  Choose(6);
  Press({kScanAltH, kScanF2});
  Type("TRACE.TXT");
  Enter();
  Check([] {
    std::ifstream in("TRACE.TXT");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(Has(text, "    3. Z := X * Y;\n")) << text;
    EXPECT_TRUE(Has(text, " → 24464\n")) << text;
  });
  // A second export to the same name is refused: nothing is overwritten.
  Press({kScanF2});
  Type("TRACE.TXT");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Уже имеется в наличии.")) << probe::ScreenText(); });
  Esc();
  Esc();
  Run();
}

// The row a statement's text assigns, the target of a guess for it.
TEST(HistoryPredicting, TheRowAStatementAssigns) {
  ResetAllState();
  std::int16_t x = 0, y = 0, z = 0;
  DeclareVar(1, kVarInteger, "X", &x);
  DeclareVar(2, kVarInteger, "Y", &y);
  DeclareVar(3, kVarInteger, "Z", &z);
  const struct {
    const char* text;
    int row;
  } kCases[] = {
      {"Z := X * Y;", 3},     {"  X := X + 1;", 1}, {"Inc(X);", 1},
      {"Dec(Y, X);", 2},      {"Readln(X);", 0},    {"W := 5;", 0},
      {"12   Z := 1;", 3},  // a listing's own line number goes first
      {"for Z := X to Y do", 0},  // "for Z" is no row: a loop's head is a condition
      {"Writeln(Z);", 0},
  };
  for (const auto& c : kCases) EXPECT_EQ(RowAssignedBy(c.text), c.row) << c.text;
  ResetAllState();
}

// The history keeps the last 1000 steps, older ones dropped with their
// numbers, within its memory bound when every step is of the largest kind
// (six long String rows, every one changed).
TEST(HistoryLength, KeepsTheLastThousandStepsWithinItsBound) {
  ResetAllState();
  Shell.factsOf = &LessonFactsOf;
  Shell.LessonNumber = 1;
  constexpr int kLength = 255;
  std::array<std::array<std::uint8_t, 1 + kLength>, kVarSlots> rows{};
  const auto fill = [&rows](std::size_t step) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
      rows[r][0] = kLength;
      for (int i = 1; i <= kLength; ++i)
        rows[r][static_cast<std::size_t>(i)] = static_cast<std::uint8_t>('A' + (step + r + i) % 26);
    }
  };
  for (int r = 1; r <= kVarSlots; ++r)
    DeclareStringVar(r, "Row" + std::to_string(r), &rows[static_cast<std::size_t>(r - 1)], kLength);
  const std::size_t before = mallinfo2().uordblks;
  constexpr std::size_t kSteps = kHistoryLength + 5;
  for (std::size_t step = 0; step < kSteps; ++step) {
    fill(step);
    BeginHistoryStep(std::string(100, 'S'), 1);
    fill(step + 1);
    EndHistoryStep();
  }
  const std::size_t measured = mallinfo2().uordblks - before;
  ASSERT_EQ(History.entries.size(), kHistoryLength);
  EXPECT_EQ(History.entries.front().number, 6);
  EXPECT_EQ(History.entries.back().number, static_cast<long>(kSteps));
  EXPECT_EQ(History.entries.back().notes.size(), kHistoryNotesPerStep);
  EXPECT_EQ(History.entries.back().text.size(), kHistoryLineLength);
  // A sanitizer's allocator reports nothing: the history's own count then.
  EXPECT_LE(measured != 0 ? measured : HistoryBytes(), kHistoryMemoryBound);
  ResetAllState();
}

}  // namespace
}  // namespace shelltest
