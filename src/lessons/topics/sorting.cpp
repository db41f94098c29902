#include "lessons/topics/sorting.h"

#include <string>

#include "console/console.h"
#include "lesson/history.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "lesson/progress.h"
#include "lesson/stepback.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/real48.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"

SortingState Sorting;

void ResetSortingState() { Sorting = SortingState{}; }

namespace {

Menu* CurrentMenu = nullptr;

// The screen row of the sorting process, where the steps are shown.
constexpr int kProcessRow = 10;
constexpr unsigned kAutoStepMs = 500;
constexpr char kLine = '\xC4';  // ─

// The order names keep their trailing blanks: they are the menu items and
// appear with them inside the parentheses beside the unsorted numbers.
const std::string kOrderNames[3] = {"Случайный "_cp, "Возрастающий  "_cp,
                                    "Убывающий      "_cp};

// The quick sort's name ends in two characters of code 0, which the screen
// shows as two blank cells.
const std::string kMethodNames[4] = {"Пузырьковая"_cp, "Сорт. вставкой"_cp,
                                     "Сорт.Шелла"_cp, "Быстрая"_cp + std::string(2, '\0')};

// Seconds for 1000 numbers on an 8 MHz AT: rows the methods, columns the
// initial orders random, ascending, descending.
const Real& SortTime(int method, int order) {
  static const auto kTimes = [] {
    const double seconds[4][3] = {
        {16.37, 15.21, 17.74}, {6.43, 5.11, 7.80}, {0.49, 0.43, 0.52}, {0.31, 0.28, 0.34}};
    std::array<std::array<Real, 3>, 4> t{};
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 3; ++j) t[i][j] = Real::FromDouble(seconds[i][j]);
    return t;
  }();
  return kTimes[method][order];
}

const std::string kComparePrompt =
    "Сравнение двух чисел - любая кл.: для продолжения,\\"
    "или нажмите  Enter для продолжения сортировки(с задержкой)"_cp;
const std::string kExchangePrompt =
    "Перестановка двух чисел - любая кл.: продолжение,\\"
    "или нажмите  Enter для продолжения сортировки(с задержкой)"_cp;
const std::string kAutoPrompt = "Нажми кл. Enter - переход в пошаговый режим.     "_cp;
const std::string kEndPrompt = "Конец сортировки - любая кл.: для продолжения."_cp;

WindowDesc& Left() { return Window(kLeftWindow); }
std::uint8_t LeftColour(ColorRole role) { return Left().colours[role]; }

// Element k (1..10) of the numbers.
std::uint8_t& A(int k) { return Sorting.Numbers[static_cast<std::size_t>(k - 1)]; }

// The ten numbers, three characters each, from column 1 of a window row.
void WriteNumbersLine(int row, std::uint8_t attribute) {
  std::string line;
  for (std::uint8_t v : Sorting.Numbers) line += WordToStr(v, 3);
  WriteWinAt(line, 1, row, attribute);
}

// A number of the process row at element position p, in its last two cells.
void WriteStepNumber(std::uint8_t value, int p, std::uint8_t attribute) {
  WriteCells(WordToStr(value, 2), 3 * p, kProcessRow, attribute);
}

// The wait of one step. False when the sort must stop (Esc or a hot key).
// Every step taken is an entry of the history. In the automatic run a step
// taken back lands on its step, which then waits as in step mode.
bool StepWait(const std::string& prompt, const std::string& entry) {
  if (Sorting.AutoMode) {
    KeyCode key = 0;
    const AutoStep step = PauseAtStep(key);
    if (step == AutoStep::kSteppedBack) return false;
    if (step == AutoStep::kGoOn) {
      if (!Keys.HotKeyHit) BeginHistoryStep(entry, 0);
      if (key != 0) {
        Sorting.AutoMode = key != kKeyEnter;
        if (key == kKeyEnter) ClosePrompt();
        if (key == kKeyEsc) Keys.HotKeyHit = true;
        if (Keys.HotKeyHit) return false;
      }
      console::Delay(kAutoStepMs);
      return true;
    }
    Sorting.AutoMode = false;
    ClosePrompt();
  }
  ShowPrompt(prompt);
  const KeyCode key = WaitAtStep();
  ClosePrompt();
  if (!Keys.HotKeyHit) BeginHistoryStep(entry, 0);
  Sorting.AutoMode = key == kKeyEnter;
  if (Sorting.AutoMode) ShowPrompt(kAutoPrompt);
  if (key == kKeyEsc) Keys.HotKeyHit = true;
  return !Keys.HotKeyHit;
}

