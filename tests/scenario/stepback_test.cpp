// Step back: Backspace where the learner chooses the next statement or line
// takes the last step back, with the whole lesson state. For every lesson a
// random walk of steps and as many Backspaces must give the screen of the
// start, cell for cell, with the program's memory and the scratch file as
// they were; doing the same steps again must give the same screens, so that
// nothing the steps changed lives outside what a step back puts back.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "lesson/stepback.h"
#include "lesson/vartable.h"
#include "lessons/basic/integers.h"
#include "lessons/basic/loops.h"
#include "lessons/basic/textfile.h"
#include "lessons/basic/typedfile.h"
#include "lessons/topics/linkedlist.h"
#include "menu/menu.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "screen/windows.h"
#include "shell/startup.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using Cells = std::array<std::uint8_t, console::kScreenBytes>;
using probe::RowText;

Cells ScreenCells() { return console::Console.cells; }

// Where two screens differ first, for the failure message.
std::string FirstDifference(const Cells& want, const Cells& got) {
  for (std::size_t i = 0; i < want.size(); ++i)
    if (want[i] != got[i]) {
      const int cell = static_cast<int>(i / 2);
      return "row " + std::to_string(cell / 80 + 1) + " column " + std::to_string(cell % 80 + 1) +
             (i % 2 ? " (attribute)" : " (character)") + ": want row \"" +
             RowText(cell / 80 + 1) + "\"";
    }
  return "none";
}

std::optional<std::string> FileBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* ScratchFile(int lesson) {
  return lesson == 17 ? kTextFileName : lesson == 18 ? kTypedFileName : nullptr;
}

// A key the driver presses: a character or an extended key's scan code.
struct Key {
  bool extended = false;
  std::uint8_t code = 0;
};
using Batch = std::vector<Key>;

// What the program waits for when the driver is asked for keys.
enum class WaitKind { kError, kInput, kStartPrompt, kStep, kMenu, kOther };

WaitKind Classify() {
  if (Windows.current == &Window(kErrorWindow)) return WaitKind::kError;
  if (RowText(25).find("Счит. значен.") != std::string::npos) return WaitKind::kInput;
  const std::string screen = probe::ScreenText();
  const auto shows = [&](const char* text) { return screen.find(text) != std::string::npos; };
  if (shows("   примера  ")) return WaitKind::kStartPrompt;
  if (shows("Выполнение выделенного оператора") || shows("Сравнение двух чисел") ||
      shows("Перестановка двух чисел"))
    return WaitKind::kStep;
  if (Windows.current == &LessonMenu.window) return WaitKind::kMenu;
  return WaitKind::kOther;
}

