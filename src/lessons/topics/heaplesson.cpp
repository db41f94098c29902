#include "lessons/topics/heaplesson.h"

#include <algorithm>
#include <string>

#include "lesson/input.h"
#include "lesson/lessonrun.h"
#include "lesson/statements.h"
#include "lesson/msgbox.h"
#include "lesson/stackview.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "screen/keys.h"
#include "screen/textutil.h"
#include "screen/windows.h"

HeapModelState HeapModel;

void ResetHeapModelState() { HeapModel = HeapModelState{}; }

namespace {

using Block = HeapModelState::HeapBlock;

Menu* CurrentStatement = nullptr;

constexpr int kShownRows = 15;
constexpr int kFullTop = kHeapBlockCount + 1;

// The heap begins above the 16 KiB stack segment; the program's own blocks
// (the window buffers) lie at its start, and the free heap follows them.
constexpr std::uint32_t kHeapOrigin = (std::uint32_t{kStackSegment} + 0x0400) * 16;

const std::string kNoRoom = "Недостаточно  места в куче.  "_cp;
const std::string kTableFull = "Недостаточно места в пустом списке"_cp;
const std::string kNotInitialised = "Указатель  не  инициализирован."_cp;
const std::string kAlreadyFree = "Эта область уже была освобождена. "_cp;
const std::string kNoSpaceToFree = "Для освобождения нет пространства."_cp;

Block& At(int i) { return HeapModel.BlockTable[static_cast<std::size_t>(i)]; }

// A linear address (segment units of 16 bytes) as a far address with the
// offset 0..15.
FarAddress FromLinear(std::uint32_t linear) {
  return MakeFarAddress(static_cast<std::uint16_t>(linear >> 4),
                        static_cast<std::uint16_t>(linear & 15));
}
std::uint32_t Linear(FarAddress a) { return std::uint32_t{SegmentOf(a)} * 16 + OffsetOf(a); }
// The address n bytes into the block that starts at a.
FarAddress Advance(FarAddress a, std::int32_t n) {
  return FromLinear(Linear(a) + static_cast<std::uint32_t>(n));
}

// The picture shows the block at a about seven rows below its top.
void Focus(int a) {
  HeapModel.ViewTop = std::max(std::min(a + 7, HeapModel.HeapTopIndex), kShownRows);
}

// The pointers are indices, so they follow their blocks when the table
// shifts: a split of entry i into i and i + 1 moves every pointer above i up
// by one; a merge of entry i into the block below it moves every pointer at
// or above i down by one (a pointer at i then designates the merged block,
// which holds the address it pointed at).
void ShiftPointersUp(int i) {
  for (std::uint16_t* p : {&HeapModel.P1, &HeapModel.P2})
    if (*p > i) ++*p;
}
void ShiftPointersDown(int i) {
  for (std::uint16_t* p : {&HeapModel.P1, &HeapModel.P2})
    if (*p >= i) --*p;
}

// Entry i splits in two: the entries i..top - 1 move up by one index; the
// caller sets entries i and i + 1.
void InsertEntry(int i) {
  for (int j = HeapModel.HeapTopIndex - 1; j >= i; --j) At(j + 1) = At(j);
  ++HeapModel.HeapTopIndex;
  ShiftPointersUp(i);
}

// Entry i has been added to entry i - 1: the entries above it move down.
void RemoveEntry(int i) {
  for (int j = i; j < HeapModel.HeapTopIndex - 1; ++j) At(j) = At(j + 1);
  --HeapModel.HeapTopIndex;
  At(HeapModel.HeapTopIndex) = Block{};
  ShiftPointersDown(i);
}

bool PointerIsLive(std::uint16_t p) {
  if (p != 0 && p < HeapModel.HeapTopIndex) return true;
  ShowError(kNotInitialised);
  return false;
}

// New (n = 2) and GetMem (n = X): the first free block large enough.
bool Allocate(std::uint16_t& p, std::int32_t n) {
  int i = 1;
  while (i < HeapModel.HeapTopIndex && !(At(i).free && At(i).size >= n)) ++i;
  if (i == HeapModel.HeapTopIndex) {
    ShowError(kNoRoom);
    return false;
  }
  const bool split = At(i).size != n;
  if (split && HeapModel.HeapTopIndex == kFullTop) {
    ShowError(kTableFull);
    return false;
  }
  p = static_cast<std::uint16_t>(i);
  if (split) {
    const Block whole = At(i);
    InsertEntry(i);
    At(i + 1) = Block{whole.size - n, 1, Advance(whole.address, n)};
    At(i).size = n;
  }
  At(i).free = 0;
  Focus(i);
  HeapModel.ShownMemAvail -= n;
  return true;
}

// The whole block at p becomes free and merges with free neighbours; p
// becomes nil when its block merged into the one below.
void FreeWhole(std::uint16_t& p) {
  const int i = p;
  HeapModel.ShownMemAvail += At(i).size;
  if (i < HeapModel.HeapTopIndex - 1 && At(i + 1).free) {
    At(i).size += At(i + 1).size;
    RemoveEntry(i + 1);
  }
  if (i > 1 && At(i - 1).free) {
    At(i - 1).size += At(i).size;
    RemoveEntry(i);
    p = 0;
  } else {
    At(i).free = 1;
  }
}

// The first n bytes of the block at p become free (n below its size).
bool FreeHead(std::uint16_t& p, std::int32_t n) {
  const int i = p;
  if (i > 1 && At(i - 1).free) {
    At(i - 1).size += n;
    At(i).size -= n;
    At(i).address = Advance(At(i).address, n);
    // No entry comes or goes: only the pointer operated on changes.
    p = 0;
  } else {
    if (HeapModel.HeapTopIndex == kFullTop) {
      ShowError(kTableFull);
      return false;
    }
    const Block whole = At(i);
    InsertEntry(i);
    At(i) = Block{n, 1, whole.address};
    At(i + 1) = Block{whole.size - n, 0, Advance(whole.address, n)};
  }
  HeapModel.ShownMemAvail += n;
  return true;
}

// Dispose (n = 2) and FreeMem (n = X).
bool Free(std::uint16_t& p, std::int32_t n) {
  if (!PointerIsLive(p)) return false;
  const Block& b = At(p);
  if (b.free) {
    ShowError(kAlreadyFree);
    return false;
  }
  if (n > b.size) {
    ShowError(kNoSpaceToFree);
    return false;
  }
  if (n == b.size)
    FreeWhole(p);
  else if (!FreeHead(p, n))
    return false;
  Focus(p);
  return true;
}

// Mark: the last block, normally the free one at the top of the heap.
bool Mark(std::uint16_t& p) {
  p = static_cast<std::uint16_t>(HeapModel.HeapTopIndex - 1);
  Focus(p);
  return true;
}

// Release: every taken block from p's index upwards is freed whole.
bool Release(std::uint16_t& p) {
  if (!PointerIsLive(p)) return false;
  const int start = p;
  bool firstFreed = true;
  bool becomesNil = false;
  int i = start;
  while (i < HeapModel.HeapTopIndex) {
    if (!At(i).free) {
      std::uint16_t copy = static_cast<std::uint16_t>(i);
      FreeWhole(copy);
      // Only p's own block merging into the one below takes p's block
      // away; a block above merging into p's free block leaves it there.
      if (firstFreed && i == start && copy == 0) becomesNil = true;
      firstFreed = false;
    }
    if (i < HeapModel.HeapTopIndex && At(i).free) ++i;
  }
  Focus(start);
  if (becomesNil) p = 0;
  return true;
}

// Moving a pointer past the last or the first block is refused silently.
bool Up(std::uint16_t& p) {
  if (!PointerIsLive(p)) return false;
  if (p >= HeapModel.HeapTopIndex - 1) return false;
  ++p;
  Focus(p);
  return true;
}

bool Down(std::uint16_t& p) {
  if (!PointerIsLive(p)) return false;
  if (p <= 1) return false;
  --p;
  Focus(p);
  return true;
}

std::int32_t LargestFreeBlock() {
  std::int32_t largest = 0;
  for (int i = 1; i < HeapModel.HeapTopIndex; ++i)
    if (At(i).free) largest = std::max(largest, At(i).size);
  return largest;
}

bool PointerShown(std::uint16_t p) {
  return p >= 1 && HeapModel.ViewTop - kShownRows < p && p <= HeapModel.ViewTop;
}

// The heap in the left window: index ViewTop on row 2 down to ViewTop - 14
// on row 16, the pointers as arrows left of their blocks, the free memory
// below.
void DrawHeap() {
  const HeapModelState& m = HeapModel;
  WindowDesc& left = Window(kLeftWindow);
  OpenWindow(left);
  ClearWindow();
  const ColorSet& c = left.colours;
  WriteWinAt("Куча:"_cp, 2, 1, c[kInverse]);

  const std::string arrow(1, '\x1A');
  auto rowOf = [&](std::uint16_t p) { return m.ViewTop - p + 2; };
  if (m.P1 == m.P2 && PointerShown(m.P1)) {
    WriteWinAt("P1P2 " + arrow, 1, rowOf(m.P1), c[kLow]);
  } else {
    if (PointerShown(m.P1)) WriteWinAt("P1   " + arrow, 1, rowOf(m.P1), c[kLow]);
    if (PointerShown(m.P2)) WriteWinAt("P2   " + arrow, 1, rowOf(m.P2), c[kLow]);
  }

  for (int i = 0; i < kShownRows; ++i) {
    const int e = m.ViewTop - i;
    const int row = i + 2;
    if (e == m.HeapTopIndex) {
      WriteWinAt("Верх  кучи "_cp, 8, row, c[kLow]);
    } else if (e < m.HeapTopIndex) {
      const Block& b = m.BlockTable[static_cast<std::size_t>(e)];
      WriteWinAt(FormatSegOfs(b.address), 8, row, c[kNormal]);
      WriteWinAt(LongToStr(b.size, 6), 20, row, c[kHigh]);
      WriteWinAt(b.free ? "Своб"_cp : "Зан."_cp, 27, row, c[kHigh]);
    }
  }

  WriteWinAt("Дост.Пам:"_cp, 2, 17, c[kLow]);
  WriteWinAt(LongToStr(m.ShownMemAvail, 6), 12, 17, c[kHigh]);
  WriteWinAt("Макс.Пам:"_cp, 2, 18, c[kLow]);
  WriteWinAt(LongToStr(m.ShownMaxAvail, 6), 12, 18, c[kHigh]);
}

void ReadX() {
  HeapModel.X = ReadWord(17, 1, 65521);
  if (!Keys.HotKeyHit) ShowVar(1);
}

// A statement on P1 or P2 that was carried out shows the heap anew.
void ShowHeapIf(bool done) {
  if (!done) return;
  HeapModel.ShownMaxAvail = LargestFreeBlock();
  DrawHeap();
}

void Init() {
  DeclareVar(1, kVarWord, "X", &HeapModel.X);
  FillGarbage(&HeapModel.X, sizeof HeapModel.X);
  LayoutLessonScreen(true);
  if (Keys.HotKeyHit) return;

  HeapModelState& m = HeapModel;
  m.BlockTable = {};
  m.P1 = 0;
  m.P2 = 0;
  // One free block: all the memory the program may still take.
  const auto avail = static_cast<std::int32_t>(std::min<std::size_t>(MaxAvail(), 0x7FFFFFFF));
  m.ShownMemAvail = avail;
  m.ShownMaxAvail = avail;
  At(1) = Block{avail, 1, FromLinear(kHeapOrigin + static_cast<std::uint32_t>(Heap.used))};
  m.ViewTop = kShownRows;
  m.HeapTopIndex = 2;
  DrawHeap();
}

// The lesson's variables, as the statements name them.
HeapModelState& v = HeapModel;

constexpr LessonStatement kStatements[] = {
    {"New(P1);"_cpz, [] { ShowHeapIf(Allocate(v.P1, 2)); }},
    {"New(P2);"_cpz, [] { ShowHeapIf(Allocate(v.P2, 2)); }},
    {"Dispose(P1);"_cpz, [] { ShowHeapIf(Free(v.P1, 2)); }},
    {"Dispose(P2);"_cpz, [] { ShowHeapIf(Free(v.P2, 2)); }},
    {"Readln(X);"_cpz, &ReadX},
    {"GetMem(P1, X);"_cpz, [] { ShowHeapIf(Allocate(v.P1, v.X)); }},
    {"GetMem(P2, X);"_cpz, [] { ShowHeapIf(Allocate(v.P2, v.X)); }},
    {"FreeMem(P1, X);"_cpz, [] { ShowHeapIf(Free(v.P1, v.X)); }},
    {"FreeMem(P2, X);"_cpz, [] { ShowHeapIf(Free(v.P2, v.X)); }},
    {"Mark(P1);"_cpz, [] { ShowHeapIf(Mark(v.P1)); }},
    {"Mark(P2);"_cpz, [] { ShowHeapIf(Mark(v.P2)); }},
    {"Release(P1);"_cpz, [] { ShowHeapIf(Release(v.P1)); }},
    {"Release(P2);"_cpz, [] { ShowHeapIf(Release(v.P2)); }},
    {"P1 - вверх"_cpz, [] { ShowHeapIf(Up(v.P1)); }},
    {"P2 - вверх"_cpz, [] { ShowHeapIf(Up(v.P2)); }},
    {" P1 -- вниз "_cpz, [] { ShowHeapIf(Down(v.P1)); }},
    {" P2 -- вниз "_cpz, [] { ShowHeapIf(Down(v.P2)); }},
};

}  // namespace

void HeapLesson() {
  MenuInit(LessonMenu, 1, 1, 15, true, "", &Init, nullptr);
  AddStatements(kStatements);
  MenuRun(LessonMenu, CurrentStatement);
}

constexpr LessonRecord HeapLessonRecord = {
    .number = 26,
    .group = LessonGroup::kOtherTopics,
    .menuText = "Распредел. кучи"_cpz,
    .run = &HeapLesson,
    .facts = {.keyBar = KeyBarKind::kStandard, .hasSteps = true},
    .state = PlainStateOf<HeapModel>(),
    .reset = &ResetHeapModelState,
};
