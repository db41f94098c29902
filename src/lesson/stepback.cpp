#include "lesson/stepback.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "console/console.h"
#include "lesson/history.h"
#include "lesson/progress.h"
#include "lesson/snapshot.h"
#include "lesson/vartable.h"
#include "runtime/random.h"
#include "screen/colours.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"
#include "screen/shellstate.h"

namespace {

struct JournalEntry {
  bool keyTest = false;
  std::uint8_t value = 0;
  std::uint64_t seed = 0;  // the random generator when the key was asked for
};

// A step of the history: the state before it, the length of the key
// journal at that moment, and whether it was chosen in the statement menu
// (the menu is reached again at once) or in the lesson's own flow.
struct Step {
  std::shared_ptr<const LessonSnapshot> state;
  std::size_t journalLength = 0;
  bool inMenu = false;
};

void FinishReplay();

// Every key byte and key-waiting answer of the pass, and the replay of them.
class LessonJournal final : public console::KeyJournal {
 public:
  bool Replay(bool keyTest, std::uint8_t& value) override {
    if (!replaying) return false;
    if (next >= entries.size() || entries[next].keyTest != keyTest) {
      FinishReplay();
      return false;
    }
    const JournalEntry& e = entries[next++];
    RandSeed.seed = e.seed;
    value = e.value;
    return true;
  }
  void Record(bool keyTest, std::uint8_t value) override {
    if (!replaying) entries.push_back({keyTest, value, RandSeed.seed});
  }
  void Unrecord(int count) override {
    while (count > 0 && !entries.empty()) {
      if (!entries.back().keyTest) --count;
      entries.pop_back();
    }
  }
  bool Silent() const override { return replaying; }

  std::vector<JournalEntry> entries;
  std::size_t next = 0;
  bool replaying = false;
};

}  // namespace

struct StepBackState {
  LessonJournal journal;
  std::deque<Step> history;
  // The state at the start of the pass, from which a pass runs again.
  std::shared_ptr<const LessonSnapshot> passStart;
  // The step being taken back while the pass runs again, and the screen
  // just before Backspace, against which the changed rows blink.
  Step target;
  bool pending = false;
  // The pass ran to its end: its steps are kept for the restart prompt,
  // where Backspace takes the last one back.
  bool ended = false;
  std::array<std::uint8_t, console::kScreenBytes> before{};
};

StepBackState StepBack;

void ResetStepBackState() {
  console::KeyJournal* const installed = console::SetKeyJournal(nullptr);
  if (installed != &StepBack.journal) console::SetKeyJournal(installed);
  StepBack.history.clear();
  StepBack.journal.entries.clear();
  StepBack.journal.next = 0;
  StepBack.journal.replaying = false;
  StepBack.passStart.reset();
  StepBack.target = Step{};
  StepBack.pending = false;
  StepBack.ended = false;
}

namespace {

// The value fields of the data window that the step back changed blink,
// showing their text before Backspace, then the restored text follows. The
// blink's own key tests are no part of the lesson's journal.
void BlinkChangedRows() {
  const int n = CountVars();
  WindowDesc& data = Window(kDataWindow);
  if (n == 0 || data.x2 == 0) return;
  const int valueColumn = ShowHexBin() ? 35 : 21;
  const int cells = data.x2 - valueColumn - 1;
  if (cells <= 0) return;
  console::KeyJournal* const journal = console::SetKeyJournal(nullptr);
  WindowDesc* const current = Windows.current;
  Windows.current = &data;  // the field is given in the data window's coordinates
  for (int slot = 1; slot <= n; ++slot) {
    const int row = slot + 2;
    const int offset = CellOffset(data.x1 + valueColumn, data.y1 + row);
    const auto first = StepBack.before.begin() + offset;
    std::uint8_t* live = console::Cells() + offset;
    if (std::equal(first, first + 2 * cells, live)) continue;
    std::vector<std::uint8_t> restored(live, live + 2 * cells);
    std::copy(first, first + 2 * cells, live);
    FlashRegion(valueColumn, row, cells, data.colours[kHigh], KeysAfterFlash::kKeep);
    std::copy(restored.begin(), restored.end(), live);
  }
  Windows.current = current;
  console::SetKeyJournal(journal);
}

// Puts the state of a step back and blinks what changed.
void TakeBack(const Step& step) {
  StepBack.journal.entries.resize(step.journalLength);
  RestoreLesson(*step.state);
  BlinkChangedRows();
}

// The pass has been run again up to the step: its state is put back over
// what the run made, and the lesson goes on with the learner's keys.
void FinishReplay() {
  LessonJournal& j = StepBack.journal;
  j.replaying = false;
  j.next = 0;
  if (!StepBack.target.state) return;
  TakeBack(StepBack.target);
  StepBack.target = Step{};
}

void Push(Step step) {
  std::deque<Step>& h = StepBack.history;
  // A step whose state could not be kept whole cannot be taken back, and so
  // neither can any before it.
  if (!SnapshotComplete(*step.state)) {
    h.clear();
    return;
  }
  h.push_back(std::move(step));
  while (h.size() > kStepHistoryLength) h.pop_front();
}

// Backspace with a step to take back that lies in the lesson's own flow:
// the pass ends as for a hot key and runs again up to the step.
void UnwindForStepBack() {
  StepBack.target = std::move(StepBack.history.back());
  StepBack.history.pop_back();
  DropLastHistoryEntry();
  StepBack.journal.entries.resize(StepBack.target.journalLength);
  StepBack.pending = true;
  Keys.HotKeyHit = true;
  Keys.LastHotKey = kKeyBackspace;
}

bool Replaying() { return StepBack.journal.replaying; }

// A lesson without steps (its record says so) has nothing to take back:
// Backspace there only beeps, and none of its key tests is recorded, since
// no pass of it is ever run again.
bool LessonHasSteps() { return CurrentLessonFacts().hasSteps; }

}  // namespace