// Walks a lesson by the screen: random statements or Space at the steps, a
// value where a value is read, Esc for boxes and prompts; then Backspace as
// often as it stepped; then the same steps again.
class StepBackWalk : public ShellScenario, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override { ShellScenario::SetUp(); }

  void Issue(const Batch& batch) {
    for (const Key& k : batch) {
      if (k.extended)
        host.AddExtended(k.code);
      else
        host.AddChar(k.code);
    }
    host.AddCheck([this] { Drive(); });
  }

  // At a wait of the forward walk: the keys, recorded with the screen of
  // the wait when it is the wait before a step.
  void Forward(const Batch& batch, bool beforeStep) {
    walk.push_back({batch, beforeStep ? std::optional<Cells>(ScreenCells()) : std::nullopt});
    Issue(batch);
  }

  static Batch Text(const std::string& text) {
    Batch b;
    for (unsigned char c : text) b.push_back({false, c});
    b.push_back({false, 13});
    return b;
  }

  void StartBack() {
    phase = Phase::kBack;
    end = ScreenCells();
    Backspace();
  }
  void Backspace() {
    ++backs;
    Issue({{false, 8}});
  }
  void Finish() {
    phase = Phase::kDone;
    host.AddExtended(kScanAltX);
  }

  void Drive() {
    const WaitKind kind = Classify();
    if (kind != WaitKind::kInput) inputTries = 0;
    if (kind != WaitKind::kOther) otherTries = 0;
    switch (phase) {
      case Phase::kForward: return DriveForward(kind);
      case Phase::kBack: return DriveBack(kind);
      case Phase::kRedo: return DriveRedo();
      case Phase::kDone: return;
    }
  }

  void DriveForward(WaitKind kind) {
    switch (kind) {
      case WaitKind::kStartPrompt:
        // The example ran to its end before the walk was done: the walk
        // starts again on the new pass, shorter than the one just ended.
        if (steps > 0) limit = std::max(1, steps - 1);
        steps = 0;
        walk.clear();
        navigated = false;
        Issue({{false, ' '}});
        return;
      case WaitKind::kError: return Forward({{false, 27}}, false);
      case WaitKind::kOther:
        // Esc ends a prompt or a typing window; a wait that is still there
        // wants a letter.
        if (otherTries++ == 0) return Forward({{false, 27}}, false);
        return Forward({{false, static_cast<std::uint8_t>('A' + rng() % 26)}}, false);
      case WaitKind::kInput: {
        // A digit, then a letter, then other forms, until one is taken. The
        // digits go up 1, 3, 5, ..., so that a loop's bounds let it run.
        static const char* const kForms[] = {"", "B", "1.5", "AB", "0"};
        const std::string form = inputTries == 0 ? std::to_string(1 + 2 * inputs++ % 9)
                                                 : kForms[inputTries % 5];
        ++inputTries;
        return Forward(Text(form), false);
      }
      case WaitKind::kStep:
      case WaitKind::kMenu:
        break;
    }
    if (steps == limit && !navigated) return StartBack();
    // The start: the wait before the first step, where the last Backspace
    // must come back to.
    if (steps == 0 && (kind == WaitKind::kStep || navigated)) {
      walk.clear();
      start = ScreenCells();
      heapUsed = Heap.used;
      if (const char* name = ScratchFile(GetParam())) file = FileBytes(name);
    }
    if (kind == WaitKind::kStep) {
      ++steps;
      return Forward({{false, ' '}}, true);
    }
    if (navigated) {
      navigated = false;
      ++steps;
      return Forward({{false, 13}}, true);
    }
    // A random statement: Home, then Down to the j-th statement.
    int choosable = 0;
    for (int i = 1; i <= LessonMenu.count; ++i) choosable += LessonMenu.Item(i).HasTarget();
    Batch b{{true, kScanHome}};
    for (int j = static_cast<int>(rng() % std::max(choosable, 1)); j > 0; --j)
      b.push_back({true, kScanDown});
    navigated = true;
    Forward(b, false);
  }

  void DriveBack(WaitKind kind) {
    if (kind != WaitKind::kStep && kind != WaitKind::kMenu) {
      ADD_FAILURE() << "a step back did not end where a step is chosen";
      return Finish();
    }
    if (backs < steps) return Backspace();
    const Cells now = ScreenCells();
    EXPECT_TRUE(now == start) << "lesson " << GetParam() << ", first difference at "
                          << FirstDifference(start, now);
    EXPECT_EQ(Heap.used, heapUsed) << "the program's memory of the start";
    if (const char* name = ScratchFile(GetParam())) {
      EXPECT_EQ(FileBytes(name), file) << "the bytes of " << name;
    }
    EXPECT_EQ(StepsToTakeBack(), 0u);
    phase = Phase::kRedo;
    redo = 0;
    DriveRedo();
  }

  void DriveRedo() {
    const Cells now = ScreenCells();
    if (redo == walk.size()) {
      EXPECT_TRUE(now == end) << "lesson " << GetParam() << " after the same steps again, at "
                          << FirstDifference(end, now);
      return Finish();
    }
    const Recorded& r = walk[redo++];
    if (r.screen) {
      EXPECT_TRUE(now == *r.screen) << "lesson " << GetParam() << ", step wait " << redo
                                << " again, at " << FirstDifference(*r.screen, now);
    }
    Issue(r.batch);
  }

  enum class Phase { kForward, kBack, kRedo, kDone };
  struct Recorded {
    Batch batch;
    std::optional<Cells> screen;
  };
  Phase phase = Phase::kForward;
  std::mt19937 rng{static_cast<unsigned>(GetParam()) * 7919u};
  int limit = 20, steps = 0, backs = 0, inputs = 0, inputTries = 0, otherTries = 0;
  bool navigated = false;
  std::vector<Recorded> walk;
  std::size_t redo = 0;
  Cells start{}, end{};
  std::size_t heapUsed = 0;
  std::optional<std::string> file;
};

