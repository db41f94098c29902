// The sorting lesson from end to end: its screen and timing table, the
// initial orders, every method's steps on ascending, descending, equal and
// random numbers, the step and automatic modes, Esc and the hot keys.
#include <algorithm>
#include <string>
#include <vector>

#include "lessons/topics/sorting.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/windows.h"
#include "shell/menutree.h"
#include "shell_fixture.h"
#include "support/case_names.h"

namespace shelltest {
namespace {

using probe::RowText;

constexpr int kProcessRow = 10;   // the numbers being sorted
constexpr int kUnsortedRow = 6;   // the numbers of the initial order
const char* const kAutoMessage = "Нажми кл. Enter - переход в пошаговый режим.     ";

// The ten numbers of a screen row, as the numbers line shows them.
std::vector<int> NumbersOn(int row) {
  std::vector<int> v;
  for (int k = 1; k <= 10; ++k) {
    const std::string cell = probe::RowBytes(row, 3 * k - 1, 3 * k + 1);
    v.push_back(std::stoi(cell));
  }
  return v;
}

std::vector<int> Ascending() { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; }
std::vector<int> Descending() { return {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}; }

// What the learner sees at one key wait of a sort.
struct Seen {
  char kind = '-';  // 'C' comparison, 'X' exchange, 'E' end message, '-' none
  std::vector<int> highlighted;  // element positions shown in the high colour
  std::vector<int> numbers;      // the process row
};

Seen Look() {
  Seen s;
  if (OnScreen("Сравнение двух чисел - любая кл.: для продолжения,")) s.kind = 'C';
  else if (OnScreen("Перестановка двух чисел - любая кл.: продолжение,")) s.kind = 'X';
  else if (OnScreen("Конец сортировки - любая кл.: для продолжения.")) s.kind = 'E';
  const std::uint8_t high = Window(kLeftWindow).colours[kHigh];
  for (int k = 1; k <= 10; ++k)
    if (probe::AttrAt(3 * k, kProcessRow) == high && probe::AttrAt(3 * k + 1, kProcessRow) == high)
      s.highlighted.push_back(k);
  if (probe::RowBytes(kProcessRow, 2, 31) != std::string(30, ' ')) s.numbers = NumbersOn(kProcessRow);
  return s;
}

int CountKind(const std::vector<Seen>& trace, char kind) {
  return static_cast<int>(std::count_if(trace.begin(), trace.end(),
                                        [kind](const Seen& s) { return s.kind == kind; }));
}

bool ProcessAreaBlank() {
  for (int row = 8; row <= 10; ++row)
    if (RowText(row, 2, 40) != std::string(39, ' ')) return false;
  return true;
}

// Where the prompts stand, the menu column shows nothing but the menu
// window's own blank rows: no prompt box or part of one is left there.
bool PromptAreaClear() {
  for (int row = 16; row <= 21; ++row)
    if (RowText(row, 62, 80) != "│                 ║") return false;
  return true;
}

class SortingScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window through "Другие заглавия" to the lesson screen.
  void ToLesson() {
    OpenLesson(22);  // Сортир.
    Type(' ');
  }
  // Chooses item n of the lesson menu; the label (item 5) is stepped over.
  void Choose(int n) override {
    Press({kScanHome});
    for (int i = 1; i < (n <= 4 ? n : n - 1); ++i) Press({kScanDown});
    Enter();
  }
  // Looks at the screen at each of the next `keys` key waits and answers
  // each with a blank (which the lesson menu ignores).
  void Record(int keys) {
    for (int i = 0; i < keys; ++i) {
      Check([this] { trace.push_back(Look()); });
      Type(' ');
    }
  }
  std::vector<Seen> trace;
};

TEST_F(SortingScenario, ScreenShowsTheNumbersAndTheTimingTable) {
  ToLesson();
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 22);
    // The menu of 15 characters at the right edge; the left window ends at 62.
    EXPECT_EQ(LessonMenu.window.x1, 62);
    EXPECT_EQ(LessonMenu.window.x2, 80);
    EXPECT_EQ(Window(kLeftWindow).x2, 62);
    EXPECT_EQ(RowText(3, 63, 79), " Пузырьковая     ");
    EXPECT_EQ(RowText(7, 63, 79), "── Исх.Порядок ──");
    EXPECT_EQ(RowText(10, 63, 79), " Убывающий       ");

