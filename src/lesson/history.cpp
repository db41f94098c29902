#include "lesson/history.h"

#include <sys/stat.h>

#include <algorithm>

#include "console/console.h"
#include "lesson/msgbox.h"
#include "lesson/stackview.h"
#include "lesson/stepback.h"
#include "lesson/vartable.h"
#include "runtime/cp866.h"
#include "screen/keys.h"
#include "screen/shellstate.h"
#include "screen/textutil.h"

HistoryState History;

void ResetHistoryState() { History = HistoryState{}; }

namespace {

// Entry lines: the number right-aligned, then the text; notes below it.
constexpr int kNumberWidth = 5;
const std::string kNoteIndent(7, ' ');

// Without the blanks around it; a character of code 0 (which the screen
// shows as a blank) is a blank here too, so that no file receives one.
std::string Trimmed(std::string_view text) {
  std::string plain(text);
  for (char& c : plain)
    if (c == '\0') c = ' ';
  return TrimRight(TrimLeft(plain));
}
std::string Cut(std::string_view text) {
  return Truncate(text, static_cast<int>(kHistoryLineLength));
}

// Only the steps the learner takes are noted: not those of a pass run again
// unseen, nor anything a dialog of the key reader does over the lesson.
bool Recording() {
  return Shell.LessonNumber != 0 && CurrentLessonFacts().hasSteps && !ReplayingSteps() &&
         !Keys.serving;
}

// A step that writes on and on keeps its last lines.
void AddNote(HistoryEntry& e, std::string_view line) {
  if (e.notes.size() >= kHistoryNotesPerStep) e.notes.erase(e.notes.begin());
  e.notes.push_back(Cut(line));
}

// "name: old → new", on two lines when one would be too long.
void AddChange(HistoryEntry& e, const RowValue& before, const RowValue& after) {
  const std::string arrow = std::string(1, kHistoryArrow);
  const std::string line = after.name + ": " + before.text + " " + arrow + " " + after.text;
  if (line.size() <= kHistoryLineLength) {
    AddNote(e, line);
    return;
  }
  AddNote(e, after.name + ": " + before.text);
  AddNote(e, std::string(after.name.size(), ' ') + "  " + arrow + " " + after.text);
}

// The size of the lesson's scratch file in bytes; -1 when there is none.
long long ScratchSize() {
  const char* name = CurrentLessonFacts().scratchFile;
  struct stat st{};
  if (!name || ::stat(name, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

// The file lessons' scratch file: created, grown, cut or deleted.
void NoteScratchFile(HistoryEntry& e, long long before) {
  const long long after = ScratchSize();
  if (after == before) return;
  const std::string name = CurrentLessonFacts().scratchFile;
  const auto bytes = [](long long n) { return std::to_string(n) + " байт"_cp; };
  if (before < 0)
    AddNote(e, "Создан файл "_cp + name + ", " + bytes(after));
  else if (after < 0)
    AddNote(e, "Удалён файл "_cp + name);
  else
    AddNote(e, "Файл "_cp + name + ": " + bytes(before) + " " + kHistoryArrow + " " + bytes(after));
}

std::string ConditionText(bool value) { return value ? "TRUE" : "FALSE"; }

// The stack view of the lessons that draw one: the words a step pushed or
// popped, the word on top and the stack pointer.
void NoteStack(HistoryEntry& e, unsigned before) {
  const unsigned sp = StackView.stackPointer;
  if (sp == before) return;
  const std::string pointer = ", SP = $"_cp + HexWord(static_cast<std::uint16_t>(sp));
  if (sp < before) {
    const auto cell = [](unsigned a) { return StackView.cells[(a - kStackLowest) % kStackCells].value; };
    const auto top = static_cast<std::uint16_t>(cell(sp + 1) << 8 | cell(sp));
    AddNote(e, "В стек положено слов: "_cp + WordToStr(static_cast<std::uint16_t>((before - sp) / 2), 0) +
                   pointer + ", на верху $"_cp + HexWord(top));
  } else {
    AddNote(e, "Из стека снято слов: "_cp + WordToStr(static_cast<std::uint16_t>((sp - before) / 2), 0) +
                   pointer);
  }
}

// A key wait of the program's own, outside the lesson's steps: its key is
// no part of the key journal, so that running the pass again skips it.
void WaitOutsideSteps() {
  console::KeyJournal* const journal = console::SetKeyJournal(nullptr);
  GetKey();
  console::SetKeyJournal(journal);
}

// The learner's guess against what the step did, in a short box.
void CheckGuess(HistoryEntry& e, const std::vector<RowValue>& after, bool haveCondition,
                bool conditionValue) {
  HistoryState& h = History;
  h.guessPending = false;
  std::string actual;
  std::string label;
  if (h.guessIsCondition) {
    actual = haveCondition ? ConditionText(conditionValue) : std::string("?");
  } else if (h.guessRow >= 1 && h.guessRow <= static_cast<int>(after.size())) {
    actual = after[static_cast<std::size_t>(h.guessRow - 1)].text;
    label = after[static_cast<std::size_t>(h.guessRow - 1)].name + " = ";
  }
  const bool right = actual == h.guessRowText;
  e.guess = right ? GuessMark::kRight : GuessMark::kWrong;
  e.guessText = h.guessRowText;
  const std::string anyKey = "Любая  кл. - продолжение."_cp;
  if (right)
    ShowPrompt("Прогноз верен: "_cp + label + h.guessRowText + "\\" + anyKey);
  else
    ShowPrompt("Прогноз неверен: "_cp + label + h.guessRowText + "\\" + "Получилось: "_cp +
               label + actual + "\\" + anyKey);
  WaitOutsideSteps();
  ClosePrompt();
}

}  // namespace

std::vector<RowValue> CurrentRowValues() {
  std::vector<RowValue> rows;
  const int n = CountVars();
  rows.reserve(static_cast<std::size_t>(n));
  for (int slot = 1; slot <= n; ++slot)
    rows.push_back({VarTable.slots[static_cast<std::size_t>(slot - 1)].name,
                    Trimmed(RowValueText(slot))});
  return rows;
}

void BeginHistoryStep(std::string_view text, int step) {
  if (!Recording()) return;
  HistoryState& h = History;
  if (h.open) EndHistoryStep();
  HistoryEntry e;
  e.number = h.nextNumber++;
  e.text = Cut(Trimmed(text));
  e.restarted = !h.haveLastRows && !h.entries.empty();
  e.before = h.haveLastRows ? h.lastRows : CurrentRowValues();
  h.entries.push_back(std::move(e));
  while (h.entries.size() > kHistoryLength) h.entries.pop_front();
  // Step back never reaches further than its own history: older entries
  // need not keep the rows they started from.
  if (h.entries.size() > kStepHistoryLength) {
    std::vector<RowValue>& old = h.entries[h.entries.size() - 1 - kStepHistoryLength].before;
    old.clear();
    old.shrink_to_fit();
  }
  h.open = true;
  h.openStep = step;
  h.stackPointer = StackView.stackPointer;
  h.scratchSize = ScratchSize();
  if (const LessonHistoryFacts* facts = CurrentHistoryFacts())
    if (facts->stepBegins) facts->stepBegins(step);
}

void EndHistoryStep() {
  HistoryState& h = History;
  if (!h.open || h.entries.empty()) return;
  h.open = false;
  HistoryEntry& e = h.entries.back();
  std::vector<RowValue> after = CurrentRowValues();
  for (std::size_t i = 0; i < after.size() && i < e.before.size(); ++i)
    if (e.before[i].name == after[i].name && e.before[i].text != after[i].text)
      AddChange(e, e.before[i], after[i]);

  NoteStack(e, h.stackPointer);
  NoteScratchFile(e, h.scratchSize);
  bool haveCondition = false, conditionValue = false;
  if (const LessonHistoryFacts* facts = CurrentHistoryFacts()) {
    std::string text;
    if (facts->condition && facts->condition(h.openStep, text, conditionValue)) {
      haveCondition = true;
      AddNote(e, text + ": " + ConditionText(conditionValue));
    }
    if (facts->notes) {
      HistoryNotes notes;
      facts->notes(h.openStep, notes);
      for (const std::string& line : notes) AddNote(e, line);
    }
  }
  h.lastRows = std::move(after);
  h.haveLastRows = true;
  if (h.guessPending && Recording()) CheckGuess(e, h.lastRows, haveCondition, conditionValue);
  h.guessPending = false;
}

void NoteHistory(std::string_view line) {
  if (!History.open || History.entries.empty() || !Recording()) return;
  AddNote(History.entries.back(), line);
}

void DropLastHistoryEntry() {
  HistoryState& h = History;
  h.open = false;
  h.guessPending = false;
  if (h.entries.empty()) return;
  h.lastRows = std::move(h.entries.back().before);
  h.haveLastRows = true;
  h.entries.pop_back();
  --h.nextNumber;
}

void ClearHistory() {
  HistoryState& h = History;
  h.entries.clear();
  h.entries.shrink_to_fit();
  h.nextNumber = 1;
  h.open = false;
  h.lastRows.clear();
  h.haveLastRows = false;
  h.guessPending = false;
}

void HistoryPassBegins() {
  History.open = false;
  History.haveLastRows = false;
  History.lastRows.clear();
  History.guessPending = false;
}

std::vector<std::string> HistoryLines() {
  std::vector<std::string> lines;
  for (const HistoryEntry& e : History.entries) {
    if (e.restarted) lines.push_back(kNoteIndent + "--- рестарт примера ---"_cp);
    std::string head = LongToStr(static_cast<std::int32_t>(e.number), kNumberWidth) + ". " + e.text;
    if (e.guess == GuessMark::kRight) head += "  (прогноз верен)"_cp;
    if (e.guess == GuessMark::kWrong) head += "  (прогноз неверен: "_cp + e.guessText + ")";
    lines.push_back(Cut(head));
    for (const std::string& note : e.notes) lines.push_back(kNoteIndent + note);
  }
  return lines;
}

std::size_t HistoryBytes() {
  const auto text = [](const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
  };
  std::size_t bytes = 0;
  for (const HistoryEntry& e : History.entries) {
    bytes += sizeof(HistoryEntry) + text(e.text) + text(e.guessText);
    bytes += e.notes.capacity() * sizeof(std::string);
    for (const std::string& n : e.notes) bytes += text(n);
    bytes += e.before.capacity() * sizeof(RowValue);
    for (const RowValue& r : e.before) bytes += text(r.name) + text(r.text);
  }
  return bytes;
}

const LessonHistoryFacts* CurrentHistoryFacts() { return CurrentLessonFacts().history; }

std::string StatementOf(std::string_view line) {
  const std::string text = Trimmed(line);
  const std::size_t digits = text.find_first_not_of("0123456789");
  if (digits == 0 || digits == std::string::npos || text[digits] != ' ') return text;
  return TrimLeft(std::string_view(text).substr(digits));
}

int RowAssignedBy(std::string_view text) {
  const std::string line = StatementOf(text);
  std::string name;
  // "V := ...", and Inc(V) or Dec(V, N), which set V as well.
  if (const std::size_t assign = line.find(":="); assign != std::string::npos) {
    name = Trimmed(std::string_view(line).substr(0, assign));
  } else if (line.rfind("Inc(", 0) == 0 || line.rfind("Dec(", 0) == 0) {
    const std::size_t end = line.find_first_of(",)", 4);
    if (end == std::string::npos) return 0;
    name = Trimmed(std::string_view(line).substr(4, end - 4));
  }
  const int n = CountVars();
  for (int slot = 1; slot <= n; ++slot)
    if (!name.empty() && VarTable.slots[static_cast<std::size_t>(slot - 1)].name == name)
      return slot;
  return 0;
}