TEST_P(StepBackWalk, BackspacesAfterRandomStepsGiveTheStartAgain) {
  keyGapMs = 0;
  OpenLesson(GetParam());
  host.AddCheck([this] { Drive(); });
  Run(false);
  EXPECT_EQ(phase, Phase::kDone) << "the walk did not end";
  EXPECT_GE(steps, 3) << "too short a walk to show anything";
  EXPECT_EQ(backs, steps);
}

// Every lesson with statements or steps (20 is a jukebox without them).
INSTANTIATE_TEST_SUITE_P(EveryLesson, StepBackWalk,
                         testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                         17, 18, 19, 21, 22, 23, 24, 25, 26, 27, 28),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Lesson" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// The three walks the learner tries first, with keys two seconds apart so
// that every blink runs its whole second.
class StepBackScenario : public ShellScenario {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 2000;
  }
  void Backspace() { Type(8); }
  // Value field of a data row in the short layout.
  static std::string Value(int row) { return RowText(row, 22, 79); }
  // The integers lesson: X, Y and Z as it starts them, then Readln(X) 300,
  // Readln(Y) 300 and Z := X * Y.
  void MultiplyTwoReadValues();
  std::string startX, startY, startZ;
};

constexpr int kXRow = 21, kYRow = 22, kZRow = 23;

void StepBackScenario::MultiplyTwoReadValues() {
  OpenLesson(1);
  Type(' ');
  Check([this] {
    startX = Value(kXRow);
    startY = Value(kYRow);
    startZ = Value(kZRow);
  });
  Readln(1, "300");
  Readln(2, "300");
  Choose(6);  // Z := X * Y;
}

TEST_F(StepBackScenario, IntegersTakeBackZThenYBlinkingThenOnlyBeep) {
  MultiplyTwoReadValues();
  const std::string& x = startX;
  const std::string& y = startY;
  const std::string& z = startZ;
  Check([] { EXPECT_EQ(Value(kZRow).substr(0, 8), "   24464"); });
  Backspace();
  long pressed = keyTime;
  Check([&, pressed] {
    EXPECT_EQ(Value(kZRow), z) << "Z as it was";
    EXPECT_EQ(Value(kYRow).substr(0, 8), "     300");
    EXPECT_EQ(host.Now(), static_cast<std::uint64_t>(pressed) + 1000) << "Z's row blinked";
    EXPECT_TRUE(probe::RunHasAttr(kZRow, 22, 79, Window(kDataWindow).colours[kHigh]));
    // The highlight stands on the statement taken back.
    EXPECT_EQ(SelectedItem, 6);
  });
  Backspace();
  pressed = keyTime;
  Check([&, pressed] {
    EXPECT_EQ(Value(kYRow), y) << "Y as it was";
    EXPECT_EQ(Value(kXRow).substr(0, 8), "     300");
    EXPECT_EQ(host.Now(), static_cast<std::uint64_t>(pressed) + 1000) << "Y's row blinked";
    // The Readln is taken back whole: its echo left the I/O window, and
    // the statement stands only in the menu.
    const std::string screen = probe::ScreenText();
    EXPECT_EQ(screen.find("Readln(Y);"), screen.rfind("Readln(Y);"));
  });
  Backspace();
  Check([&] { EXPECT_EQ(Value(kXRow), x); });
  Backspace();  // nothing left to take back
  pressed = keyTime;
  int bells = 0;
  Check([&] { bells = host.Bells(); });
  Backspace();
  Check([&] {
    EXPECT_EQ(host.Bells(), bells + 1) << "only a beep";
    EXPECT_EQ(Value(kXRow), x);
  });
  // Done again, the Readln asks again.
  Readln(2, "7");
  Check([] { EXPECT_EQ(Value(kYRow).substr(0, 8), "       7"); });
  Run();
}