    EXPECT_EQ(RowText(4, 2, 19), " Несортированные: ");
    EXPECT_TRUE(probe::RunHasAttr(4, 3, 19, Window(kLeftWindow).colours[kInverse]));
    EXPECT_EQ(RowText(6, 36, 52), "(Случайный )     ");
    EXPECT_TRUE(probe::RunHasAttr(6, 36, 52, Window(kLeftWindow).colours[kHigh]));
    EXPECT_TRUE(probe::RunHasAttr(6, 2, 31, Window(kLeftWindow).colours[kLow]));
    EXPECT_EQ(NumbersOn(kUnsortedRow).size(), 10u);

    const WindowDesc& main = Window(kMainWindow);
    EXPECT_EQ(RowText(13), "╟────────────────────── Время вып-ния ───────────────────────┤"
                           "                 ║");
    EXPECT_TRUE(probe::RunHasAttr(13, 1, 23, main.colours[kBorder]));
    EXPECT_TRUE(probe::RunHasAttr(13, 24, 38, main.colours[kTitle]));
    EXPECT_TRUE(probe::RunHasAttr(13, 39, 62, main.colours[kBorder]));

    EXPECT_EQ(RowText(15, 2, 55), " Сортировка (в секундах) 1000 Чисел на част.8 мГц AT: ");
    EXPECT_EQ(RowText(17, 2, 61),
              "                   Случайный      Возрастающий   Убывающий  ");
    EXPECT_EQ(RowText(19, 2, 61),
              " Пузырьковая:       16.37          15.21          17.74     ");
    EXPECT_EQ(RowText(20, 2, 61),
              " Сорт. вставкой:     6.43           5.11           7.80     ");
    EXPECT_EQ(RowText(21, 2, 61),
              " Сорт.Шелла:         0.49           0.43           0.52     ");
    // The quick sort's name ends in two characters of code 0 before the colon.
    EXPECT_EQ(probe::RowBytes(22, 3, 12), "Быстрая"_cp + std::string(2, '\0') + ":");
    EXPECT_EQ(RowText(22, 13, 61),
              "          0.31           0.28           0.34     ");
    EXPECT_TRUE(probe::RunHasAttr(22, 21, 26, Window(kLeftWindow).colours[kHigh]));
    EXPECT_FALSE(Sorting.AutoMode);
  });
  Run();
}

TEST_F(SortingScenario, InitialOrdersFillTheNumbersAndNameTheOrder) {
  ToLesson();
  Choose(7);
  Check([] {
    EXPECT_EQ(RowText(6, 36, 52), "(Возрастающий  ) ");
    EXPECT_EQ(NumbersOn(kUnsortedRow), Ascending());
    EXPECT_EQ(Sorting.InitialOrder, 1);
  });
  Choose(8);
  Check([] {
    EXPECT_EQ(RowText(6, 36, 52), "(Убывающий      )");
    EXPECT_EQ(NumbersOn(kUnsortedRow), Descending());
    EXPECT_EQ(Sorting.SavedNumbers, Sorting.Numbers);
  });
  std::vector<int> first;
  Choose(6);
  Check([&first] {
    EXPECT_EQ(RowText(6, 36, 52), "(Случайный )     ");
    first = NumbersOn(kUnsortedRow);
  });
  Choose(6);
  Check([&first] {
    // Random numbers are drawn anew on every choice.
    EXPECT_NE(NumbersOn(kUnsortedRow), first);
    EXPECT_EQ(Sorting.InitialOrder, 0);
  });
  Run();
}

struct MethodCase {
  int order;   // menu item of the initial order: 7 ascending, 8 descending
  int method;  // menu item of the method, 1..4
  int comparisons, exchanges;
};
std::string CaseName(const MethodCase& c) {
  using testnames::Number;
  return testnames::Identifier({"Method", Number(c.method), c.order == 7 ? "_Ascending" : "_Descending"});
}
void PrintTo(const MethodCase& c, std::ostream* os) { *os << CaseName(c); }

