// The heap allocation lesson from end to end: the picture of the blocks in
// the left window, New, Dispose, GetMem, FreeMem, Mark and Release splitting
// and merging them, the pointers following their blocks, the messages of
// the refused statements, the full table of 100 blocks, and the restart.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "lesson/stackview.h"
#include "lessons/topics/heaplesson.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using probe::AttrAt;
using probe::RowBytes;
using probe::RowText;

// The statements by their menu item.
enum Item {
  kNewP1 = 1, kNewP2, kDisposeP1, kDisposeP2, kReadX, kGetMemP1, kGetMemP2,
  kFreeMemP1, kFreeMemP2, kMarkP1, kMarkP2, kReleaseP1, kReleaseP2,
  kUpP1, kUpP2, kDownP1, kDownP2,
};

const HeapModelState::HeapBlock& Entry(int i) {
  return HeapModel.BlockTable[static_cast<std::size_t>(i)];
}

std::uint32_t Linear(FarAddress a) { return std::uint32_t{SegmentOf(a)} * 16 + OffsetOf(a); }

// What must hold after every statement: the live blocks cover the memory
// of the start without gaps, the free memory shown is the sum of the free
// blocks and the largest one is the largest free block.
void ExpectModelSound(std::int32_t start) {
  const HeapModelState& m = HeapModel;
  std::int32_t total = 0, free = 0, largest = 0;
  for (int i = 1; i < m.HeapTopIndex; ++i) {
    total += Entry(i).size;
    if (Entry(i).free) {
      free += Entry(i).size;
      largest = std::max(largest, Entry(i).size);
    }
    if (i > 1) {
      EXPECT_EQ(Linear(Entry(i).address), Linear(Entry(i - 1).address) + Entry(i - 1).size)
          << "block " << i;
    }
    EXPECT_LT(OffsetOf(Entry(i).address), 16) << "block " << i;
  }
  EXPECT_EQ(total, start);
  EXPECT_EQ(m.ShownMemAvail, free);
  EXPECT_EQ(m.ShownMaxAvail, largest);
  EXPECT_LE(m.P1, m.HeapTopIndex - 1);
  EXPECT_LE(m.P2, m.HeapTopIndex - 1);
  EXPECT_GE(m.ViewTop, 15);
  EXPECT_LE(m.ViewTop, std::max(15, m.HeapTopIndex));
}

// The left window's interior starts at screen column 2, row 2: window row r
// is screen row r + 1, window column c screen column c + 1.
void ExpectPictureShowsModel() {
  const HeapModelState& m = HeapModel;
  const ColorSet& c = Window(kLeftWindow).colours;
  EXPECT_EQ(RowText(2, 2, 8), " Куча: ");
  EXPECT_EQ(AttrAt(3, 2), c[kInverse]);
  for (int i = 0; i < 15; ++i) {
    const int e = m.ViewTop - i;
    const int row = i + 3;
    std::string arrow = "      ";
    const bool p1 = m.P1 == e, p2 = m.P2 == e;
    if (p1 && p2) arrow = "P1P2 →";
    else if (p1) arrow = "P1   →";
    else if (p2) arrow = "P2   →";
    std::string block;
    if (e == m.HeapTopIndex) {
      block = "Верх  кучи             ";
    } else if (e < m.HeapTopIndex) {
      block = cp866::ToUtf8(FormatSegOfs(Entry(e).address) + " " +
                            LongToStr(Entry(e).size, 6) + " ") +
              (Entry(e).free ? "Своб" : "Зан.");
    } else {
      block = std::string(23, ' ');
    }
    EXPECT_EQ(RowText(row, 2, 31), arrow + " " + block) << "index " << e;
    if (e < m.HeapTopIndex) {
      EXPECT_EQ(AttrAt(9, row), c[kNormal]);
      EXPECT_EQ(AttrAt(26, row), c[kHigh]);
      EXPECT_EQ(AttrAt(28, row), c[kHigh]);
    }
    if (p1 || p2) {
      EXPECT_EQ(AttrAt(2, row), c[kLow]);
    }
  }
  EXPECT_EQ(RowText(18, 2, 18), " Дост.Пам: " + cp866::ToUtf8(LongToStr(m.ShownMemAvail, 6)));
  EXPECT_EQ(RowText(19, 2, 18), " Макс.Пам: " + cp866::ToUtf8(LongToStr(m.ShownMaxAvail, 6)));
  EXPECT_EQ(AttrAt(3, 18), c[kLow]);
  EXPECT_EQ(AttrAt(18, 19), c[kHigh]);
}

class HeapLessonScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  // From the start window through "Другие заглавия" to the lesson, past
  // its start prompt; start is then the memory of the one free block.
  void ToLesson() {
    OpenLesson(26);  // Распредел. кучи
    Type(' ');
    Check([this] { start = HeapModel.BlockTable[1].size; });
  }
  // A heap of the given size instead of the program's free memory, so that
  // a scenario can fill it.
  void SmallHeap(std::int32_t size) {
    Check([this, size] {
      HeapModel.BlockTable[1].size = size;
      HeapModel.ShownMemAvail = size;
      HeapModel.ShownMaxAvail = size;
      start = size;
    });
  }
  void ReadX(int value) {
    Choose(kReadX);
    Type(std::to_string(value));
    Enter();
  }
  std::int32_t start = 0;
};

TEST_F(HeapLessonScenario, StartsWithOneFreeBlockOfTheFreeMemory) {
  ToLesson();
  Check([this] {
    EXPECT_EQ(Shell.LessonNumber, 26);
    EXPECT_EQ(Window(kHelpWindow).title, " Распредел. кучи Спр. "_cp);
    // Items of width 15 with the I/O window: the menu in columns 32..50,
    // 15 of the 17 items shown.
    EXPECT_EQ(LessonMenu.window.x1, 32);
    EXPECT_EQ(LessonMenu.window.x2, 50);
    EXPECT_EQ(LessonMenu.count, 17);
    EXPECT_EQ(LessonMenu.bottom, 15);
    EXPECT_EQ(RowText(23, 2, 20), " X      │ Word     ");

    const HeapModelState& m = HeapModel;
    EXPECT_EQ(m.HeapTopIndex, 2);
    EXPECT_EQ(m.P1, 0);
    EXPECT_EQ(m.P2, 0);
    EXPECT_EQ(m.ViewTop, 15);
    EXPECT_EQ(Entry(1).free, 1);
    EXPECT_GT(start, 100000);
    EXPECT_EQ(m.ShownMemAvail, start);
    ExpectModelSound(start);
    // The single free block on window row 16, the heap top above it.
    EXPECT_EQ(RowText(16, 9, 19), "Верх  кучи ");
    EXPECT_EQ(RowText(17, 28, 31), "Своб");
    EXPECT_EQ(RowText(15, 2, 31), std::string(30, ' '));
    ExpectPictureShowsModel();
  });
  Run();
}

struct Step {
  int item;
  int x = 0;  // the value typed for Readln(X)
};