// The blink of a step taken back keeps the keys typed meanwhile: Backspace
// pressed quickly again and again goes back a step each time.
TEST_F(StepBackScenario, QuickBackspacesEachTakeAStepBack) {
  MultiplyTwoReadValues();
  const std::string& x = startX;
  const std::string& y = startY;
  const std::string& z = startZ;
  Backspace();    // after Z's own blink, which throws keys away
  keyGapMs = 50;  // the next ones well inside the blink of the step taken back
  Backspace();
  Backspace();
  keyGapMs = 2000;
  Check([&] {
    EXPECT_EQ(StepsToTakeBack(), 0u);
    EXPECT_EQ(Value(kXRow), x);
    EXPECT_EQ(Value(kYRow), y);
    EXPECT_EQ(Value(kZRow), z);
  });
  Run();
}

TEST_F(StepBackScenario, ForLoopStepsBackLineByLineWithIAndTheOutput) {
  constexpr int kIRow = 21;
  OpenLesson(7);
  Type(' ');
  Type(' ');
  Type("1");
  Enter();
  Type(' ');
  Type("3");
  Enter();
  // Each wait of the loop: I's value and the I/O window's rows.
  std::vector<std::vector<std::string>> seen;
  const auto record = [&] {
    std::vector<std::string> rows{Value(kIRow)};
    for (int row = 2; row <= 17; ++row) rows.push_back(RowText(row, 55, 79));
    seen.push_back(rows);
  };
  for (int step = 0; step < 5; ++step) {
    Check(record);
    Type(' ');
  }
  Check(record);
  Check([&] {
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[5][0].substr(0, 8), "       3") << "I at the third pass";
    EXPECT_NE(seen[5], seen[0]);
  });
  for (int back = 4; back >= 0; --back) {
    Backspace();
    Check([&, back] {
      std::vector<std::string> rows{Value(kIRow)};
      for (int row = 2; row <= 17; ++row) rows.push_back(RowText(row, 55, 79));
      EXPECT_EQ(rows, seen[static_cast<std::size_t>(back)]) << "back to wait " << back;
    });
  }
  Run();
}

TEST_F(StepBackScenario, BackspaceInValueInputDeletesAndTakesNothingBack) {
  OpenLesson(1);
  Type(' ');
  std::string x;
  Check([&] { x = Value(kXRow); });
  Choose(1);  // Readln(X);
  Type("305");
  Backspace();
  Backspace();
  Type("0");
  Enter();
  Check([] {
    EXPECT_EQ(Value(kXRow).substr(0, 8), "      30");
    EXPECT_EQ(StepsToTakeBack(), 1u);
  });
  Backspace();  // in the menu: the Readln taken back
  Check([&] {
    EXPECT_EQ(Value(kXRow), x);
    EXPECT_EQ(StepsToTakeBack(), 0u);
  });
  Run();
}

// The history keeps the last 128 steps: after 130 Inc(X) the 128 newest
// go back, down to X after the second Inc, and the 129th Backspace only
// beeps.
TEST_F(StepBackScenario, TheLast128StepsGoBackAndAltRForgetsThem) {
  OpenLesson(1);
  Type(' ');
  std::string afterTwo;
  Choose(13);  // Inc(X);
  Enter();
  Check([&] { afterTwo = Value(kXRow); });
  for (int i = 2; i < 130; ++i) Enter();
  Check([] { EXPECT_EQ(StepsToTakeBack(), 128u); });
  for (int i = 0; i < 128; ++i) Backspace();
  int bells = 0;
  Check([&] {
    EXPECT_EQ(Value(kXRow), afterTwo) << "X after the second Inc";
    EXPECT_EQ(StepsToTakeBack(), 0u);
    bells = host.Bells();
  });
  Backspace();  // the 129th: the two oldest steps are not kept
  Check([&] {
    EXPECT_EQ(host.Bells(), bells + 1) << "only a beep";
    EXPECT_EQ(Value(kXRow), afterTwo);
    bells = host.Bells();
  });
  Enter();
  Press({kScanAltR});
  Type(' ');  // the restart prompt
  Backspace();
  Check([&] {
    EXPECT_EQ(StepsToTakeBack(), 0u);
    EXPECT_EQ(host.Bells(), bells + 1) << "after Alt-R Backspace only beeps";
  });
  Run();
}