class SortingSteps : public SortingScenario,
                     public testing::WithParamInterface<MethodCase> {};

TEST_P(SortingSteps, ShowEveryComparisonAndExchangeThenTheEnd) {
  const MethodCase& c = GetParam();
  ToLesson();
  Choose(c.order);
  Choose(c.method);
  Record(c.comparisons + c.exchanges + 2);
  Run();

  ASSERT_EQ(trace.size(), static_cast<std::size_t>(c.comparisons + c.exchanges + 2));
  EXPECT_EQ(CountKind(trace, 'C'), c.comparisons);
  EXPECT_EQ(CountKind(trace, 'X'), c.exchanges);
  for (std::size_t i = 0; i + 2 < trace.size(); ++i) {
    // Every step highlights its two numbers; an exchange always follows the
    // comparison of the same pair.
    EXPECT_EQ(trace[i].highlighted.size(), 2u) << "step " << i;
    if (trace[i].kind == 'X') {
      ASSERT_GT(i, 0u);
      EXPECT_EQ(trace[i - 1].kind, 'C');
      EXPECT_EQ(trace[i - 1].highlighted, trace[i].highlighted);
    }
  }
  const Seen& end = trace[trace.size() - 2];
  EXPECT_EQ(end.kind, 'E');
  EXPECT_EQ(end.numbers, Ascending());
  EXPECT_TRUE(end.highlighted.empty());
  // After the end message the process area is cleared.
  EXPECT_EQ(trace.back().kind, '-');
  EXPECT_TRUE(trace.back().numbers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, SortingSteps,
    testing::Values(MethodCase{7, 1, 45, 0},    // bubble: no early exit
                    MethodCase{7, 2, 9, 0},     // insertion: each element in place
                    MethodCase{7, 3, 15, 0},    // Shell: 6 at distance 4, 9 at 1
                    MethodCase{7, 4, 0, 0},     // quick: nothing to exchange
                    MethodCase{8, 1, 45, 45},
                    MethodCase{8, 2, 45, 45},
                    MethodCase{8, 3, 17, 13},
                    MethodCase{8, 4, 5, 5}),
    testnames::ByCaseName<MethodCase>);

TEST_F(SortingScenario, StepsShowTheFirstPairsOfEachMethod) {
  ToLesson();
  Choose(8);
  Choose(4);  // quick sort of 9..0: 9 and 0 change places first
  Record(2);
  Check([] { EXPECT_EQ(NumbersOn(kProcessRow), (std::vector<int>{0, 8, 7, 6, 5, 4, 3, 2, 1, 9})); });
  Esc();
  Choose(3);  // Shell sort: x = 5 at 5 against 9 at 1, distance 4
  Record(2);
  Check([] { EXPECT_EQ(NumbersOn(kProcessRow), (std::vector<int>{5, 8, 7, 6, 9, 4, 3, 2, 1, 0})); });
  Esc();
  Run();
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[0].kind, 'C');
  EXPECT_EQ(trace[0].highlighted, (std::vector<int>{1, 10}));
  EXPECT_EQ(trace[1].kind, 'X');
  EXPECT_EQ(trace[1].numbers, Descending());  // still in place while shown
  EXPECT_EQ(trace[2].highlighted, (std::vector<int>{1, 5}));
  EXPECT_EQ(trace[3].kind, 'X');
}

// A partition ends as soon as the two indices meet: here the first part
// ends with both on element 5, and the parts 1..5 and 5..10 follow.
TEST_F(SortingScenario, QuickSortPartitionEndsWhenTheIndicesMeet) {
  ToLesson();
  Check([] { Sorting.SavedNumbers = {0, 1, 2, 7, 4, 3, 6, 8, 5, 9}; });
  Choose(4);
  Record(8);
  Run();
  std::vector<std::vector<int>> exchanged;
  for (const Seen& s : trace)
    if (s.kind == 'X') exchanged.push_back(s.highlighted);
  EXPECT_EQ(exchanged, (std::vector<std::vector<int>>{{4, 6}, {6, 9}, {8, 9}}));
  ASSERT_EQ(trace.size(), 8u);
  EXPECT_EQ(trace[6].kind, 'E');
  EXPECT_EQ(trace[6].numbers, Ascending());
}