// Both steps highlight the two numbers and wait; a comparison then shows
// them back in place, an exchange in each other's place. A stopped step
// leaves them highlighted.
void Step(std::uint8_t a, int p, std::uint8_t b, int q, bool exchange) {
  WriteStepNumber(a, p, LeftColour(kHigh));
  WriteStepNumber(b, q, LeftColour(kHigh));
  const std::string entry = (exchange ? "Перестановка: "_cp : "Сравнение: "_cp) +
                            WordToStr(a, 0) + " и "_cp + WordToStr(b, 0) + " (места "_cp +
                            WordToStr(static_cast<std::uint16_t>(p), 0) + " и "_cp +
                            WordToStr(static_cast<std::uint16_t>(q), 0) + ")";
  if (!StepWait(exchange ? kExchangePrompt : kComparePrompt, entry)) return;
  WriteStepNumber(a, exchange ? q : p, LeftColour(kNormal));
  WriteStepNumber(b, exchange ? p : q, LeftColour(kNormal));
}

bool Compare(std::uint8_t a, int p, std::uint8_t b, int q) {
  Step(a, p, b, q, false);
  return !Keys.HotKeyHit;
}

bool Exchange(std::uint8_t a, int p, std::uint8_t b, int q) {
  Step(a, p, b, q, true);
  return !Keys.HotKeyHit;
}

void Swap(int i, int j) {
  const std::uint8_t t = A(i);
  A(i) = A(j);
  A(j) = t;
}

// Every pass runs to its end: n(n-1)/2 comparisons whatever the order.
void BubbleSort() {
  for (int m = kSortCount; m >= 2; --m) {
    for (int i = 1; i <= m - 1; ++i) {
      if (!Compare(A(i), i, A(i + 1), i + 1)) return;
      if (A(i + 1) < A(i)) {
        if (!Exchange(A(i), i, A(i + 1), i + 1)) return;
        Swap(i, i + 1);
      }
    }
  }
}

// Insertion of every element from h + 1 on into the elements h, 2h, ...
// before it; h = 1 is the plain insertion sort. An element already in place
// shows its one comparison; a run of shifts shows a comparison and an
// exchange per shift, and stops at an element that is not greater.
bool InsertionPass(int h) {
  for (int i = h + 1; i <= kSortCount; ++i) {
    const std::uint8_t x = A(i);
    int j = i;
    if (j > h && A(j - h) <= x && !Compare(x, j, A(j - h), j - h)) return false;
    while (j > h && A(j - h) > x) {
      if (!Compare(x, j, A(j - h), j - h)) return false;
      if (!Exchange(x, j, A(j - h), j - h)) return false;
      A(j) = A(j - h);
      j -= h;
    }
    A(j) = x;
  }
  return true;
}

void InsertionSort() { InsertionPass(1); }

// Distances from the series 1, 4, 13, ...: for ten numbers 4, then 1.
void ShellSort() {
  int h = 1;
  do h = 3 * h + 1;
  while (h <= kSortCount);
  do {
    h /= 3;
    if (!InsertionPass(h)) return;
  } while (h != 1);
}

// Only the exchanged pairs are shown, not the scans. False when stopped.
bool QuickSortPart(int lo, int hi) {
  int i = lo, j = hi;
  const std::uint8_t pivot = A((lo + hi) / 2);
  do {
    while (A(i) < pivot) ++i;
    while (pivot < A(j)) --j;
    if (i <= j) {
      if (i != j) {
        if (!Compare(A(i), i, A(j), j)) return false;
        if (!Exchange(A(i), i, A(j), j)) return false;
        Swap(i, j);
      }
      ++i;
      --j;
    }
  } while (j > i);
  if (lo < j && !QuickSortPart(lo, j)) return false;
  if (i < hi && !QuickSortPart(i, hi)) return false;
  return true;
}

void QuickSort() { QuickSortPart(1, kSortCount); }