// The sounds lesson has no steps: Backspace only beeps. Its effects test for
// a key many times a second for as long as they play; with no pass of it
// ever run again, none of that may pile up in a key journal.
TEST_F(StepBackScenario, SoundsLessonHasNoStepsBackspaceOnlyBeeps) {
  OpenLesson(20);
  Type(' ');
  Cells shown{};
  int bells = 0;
  const auto noJournal = [] {
    console::KeyJournal* const installed = console::SetKeyJournal(nullptr);
    console::SetKeyJournal(installed);
    EXPECT_EQ(installed, nullptr) << "a key journal is kept in the sounds lesson";
  };
  Check([&] {
    shown = ScreenCells();
    bells = host.Bells();
    noJournal();
  });
  Backspace();
  Check([&] {
    EXPECT_EQ(host.Bells(), bells + 1);
    EXPECT_TRUE(ScreenCells() == shown) << FirstDifference(shown, ScreenCells());
  });
  Run();
}

// A FIFO planted as TEMP.TXT is no file of the lesson: copying the lesson's
// state before a step neither blocks on it nor writes into it, and a step
// back leaves it where it is.
TEST_F(StepBackScenario, PlantedFifoAsScratchFileIsLeftAlone) {
  ASSERT_EQ(::mkfifo(kTextFileName, 0600), 0);
  OpenLesson(17);
  Type(' ');
  Choose(1);  // Assign(F, 'TEMP.TXT');
  Choose(2);  // Rewrite(F); refused with the I/O result 5
  Esc();
  Backspace();
  Backspace();
  Check([] {
    struct stat info {};
    ASSERT_EQ(::lstat(kTextFileName, &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(StepsToTakeBack(), 0u);
  });
  Run();
}

// A scratch file far larger than the lesson's statements could make (the
// learner's own file under that name) is not copied before each step: the
// steps before it cannot be taken back, and Backspace only beeps, until the
// file is small again.
TEST_F(StepBackScenario, ScratchFileTooLargeToCopyKeepsNoStepsBeforeIt) {
  {
    std::ofstream big(kTextFileName, std::ios::binary);
    big << std::string(300 * 1024, 'x');
  }
  OpenLesson(17);
  Type(' ');
  Choose(1);  // Assign(F, 'TEMP.TXT');
  Choose(2);  // Rewrite(F): the file is empty from here on
  Esc();
  int bells = 0;
  Check([&] {
    EXPECT_EQ(StepsToTakeBack(), 0u);
    bells = host.Bells();
  });
  Backspace();
  Check([&] {
    EXPECT_EQ(host.Bells(), bells + 1) << "only a beep";
    EXPECT_EQ(FileBytes(kTextFileName), std::optional<std::string>(""));
  });
  Choose(1);  // Assign again: the file before it is small and is kept
  Check([] { EXPECT_EQ(StepsToTakeBack(), 1u); });
  Run();
}

// Help and the questions are no steps: opened between two lines they are
// not opened again when the pass runs again up to a step.
TEST_F(StepBackScenario, HelpAndQuestionsBetweenLinesAreNoSteps) {
  constexpr int kIRow = 21;
  OpenLesson(7);
  Type(' ');
  Type(' ');
  Type("1");
  Enter();
  Type(' ');
  Type("3");
  Enter();
  Type(' ');  // for: I := 1
  Cells atWriteln{};
  Check([&] { atWriteln = ScreenCells(); });
  Press({kScanF1});
  Esc();
  Press({kScanAltQ});
  Esc();
  Type(' ');  // Writeln(I)
  Check([] { EXPECT_EQ(StepsToTakeBack(), 4u); });
  Backspace();
  Check([&] {
    EXPECT_TRUE(ScreenCells() == atWriteln) << FirstDifference(atWriteln, ScreenCells());
    EXPECT_EQ(Value(kIRow).substr(0, 8), "       1");
    EXPECT_EQ(StepsToTakeBack(), 3u);
  });
  Run();
}

TEST_F(StepBackScenario, LinkedListInsertTakenBackGivesTheListAndTheMemoryBack) {
  OpenLesson(27);
  Type(' ');
  Readln(1, "5");
  Choose(4);  // P := Header;
  Press({kScanHome, kScanDown});
  Cells before{};
  std::size_t avail = 0;
  Check([&] {
    before = ScreenCells();
    avail = MaxAvail();
  });
  Enter();  // InsertNode(P, X);
  Cells inserted{};
  Check([&] {
    inserted = ScreenCells();
    EXPECT_EQ(MaxAvail(), avail - kListNodeSize);
    EXPECT_EQ(LinkedList.NodeCount, 1);
  });
  Backspace();
  Check([&] {
    EXPECT_TRUE(ScreenCells() == before) << FirstDifference(before, ScreenCells());
    EXPECT_EQ(MaxAvail(), avail) << "the node's bytes given back";
    EXPECT_EQ(LinkedList.NodeCount, 0);
  });
  // Done again, the node is inserted as before, twice over.
  Enter();
  Check([&] { EXPECT_TRUE(ScreenCells() == inserted) << FirstDifference(inserted, ScreenCells()); });
  Enter();
  Check([&] {
    EXPECT_EQ(LinkedList.NodeCount, 2);
    EXPECT_EQ(MaxAvail(), avail - 2 * kListNodeSize);
  });
  Backspace();
  Backspace();
  Check([&] { EXPECT_EQ(MaxAvail(), avail); });
  Run();
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

// A file lesson's statements one by one, each taken back and done again:
// after Backspace the screen and the scratch file's bytes are those before
// the statement, and done again the statement gives the same screen and
// bytes as the first time, so that the reopened handle stands where the
// old one stood.
struct FileWalk {
  int lesson;
  const char* file;
  std::vector<std::pair<int, std::string>> statements;  // item, value typed ("" none)
};
void PrintTo(const FileWalk& w, std::ostream* os) {
  *os << "lesson " << w.lesson << ", " << w.statements.size() << " statements";
}

class FileStepBack : public ShellScenario, public testing::WithParamInterface<FileWalk> {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    // A file statement may blink two rows (the file's and a variable's):
    // the keys come after both blinks.
    keyGapMs = 5000;
  }
  void Do(int item, const std::string& value) {
    Press({kScanHome});
    for (int i = 1; i < item; ++i) Press({kScanDown});
    Check([this] { Record(before); });
    Enter();
    if (!value.empty()) {
      Type(value);
      Enter();
    }
  }
  struct Seen {
    Cells cells{};
    std::optional<std::string> bytes;
  };
  void Record(Seen& seen) {
    seen.cells = ScreenCells();
    seen.bytes = FileBytes(GetParam().file);
  }
  void Expect(const Seen& want, int item, const char* when) {
    const Seen& w = want;
    EXPECT_TRUE(ScreenCells() == w.cells)
        << "statement " << item << " " << when << ": " << FirstDifference(w.cells, ScreenCells());
    EXPECT_EQ(FileBytes(GetParam().file), w.bytes) << "statement " << item << " " << when;
  }
  Seen before, after;
};

TEST_P(FileStepBack, EveryFileStatementTakenBackAndDoneAgain) {
  const FileWalk& walk = GetParam();
  OpenLesson(walk.lesson);
  Type(' ');
  for (const auto& [item, value] : walk.statements) {
    Do(item, value);
    Check([this] { Record(after); });
    Type(8);
    Check([this, item = item] { Expect(before, item, "taken back"); });
    Enter();
    if (!value.empty()) {
      Type(value);
      Enter();
    }
    Check([this, item = item] { Expect(after, item, "done again"); });
  }
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    BothFileLessons, FileStepBack,
    testing::Values(
        FileWalk{17, kTextFileName,
                 {{1, ""},  {2, ""},  {10, "HELLO"}, {19, ""}, {20, ""},
                  {4, ""},  {6, ""},  {17, ""},      {4, ""},  {3, ""},  {11, ""},
                  {14, ""}, {15, ""}, {12, ""},      {4, ""},  {5, ""}}},
        FileWalk{18, kTypedFileName,
                 {{1, ""}, {2, ""}, {9, "5"}, {7, ""}, {7, ""}, {12, "1"}, {8, ""}, {6, ""},
                  {4, ""}, {3, ""}, {6, ""}, {6, ""}, {4, ""}, {5, ""}}},
        // Erase while the file is open: the handle still reaches the erased
        // file, which no name leads to any more; Close after it, taken back,
        // gives that handle back.
        FileWalk{17, kTextFileName,
                 {{1, ""}, {2, ""}, {7, "Q"}, {16, ""}, {5, ""}, {16, ""}, {4, ""},
                  {2, ""}, {16, ""}, {20, ""}, {4, ""}, {3, ""}, {5, ""}, {11, ""},
                  {11, ""}, {4, ""}}},
        FileWalk{18, kTypedFileName,
                 {{1, ""}, {2, ""}, {9, "5"}, {7, ""}, {5, ""}, {9, "6"}, {7, ""},
                  {12, "0"}, {8, ""}, {6, ""}, {6, ""}, {4, ""}}}),
    [](const testing::TestParamInfo<FileWalk>& info) {
      const bool erasesOpenFile = info.index >= 2;
      return "Lesson" + std::to_string(info.param.lesson) +
             (erasesOpenFile ? "EraseWhileOpen" : "");
    });

// What the data window says of F after a step back is what F does next,
// also when TEMP.TXT or TEMP.TYP has been replaced by a link or a FIFO
// before or after the step: the file stays open on the file it had open,
// the next Write and Close succeed, and the planted name is left alone.
enum class Plant { kLink, kFifo };
struct SwapCase {
  const char* name;
  int lesson;
  Plant plant;
  bool beforeStep;  // replaced before the step taken back, else after it
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class SwappedScratchFile : public ShellScenario, public testing::WithParamInterface<SwapCase> {
 protected:
  void SetUp() override {
    ShellScenario::SetUp();
    keyGapMs = 5000;
  }
  static const char* Name() { return GetParam().lesson == 17 ? kTextFileName : kTypedFileName; }
  static int WriteItem() { return GetParam().lesson == 17 ? 16 : 7; }
  static int CloseItem() { return 4; }
  // The file F has open is moved away, and the link or FIFO takes its name.
  void Replace() {
    Check([] {
      ASSERT_EQ(::rename(Name(), "MOVED"), 0);
      if (GetParam().plant == Plant::kLink) {
        std::ofstream("ELSEWHERE") << "elsewhere";
        ASSERT_EQ(::symlink("ELSEWHERE", Name()), 0);
      } else {
        ASSERT_EQ(::mkfifo(Name(), 0600), 0);
      }
    });
  }
  static std::string FRow() { return RowText(19, 23, 79); }
  static void ExpectOpenAndNoError(const char* when) {
    const std::string open = GetParam().lesson == 17 ? "Open(O)" : "Open(IO)";
    EXPECT_EQ(FRow().rfind(open, 0), 0u) << when << ": " << FRow();
    EXPECT_EQ(VarTable.LessonIOResult, 0) << when;
    EXPECT_NE(Windows.current, &Window(kErrorWindow)) << when << "\n" << probe::ScreenText();
  }
};

TEST_P(SwappedScratchFile, StepBackKeepsTheHandleTheDataWindowShows) {
  OpenLesson(GetParam().lesson);
  Type(' ');
  Choose(1);  // Assign
  Choose(2);  // Rewrite
  if (GetParam().beforeStep) Replace();
  Choose(WriteItem());
  if (!GetParam().beforeStep) Replace();
  Type(8);
  Check([] { ExpectOpenAndNoError("after the step back"); });
  Enter();  // the Write again
  Check([] { ExpectOpenAndNoError("the Write done again"); });
  Choose(CloseItem());
  Check([] {
    EXPECT_EQ(VarTable.LessonIOResult, 0) << "Close";
    EXPECT_EQ(FRow().rfind("Закрыт", 0), 0u) << FRow();
    struct stat info {};
    ASSERT_EQ(::lstat(Name(), &info), 0);
    if (GetParam().plant == Plant::kLink) {
      EXPECT_TRUE(S_ISLNK(info.st_mode));
      EXPECT_EQ(FileBytes("ELSEWHERE"), std::optional<std::string>("elsewhere"));
    } else {
      EXPECT_TRUE(S_ISFIFO(info.st_mode));
    }
    // F wrote into the file it had open, once: the Write taken back left
    // nothing behind.
    const std::optional<std::string> moved = FileBytes("MOVED");
    ASSERT_TRUE(moved);
    if (GetParam().lesson == 17)
      EXPECT_EQ(*moved, std::string(1, static_cast<char>(TextFile.C)));
    else
      EXPECT_EQ(moved->size(), 19u);
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    BothFileLessons, SwappedScratchFile,
    testing::Values(SwapCase{"TextLinkBefore", 17, Plant::kLink, true},
                    SwapCase{"TextLinkAfter", 17, Plant::kLink, false},
                    SwapCase{"TextFifoBefore", 17, Plant::kFifo, true},
                    SwapCase{"TextFifoAfter", 17, Plant::kFifo, false},
                    SwapCase{"TypedLinkBefore", 18, Plant::kLink, true},
                    SwapCase{"TypedFifoAfter", 18, Plant::kFifo, false}),
    [](const testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

// The open files a directory listing of /proc/self/fd shows (its own
// descriptor included, the same in every count).
int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++n;
  return n;
}

// Holds every descriptor the program could still open, under a lowered
// limit, until it gives them back.
class NoDescriptorsLeft {
 public:
  void Take() {
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved_), 0);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit low = saved_;
    low.rlim_cur = static_cast<rlim_t>(highest + 8);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held_.push_back(fd);
  }
  void GiveBack() {
    for (int fd : held_) ::close(fd);
    held_.clear();
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> held_;
};

// A step copied when no descriptor was left to keep F's handle with it (and
// the file erased from outside, so that no name leads to it): the step back
// cannot give the handle back, and the F row shows F closed, as the next
// Write finds it.
TEST_F(StepBackScenario, AHandleThatCouldNotBeKeptIsShownClosedAfterTheStepBack) {
  OpenLesson(17);
  Type(' ');
  Choose(1);  // Assign
  Choose(2);  // Rewrite
  NoDescriptorsLeft none;
  Check([&] {
    ASSERT_EQ(::unlink(kTextFileName), 0);
    none.Take();
  });
  Choose(16);  // Write(F, C)
  Press({kScanHome});  // the descriptors are given back once the Write is done
  Check([&] { none.GiveBack(); });
  Backspace();
  Check([] {
    EXPECT_EQ(RowText(19, 23, 79).rfind("Закрыт", 0), 0u) << RowText(19, 23, 79);
    EXPECT_EQ(TextFile.F.state.mode, kFileClosed);
  });
  Enter();  // Write(F, C) again
  Check([] {
    EXPECT_EQ(SelectedItem, 16);
    EXPECT_EQ(VarTable.LessonIOResult, 105);
  });
  Esc();
  Run();
}

// The steps kept while F has a file open keep a descriptor of that file,
// one for every file F had open (and every way it had it open), not one for
// every step; the descriptors go with the last step that keeps them, and
// with the end of the lesson.
TEST_F(StepBackScenario, DescriptorsKeptWithTheStepsAreClosedWithThem) {
  OpenLesson(17);
  Type(' ');
  Choose(1);  // Assign: F closed, no descriptor kept
  int base = 0;
  Check([&] { base = OpenDescriptors(); });
  Choose(2);   // Rewrite
  Choose(16);  // Write(F, C)
  for (int i = 1; i < 130; ++i) Enter();
  Check([&] {
    EXPECT_EQ(StepsToTakeBack(), 128u);
    EXPECT_EQ(OpenDescriptors(), base + 2) << "F's own and one kept for all the Writes";
  });
  Choose(3);   // Reset: the same file, now for reading
  Choose(11);  // Read(F, C)
  Enter();
  Check([&] { EXPECT_EQ(OpenDescriptors(), base + 3) << "one kept for each way F had it open"; });
  for (int i = 0; i < 128; ++i) Backspace();
  Check([&] {
    EXPECT_EQ(StepsToTakeBack(), 0u);
    EXPECT_EQ(TextFile.F.state.mode, kFileOutput);
    EXPECT_EQ(OpenDescriptors(), base + 1) << "only F's own";
  });
  Press({kScanF10});
  Check([&] { EXPECT_EQ(OpenDescriptors(), base) << "none left after the lesson"; });
  Run();
}

}  // namespace
}  // namespace shelltest