// Equal values: bubble, insertion and Shell sort never move an element past
// an equal one, so every exchange shown has the greater number on the left.
TEST_F(SortingScenario, EqualNumbersAreNeverExchanged) {
  ToLesson();
  for (int method = 1; method <= 4; ++method) {
    Check([] { Sorting.SavedNumbers = {7, 3, 7, 3, 0, 7, 1, 3, 0, 7}; });
    Choose(method);
    Check([this] { trace.clear(); });
    Record(92);  // more than any method needs; the rest go to the menu
    Check([this, method] {
      const auto end = std::find_if(trace.begin(), trace.end(),
                                    [](const Seen& s) { return s.kind == 'E'; });
      ASSERT_NE(end, trace.end()) << "method " << method;
      EXPECT_EQ(end->numbers, (std::vector<int>{0, 0, 1, 3, 3, 3, 7, 7, 7, 7}));
      if (method == 4) return;  // quick sort may exchange equal values
      for (const Seen& s : trace) {
        if (s.kind != 'X') continue;
        ASSERT_EQ(s.highlighted.size(), 2u);
        EXPECT_GT(s.numbers[s.highlighted[0] - 1], s.numbers[s.highlighted[1] - 1])
            << "method " << method;
      }
    });
  }
  Run();
}

TEST_F(SortingScenario, EveryMethodSortsRandomNumbers) {
  ToLesson();
  std::vector<int> unsorted;
  Check([&unsorted] { unsorted = NumbersOn(kUnsortedRow); });
  for (int method = 1; method <= 4; ++method) {
    Choose(method);
    Check([this] { trace.clear(); });
    Record(92);
    Check([this, &unsorted, method] {
      const auto end = std::find_if(trace.begin(), trace.end(),
                                    [](const Seen& s) { return s.kind == 'E'; });
      ASSERT_NE(end, trace.end()) << "method " << method;
      std::vector<int> sorted = unsorted;
      std::sort(sorted.begin(), sorted.end());
      EXPECT_EQ(end->numbers, sorted) << "method " << method;
      // Every sort starts again from the unsorted numbers.
      if (trace.front().kind != 'E') {
        EXPECT_EQ(trace.front().numbers, unsorted);
      }
      EXPECT_EQ(NumbersOn(kUnsortedRow), unsorted);
    });
  }
  Run();
}

TEST_F(SortingScenario, EnterRunsTheStepsWithAPauseUntilTheEnd) {
  ToLesson();
  Choose(7);
  Choose(1);  // 45 comparisons
  long enterAt = 0;
  Check([] { EXPECT_FALSE(OnScreen(kAutoMessage)); });
  Enter();
  enterAt = keyTime;
  Check([this, &enterAt] {
    EXPECT_TRUE(OnScreen("Конец сортировки - любая кл.: для продолжения."));
    EXPECT_FALSE(OnScreen(kAutoMessage));
    EXPECT_EQ(NumbersOn(kProcessRow), Ascending());
    EXPECT_FALSE(Sorting.AutoMode);
    // The 44 steps after the first, 500 ms each.
    EXPECT_EQ(static_cast<long>(host.Now()) - enterAt, 44 * 500);
  });
  // This key comes long after the run has ended: no step takes it.
  host.AddChar(' ', keyTime += 60000);
  Check([] {
    EXPECT_TRUE(ProcessAreaBlank());
    EXPECT_TRUE(PromptAreaClear()) << probe::ScreenText();
  });
  Run();
}