// An expected block; kRest is whatever the other blocks leave of the heap.
constexpr std::int32_t kRest = -1;
struct Shape {
  std::int32_t size;
  bool free;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Shape> blocks;
  std::uint16_t p1, p2;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class HeapLessonSequences : public HeapLessonScenario,
                            public testing::WithParamInterface<SequenceCase> {};

TEST_P(HeapLessonSequences, LeaveTheHeapInItsShape) {
  const SequenceCase& k = GetParam();
  ToLesson();
  for (const Step& s : k.steps) {
    if (s.item == kReadX) {
      ReadX(s.x);
    } else {
      Choose(s.item);
      Check([this] { ExpectModelSound(start); });
    }
  }
  Check([this, k] {
    const HeapModelState& m = HeapModel;
    ASSERT_EQ(m.HeapTopIndex, static_cast<int>(k.blocks.size()) + 1) << probe::ScreenText();
    std::int32_t others = 0;
    for (const Shape& b : k.blocks)
      if (b.size != kRest) others += b.size;
    for (std::size_t i = 0; i < k.blocks.size(); ++i) {
      const Shape& b = k.blocks[i];
      const int e = static_cast<int>(i) + 1;
      EXPECT_EQ(Entry(e).size, b.size == kRest ? start - others : b.size) << "block " << e;
      EXPECT_EQ(Entry(e).free, b.free ? 1 : 0) << "block " << e;
    }
    EXPECT_EQ(m.P1, k.p1);
    EXPECT_EQ(m.P2, k.p2);
    ExpectModelSound(start);
    ExpectPictureShowsModel();
    EXPECT_FALSE(OnScreen("Указатель")) << probe::ScreenText();
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeapLessonSequences,
    testing::Values(
        SequenceCase{"NewTwiceLeaksTheFirstBlock",
                     {{kNewP1}, {kNewP1}},
                     {{2, false}, {2, false}, {kRest, true}}, 2, 0},
        SequenceCase{"DisposingBothMergesBackIntoOneBlock",
                     {{kNewP1}, {kNewP2}, {kDisposeP1}, {kDisposeP2}},
                     {{kRest, true}}, 1, 0},
        SequenceCase{"DisposeMergesWithTheFreeTop",
                     {{kNewP1}, {kNewP2}, {kDisposeP2}},
                     {{2, false}, {kRest, true}}, 1, 2},
        SequenceCase{"GetMemTakesTheFirstFreeBlockThatFits",
                     {{kReadX, 100}, {kGetMemP1}, {kNewP2}, {kFreeMemP1},
                      {kReadX, 40}, {kGetMemP1}},
                     {{40, false}, {60, true}, {2, false}, {kRest, true}}, 1, 3},
        SequenceCase{"GetMemOfTheExactSizeTakesTheHoleWhole",
                     {{kReadX, 100}, {kGetMemP1}, {kNewP2}, {kFreeMemP1}, {kGetMemP1}},
                     {{100, false}, {2, false}, {kRest, true}}, 1, 2},
        SequenceCase{"FreeMemOfTheHeadSplitsTheBlock",
                     {{kReadX, 100}, {kGetMemP1}, {kReadX, 40}, {kFreeMemP1}},
                     {{40, true}, {60, false}, {kRest, true}}, 1, 0},
        SequenceCase{"FreeMemOfTheHeadJoinsTheFreeBlockBelow",
                     {{kNewP2}, {kReadX, 100}, {kGetMemP1}, {kDisposeP2},
                      {kReadX, 40}, {kFreeMemP1}},
                     {{42, true}, {60, false}, {kRest, true}}, 0, 1},
        SequenceCase{"FreeMemOfTheWholeBlockIsADispose",
                     {{kNewP2}, {kReadX, 100}, {kGetMemP1}, {kFreeMemP1}},
                     {{2, false}, {kRest, true}}, 2, 1},
        // The other pointer follows its block when the table shifts under it.
        SequenceCase{"OtherPointerFollowsASplitBelowIt",
                     {{kNewP1}, {kNewP2}, {kReadX, 1}, {kFreeMemP1}},
                     {{1, true}, {1, false}, {2, false}, {kRest, true}}, 1, 3},
        SequenceCase{"OtherPointerFollowsAMergeBelowIt",
                     {{kNewP1}, {kNewP1}, {kNewP2}, {kDownP1}, {kDisposeP1}, {kUpP1},
                      {kDisposeP1}},
                     {{4, true}, {2, false}, {kRest, true}}, 0, 2},
        SequenceCase{"MarkAndReleaseRestoreTheHeap",
                     {{kNewP1}, {kMarkP1}, {kNewP2}, {kNewP2}, {kReleaseP1}},
                     {{2, false}, {kRest, true}}, 2, 2},
        SequenceCase{"ReleaseOfABlockAboveAFreeOneMakesThePointerNil",
                     {{kNewP2}, {kNewP1}, {kDisposeP2}, {kReleaseP1}},
                     {{kRest, true}}, 0, 1},
        SequenceCase{"ReleaseFromAFreeBlockKeepsThePointer",
                     {{kNewP2}, {kNewP1}, {kNewP2}, {kDisposeP1}, {kReleaseP1}},
                     {{2, false}, {kRest, true}}, 2, 2},
        SequenceCase{"ReleaseFreesEveryTakenBlockAbove",
                     {{kNewP1}, {kNewP1}, {kNewP2}, {kNewP2}, {kDownP1}, {kReleaseP1}},
                     {{kRest, true}}, 1, 1},
        SequenceCase{"PointersMoveBetweenTheBlocks",
                     {{kNewP1}, {kNewP1}, {kNewP1}, {kDownP1}, {kDownP1}, {kDownP1},
                      {kMarkP2}, {kDownP2}, {kUpP2}, {kUpP2}},
                     {{2, false}, {2, false}, {2, false}, {kRest, true}}, 1, 4}),
    [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

struct RefusalCase {
  const char* name;
  std::vector<Step> setup;
  int item;
  const char* message;  // as the error box shows it
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class HeapLessonRefusals : public HeapLessonScenario,
                           public testing::WithParamInterface<RefusalCase> {
 protected:
  HeapModelState before;
  std::string picture;
};

std::string LeftWindowText() {
  std::string s;
  for (int r = 2; r <= 19; ++r) s += RowText(r, 2, 31) + "\n";
  return s;
}

// Every refused statement shows its message and changes neither the model
// nor the picture.
TEST_P(HeapLessonRefusals, ShowTheMessageAndChangeNothing) {
  const RefusalCase& k = GetParam();
  ToLesson();
  SmallHeap(1000);
  for (const Step& s : k.setup) {
    if (s.item == kReadX) ReadX(s.x);
    else Choose(s.item);
  }
  Check([this] {
    before = HeapModel;
    picture = LeftWindowText();
  });
  Choose(k.item);
  Check([k] { EXPECT_TRUE(OnScreen(k.message)) << probe::ScreenText(); });
  Esc();
  Check([this, k] {
    EXPECT_FALSE(OnScreen(k.message));
    const HeapModelState& m = HeapModel;
    EXPECT_EQ(m.HeapTopIndex, before.HeapTopIndex);
    for (int i = 1; i <= kHeapBlockCount; ++i) {
      EXPECT_EQ(Entry(i).size, before.BlockTable[i].size) << "block " << i;
      EXPECT_EQ(Entry(i).free, before.BlockTable[i].free) << "block " << i;
      EXPECT_EQ(Entry(i).address, before.BlockTable[i].address) << "block " << i;
    }
    EXPECT_EQ(m.P1, before.P1);
    EXPECT_EQ(m.P2, before.P2);
    EXPECT_EQ(m.ViewTop, before.ViewTop);
    EXPECT_EQ(m.ShownMemAvail, before.ShownMemAvail);
    EXPECT_EQ(m.ShownMaxAvail, before.ShownMaxAvail);
    EXPECT_EQ(LeftWindowText(), picture);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    Table, HeapLessonRefusals,
    testing::Values(
        RefusalCase{"DisposeOfNil", {}, kDisposeP1, "Указатель  не  инициализирован."},
        RefusalCase{"FreeMemOfNil", {{kReadX, 5}}, kFreeMemP2,
                    "Указатель  не  инициализирован."},
        RefusalCase{"ReleaseOfNil", {{kNewP1}}, kReleaseP2, "Указатель  не  инициализирован."},
        RefusalCase{"UpOfNil", {{kNewP2}}, kUpP1, "Указатель  не  инициализирован."},
        RefusalCase{"DownOfNil", {}, kDownP2, "Указатель  не  инициализирован."},
        RefusalCase{"DisposeTwice", {{kNewP1}, {kNewP2}, {kDisposeP1}}, kDisposeP1,
                    "Эта область уже была освобождена."},
        RefusalCase{"FreeMemOfTheFreeTop", {{kMarkP2}, {kReadX, 3}}, kFreeMemP2,
                    "Эта область уже была освобождена."},
        RefusalCase{"FreeMemLargerThanTheBlock", {{kNewP1}, {kReadX, 3}}, kFreeMemP1,
                    "Для освобождения нет пространства."},
        // 998 bytes are free, but in two holes of 400 and 598.
        RefusalCase{"GetMemLargerThanTheLargestHole",
                    {{kReadX, 400}, {kGetMemP1}, {kNewP2}, {kFreeMemP1}, {kReadX, 700}},
                    kGetMemP2, "Недостаточно  места в куче."},
        RefusalCase{"GetMemLargerThanTheHeap", {{kReadX, 1001}}, kGetMemP1,
                    "Недостаточно  места в куче."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Moving a pointer past the ends of the heap changes and redraws nothing.
TEST_F(HeapLessonScenario, PointerStopsSilentlyAtTheEnds) {
  ToLesson();
  Choose(kNewP1);
  Choose(kUpP1);  // P1 at the top block
  Check([] { EXPECT_EQ(HeapModel.P1, 2); });
  Choose(kUpP1);
  Check([] {
    EXPECT_EQ(HeapModel.P1, 2);
    EXPECT_FALSE(OnScreen("Указатель"));
    ExpectPictureShowsModel();
  });
  Choose(kDownP1);
  Choose(kDownP1);
  Check([] {
    EXPECT_EQ(HeapModel.P1, 1);
    ExpectPictureShowsModel();
  });
  Run();
}

// 99 New statements fill the table of 100 blocks; the picture then shows
// the heap top and the 14 blocks below it.
TEST_F(HeapLessonScenario, HundredBlocksFillTheTable) {
  ToLesson();
  SmallHeap(1000);
  for (int i = 0; i < 99; ++i) Choose(kNewP1);
  Check([this] {
    const HeapModelState& m = HeapModel;
    EXPECT_EQ(m.HeapTopIndex, 101);
    EXPECT_EQ(m.P1, 99);
    EXPECT_EQ(m.ViewTop, 101);
    EXPECT_EQ(Entry(100).size, 1000 - 198);
    ExpectModelSound(start);
    ExpectPictureShowsModel();
  });
  // A split needs a 101st block.
  Choose(kNewP2);
  Check([] { EXPECT_TRUE(OnScreen("Недостаточно места в пустом списке")); });
  Esc();
  Choose(kUpP1);
  Check([] { EXPECT_EQ(HeapModel.P1, 100); });
  ReadX(1);
  Choose(kFreeMemP2);  // P2 is still nil
  Check([] { EXPECT_TRUE(OnScreen("Указатель  не  инициализирован.")); });
  Esc();
  // Freeing the head of a block with a taken block below needs a split too;
  // the block at P1 is free, so mark it taken first with an exact GetMem.
  ReadX(802);
  Choose(kGetMemP2);
  Check([this] {
    EXPECT_EQ(HeapModel.P2, 100);
    EXPECT_EQ(HeapModel.HeapTopIndex, 101);
    EXPECT_EQ(HeapModel.ShownMemAvail, 0);
    EXPECT_EQ(HeapModel.ShownMaxAvail, 0);
    ExpectModelSound(start);
    ExpectPictureShowsModel();
  });
  ReadX(1);
  Choose(kFreeMemP2);
  Check([] { EXPECT_TRUE(OnScreen("Недостаточно места в пустом списке")); });
  Esc();
  Choose(kNewP1);
  Check([] { EXPECT_TRUE(OnScreen("Недостаточно  места в куче.")); });
  Esc();
  // Releasing from the bottom frees the whole heap again.
  for (int i = 0; i < 99; ++i) Choose(kDownP1);
  Choose(kReleaseP1);
  Check([this] {
    const HeapModelState& m = HeapModel;
    EXPECT_EQ(m.HeapTopIndex, 2);
    EXPECT_EQ(m.P1, 1);
    EXPECT_EQ(m.P2, 1);
    EXPECT_EQ(m.ViewTop, 15);
    EXPECT_EQ(m.ShownMemAvail, 1000);
    ExpectModelSound(start);
    ExpectPictureShowsModel();
  });
  Run();
}

TEST_F(HeapLessonScenario, AddressesAdvanceByTheBlockSizes) {
  ToLesson();
  ReadX(100);
  Choose(kGetMemP1);
  Choose(kNewP2);
  Check([this] {
    const std::uint32_t base = Linear(Entry(1).address);
    EXPECT_EQ(Linear(Entry(2).address), base + 100);
    EXPECT_EQ(Linear(Entry(3).address), base + 102);
    EXPECT_EQ(Entry(3).size, start - 102);
    // The arrows of both pointers beside their blocks.
    EXPECT_EQ(RowText(17, 2, 7), "P1   →");
    EXPECT_EQ(RowText(16, 2, 7), "P2   →");
    EXPECT_EQ(RowText(14, 9, 19), "Верх  кучи ");
    ExpectPictureShowsModel();
  });
  Run();
}

TEST_F(HeapLessonScenario, ReadlnAcceptsOneTo65521) {
  ToLesson();
  Choose(kReadX);
  Type("65522");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   1 до 65521.")) << probe::ScreenText(); });
  Esc();
  Type("0");
  Enter();
  Check([] { EXPECT_TRUE(OnScreen("Число должно быть  от   1 до 65521.")); });
  Esc();
  Type("65521");
  Enter();
  Check([] {
    EXPECT_EQ(HeapModel.X, 65521);
    EXPECT_NE(RowText(23).find(" 65521 "), std::string::npos) << RowText(23);
  });
  Choose(kGetMemP1);
  Check([this] {
    EXPECT_EQ(Entry(1).size, 65521);
    EXPECT_EQ(HeapModel.ShownMemAvail, start - 65521);
    ExpectPictureShowsModel();
  });
  Run();
}

TEST_F(HeapLessonScenario, RestartRebuildsTheHeap) {
  ToLesson();
  Choose(kNewP1);
  Choose(kNewP2);
  Press({kScanAltR});
  Check([] { EXPECT_TRUE(OnScreen("-   рестарт   примера")) << probe::ScreenText(); });
  Type(' ');
  Check([] {
    const HeapModelState& m = HeapModel;
    EXPECT_EQ(m.HeapTopIndex, 2);
    EXPECT_EQ(m.P1, 0);
    EXPECT_EQ(m.P2, 0);
    EXPECT_EQ(Entry(1).free, 1);
    EXPECT_EQ(Entry(2).size, 0);
    EXPECT_EQ(m.ShownMemAvail, Entry(1).size);
    EXPECT_EQ(SelectedItem, 1);
    ExpectPictureShowsModel();
    // The I/O window is cleared.
    EXPECT_EQ(RowText(2, 51, 79), std::string(29, ' '));
  });
  Run();
}

}  // namespace
}  // namespace shelltest