void EndOfSort() {
  if (Sorting.AutoMode) {
    ClosePrompt();
    Sorting.AutoMode = false;
  }
  OpenWindow(Left());
  WriteWinAt("Сортированные: "_cp, 2, 7, LeftColour(kInverse));
  if (Keys.LastHotKey != 0) return;  // the hot key goes on to the menu
  if (Keys.HotKeyHit) {
    Keys.HotKeyHit = false;  // Esc: stopped quietly
  } else {
    NoteExampleRunToEnd();
    ShowPrompt(kEndPrompt);
    GetKey();
    ClosePrompt();
  }
  ScrollRect(0, 0, 2, 8, 40, 10, LeftColour(kNormal));
}

void RunMethod(void (*method)()) {
  Sorting.Numbers = Sorting.SavedNumbers;
  OpenWindow(Left());
  WriteWinAt("Процесс:"_cp, 2, 7, LeftColour(kInverse));
  WriteWin(Spaces(7), LeftColour(kNormal));
  WriteNumbersLine(9, LeftColour(kNormal));
  method();
  EndOfSort();
}

void BubbleAction() { RunMethod(&BubbleSort); }
void InsertionAction() { RunMethod(&InsertionSort); }
void ShellAction() { RunMethod(&ShellSort); }
void QuickAction() { RunMethod(&QuickSort); }

void ChooseOrder(std::uint8_t order) {
  Sorting.InitialOrder = order;
  for (int k = 1; k <= kSortCount; ++k) {
    switch (order) {
      case 0: A(k) = static_cast<std::uint8_t>(RandomInRange(0, 99)); break;
      case 1: A(k) = static_cast<std::uint8_t>(k - 1); break;
      default: A(k) = static_cast<std::uint8_t>(kSortCount - k); break;
    }
  }
  Sorting.SavedNumbers = Sorting.Numbers;
  OpenWindow(Left());
  WriteWinAt(PadRight("(" + kOrderNames[order] + ")", 17), 35, 5, LeftColour(kHigh));
  WriteNumbersLine(5, LeftColour(kLow));
}

void RandomOrder() { ChooseOrder(0); }
void AscendingOrder() { ChooseOrder(1); }
void DescendingOrder() { ChooseOrder(2); }

// The animation area above the divider, the timing table below it.
void Init() {
  LayoutLessonScreen(false);
  if (Keys.HotKeyHit) return;
  OpenWindow(Left());
  ClearWindow();
  RandomOrder();

  const WindowDesc& main = Window(kMainWindow);
  WriteCells("╟"_cp + std::string(22, kLine) + Spaces(15) + std::string(23, kLine) + "┤"_cp,
             1, 13, main.colours[kBorder]);
  WriteCells(" Время вып-ния "_cp, 24, 13, main.colours[kTitle]);

  WriteWinAt("Несортированные: "_cp, 2, 3, LeftColour(kInverse));
  WriteWinAt("Сортировка (в секундах) 1000 Чисел на част.8 мГц AT:"_cp, 2, 14,
             LeftColour(kInverse));
  GotoWindowXY(20, 16);
  for (const std::string& name : kOrderNames)
    WriteWin(PadRight(name.substr(0, name.find(' ')), 15), LeftColour(kNormal));
  for (int i = 0; i < 4; ++i) {
    WriteWinAt(PadRight(kMethodNames[i] + ":", 16), 2, 18 + i, LeftColour(kNormal));
    for (int j = 0; j < 3; ++j)
      WriteWinAt(RealToStr(SortTime(i, j), 6, 2), 20 + 15 * j, 18 + i, LeftColour(kHigh));
  }
  Sorting.AutoMode = false;
}

// The menu: the four methods, a line that does nothing, the three orders.
const LessonStatement kStatements[] = {
    {kMethodNames[0], &BubbleAction},
    {kMethodNames[1], &InsertionAction},
    {kMethodNames[2], &ShellAction},
    {kMethodNames[3], &QuickAction},
    {" Исх.Порядок "_cpz, nullptr},
    {kOrderNames[0], &RandomOrder},
    {kOrderNames[1], &AscendingOrder},
    {kOrderNames[2], &DescendingOrder},
};

}  // namespace

void SortingLesson() {
  DeclareOwnExampleEnd();  // the example ends with a sort finished
  MenuInit(LessonMenu, 1, 1, 0, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentMenu);
}

constexpr LessonRecord SortingLessonRecord = {
    .number = 22,
    .group = LessonGroup::kOtherTopics,
    .menuText = "Сортир."_cpz,
    .run = &SortingLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<Sorting>(),
    .reset = &ResetSortingState,
};