TEST_F(SortingScenario, EnterAgainDuringTheRunStepsAgain) {
  ToLesson();
  Choose(8);
  Choose(1);
  Enter();  // at the first comparison
  Press({kScanF1});  // read by the run 2 s later, at its fourth automatic step
  Check([] {
    EXPECT_EQ(Windows.current, &Window(kHelpWindow));
    EXPECT_TRUE(Sorting.AutoMode);
    // Under the help the automatic-mode message is open, sized to its text.
    const WindowDesc& box = Window(kMessageWindow);
    EXPECT_EQ(box.state, 1);
    EXPECT_EQ(box.x2 - box.x1 + 1, 49 + 4);
  });
  Esc();     // the run goes on
  Enter();   // read 2 s after the help was closed
  const long secondEnter = keyTime;
  Check([this, secondEnter] {
    EXPECT_FALSE(OnScreen(kAutoMessage));
    EXPECT_FALSE(Sorting.AutoMode);
    EXPECT_EQ(Look().kind, 'C');
    // That step still ends with its pause, then the next one prompts.
    EXPECT_EQ(static_cast<long>(host.Now()), secondEnter + 500);
  });
  Esc();
  Check([] {
    // Esc stops quietly: no end message, the process area cleared.
    EXPECT_FALSE(OnScreen("Конец сортировки"));
    EXPECT_FALSE(OnScreen(kAutoMessage));
    EXPECT_TRUE(PromptAreaClear()) << probe::ScreenText();
    EXPECT_TRUE(ProcessAreaBlank());
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(Shell.LessonNumber, 22);
    EXPECT_EQ(SelectedItem, 1);
  });
  Choose(1);  // the same numbers once more
  Check([] {
    EXPECT_EQ(NumbersOn(kProcessRow), Descending());
    EXPECT_EQ(Look().highlighted, (std::vector<int>{1, 2}));
  });
  Esc();
  Run();
}

TEST_F(SortingScenario, EscDuringTheAutomaticRunStopsIt) {
  ToLesson();
  Choose(8);
  Choose(2);
  Enter();
  Esc();
  Check([] {
    EXPECT_FALSE(OnScreen(kAutoMessage));
    EXPECT_FALSE(OnScreen("Конец сортировки"));
    EXPECT_TRUE(ProcessAreaBlank());
    EXPECT_FALSE(Sorting.AutoMode);
    EXPECT_FALSE(Keys.HotKeyHit);
  });
  Run();
}

TEST_F(SortingScenario, AltRDuringASortRestartsTheLesson) {
  ToLesson();
  Choose(8);
  Choose(1);
  Enter();
  Press({kScanAltR});  // during the automatic run
  Check([] {
    EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText();
    EXPECT_FALSE(OnScreen(kAutoMessage));
    EXPECT_FALSE(Sorting.AutoMode);
  });
  Type(' ');
  Check([] {
    // The restart begins anew: random numbers, step mode.
    EXPECT_EQ(RowText(6, 36, 52), "(Случайный )     ");
    EXPECT_EQ(Sorting.InitialOrder, 0);
    EXPECT_TRUE(ProcessAreaBlank());
  });
  Choose(1);
  Press({kScanAltR});  // at a step prompt
  Check([] { EXPECT_TRUE(OnScreen("-   рестарт   примера")); });
  Type(' ');
  Run();
}

TEST_F(SortingScenario, F10DuringASortLeavesTheLesson) {
  ToLesson();
  Choose(1);
  Press({kScanF10});
  Check([] {
    EXPECT_EQ(Shell.LessonNumber, 0);
    EXPECT_FALSE(Keys.HotKeyHit);
    EXPECT_EQ(CurrentMenu, &OtherTopicsMenu);
  });
  Run();
}

TEST_F(SortingScenario, AltXDuringASortEndsTheProgram) {
  ToLesson();
  Choose(1);
  Press({kScanAltX});
  EXPECT_EQ(Run(false), 0);
}

TEST_F(SortingScenario, HelpAtAStepPromptLetsTheSortGoOn) {
  ToLesson();
  Choose(7);
  Choose(4);  // nothing to show: straight to the end message
  Check([] { EXPECT_EQ(Look().kind, 'E'); });
  Type(' ');
  Choose(1);
  Press({kScanF1});
  Check([] { EXPECT_EQ(Windows.current, &Window(kHelpWindow)); });
  Esc();
  Check([] {
    const Seen s = Look();
    EXPECT_EQ(s.kind, 'C');
    EXPECT_EQ(s.highlighted, (std::vector<int>{1, 2}));
  });
  Type(' ');
  Check([] { EXPECT_EQ(Look().highlighted, (std::vector<int>{2, 3})); });
  Esc();
  Run();
}

}  // namespace
}  // namespace shelltest