void BeginLessonPass() {
  StepBackState& s = StepBack;
  if (!LessonHasSteps()) {
    ResetStepBackState();
    return;
  }
  console::SetKeyJournal(&s.journal);
  if (s.pending && s.passStart) {
    s.pending = false;
    RestoreLesson(*s.passStart);
    s.journal.next = 0;
    s.journal.replaying = true;
    return;
  }
  s.pending = false;
  s.ended = false;
  s.history.clear();
  s.journal.entries.clear();
  s.journal.next = 0;
  s.journal.replaying = false;
  s.passStart = CaptureLesson();
}

void EndLessonPass() {
  StepBackState& s = StepBack;
  // A pass that ended before it reached the step (it took another way) puts
  // the step's state back all the same.
  if (s.journal.replaying) FinishReplay();
  if (s.pending && Keys.HotKeyHit && Keys.LastHotKey == kKeyBackspace) {
    Keys.HotKeyHit = false;
    Keys.LastHotKey = 0;
    return;
  }
  s.pending = false;
  console::KeyJournal* const installed = console::SetKeyJournal(nullptr);
  if (installed != &s.journal) console::SetKeyJournal(installed);
  // A pass that ran to its end keeps its steps for the restart prompt.
  s.ended = !Keys.HotKeyHit && LessonHasSteps() && s.passStart && !s.history.empty();
  if (s.ended) return;
  s.history.clear();
  s.journal.entries.clear();
  s.passStart.reset();
  s.target = Step{};
}

bool StepBackPending() { return StepBack.pending; }

bool RestartPromptStepBack() {
  StepBackState& s = StepBack;
  if (!s.ended || s.history.empty() || !s.passStart) return false;
  s.ended = false;
  s.before = console::Console.cells;
  UnwindForStepBack();
  // No pass runs to be ended: the lesson run starts the pass that reaches
  // the step at once.
  Keys.HotKeyHit = false;
  Keys.LastHotKey = 0;
  return true;
}

bool ReplayingSteps() { return StepBack.journal.replaying; }

std::size_t StepsToTakeBack() { return StepBack.history.size(); }

KeyCode WaitAtStep(KeyCode (*answer)(KeyCode key)) {
  LessonJournal& j = StepBack.journal;
  if (j.replaying && j.next >= j.entries.size()) FinishReplay();
  Step step;
  if (!Replaying()) step = {CaptureLesson(), j.entries.size(), false};
  for (;;) {
    KeyCode key = GetKey();
    if (answer && !Keys.HotKeyHit && !Replaying()) {
      key = answer(key);
      if (key == 0 && !Keys.HotKeyHit) continue;
    }
    if (Keys.HotKeyHit || key != kKeyBackspace) {
      if (!Keys.HotKeyHit && step.state) Push(std::move(step));
      if (!Keys.HotKeyHit) NoteStepTaken();
      return key;
    }
    console::UnrecordKeys(1);
    if (StepBack.history.empty()) {
      Beep();
      continue;
    }
    StepBack.before = console::Console.cells;
    UnwindForStepBack();
    return key;
  }
}

AutoStep PauseAtStep(KeyCode& key) {
  key = 0;
  LessonJournal& j = StepBack.journal;
  if (j.replaying && j.next >= j.entries.size()) {
    FinishReplay();
    return AutoStep::kLanded;
  }
  Step step;
  if (!Replaying()) step = {CaptureLesson(), j.entries.size(), false};
  if (console::KeyPressed()) {
    key = ReadKeyCode();
    if (!Keys.HotKeyHit && key == kKeyBackspace) {
      console::UnrecordKeys(1);
      key = 0;
      if (!StepBack.history.empty()) {
        StepBack.before = console::Console.cells;
        UnwindForStepBack();
        return AutoStep::kSteppedBack;
      }
      Beep();
    }
  }
  if (!Keys.HotKeyHit && step.state) Push(std::move(step));
  return AutoStep::kGoOn;
}

void NoteMenuStep() {
  if (Replaying() || !StepBack.passStart || !LessonHasSteps()) return;
  const std::size_t length = StepBack.journal.entries.size();
  // The Enter that chose the statement is the journal's last key.
  Push({CaptureLesson(), length > 0 ? length - 1 : 0, true});
}

void MenuStepBack() {
  console::UnrecordKeys(1);
  if (StepBack.history.empty() || !StepBack.passStart) {
    Beep();
    return;
  }
  StepBack.before = console::Console.cells;
  if (!StepBack.history.back().inMenu) {
    UnwindForStepBack();
    return;
  }
  const Step step = std::move(StepBack.history.back());
  StepBack.history.pop_back();
  DropLastHistoryEntry();
  TakeBack(step);
}
