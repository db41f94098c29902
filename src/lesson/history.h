// The history of the run: one entry per step of a lesson, oldest first,
// numbered from the first step of the lesson run. An entry holds the
// statement or listing line as the lesson shows it and what the step did:
// each variable it changed (its row's value before and after, in the data
// window's form), what it read and wrote, the error boxes it raised, the
// conditions it evaluated and what the lesson's picture shows changing.
// The variables' part comes from the variable table for every lesson; what
// only a lesson knows it declares through its record (LessonHistoryFacts).
// Step back removes the last entry; Alt-R and leaving the lesson empty the
// history.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The steps the history keeps; older ones are dropped, the numbering kept.
inline constexpr std::size_t kHistoryLength = 1000;
// The lines a step may add (a step that reads again and again after
// refused entries keeps its last ones), and the length of each line.
inline constexpr std::size_t kHistoryNotesPerStep = 12;
inline constexpr std::size_t kHistoryLineLength = 76;

// The memory the history holds at its full length when every step is of
// the largest kind (six long rows all changed): measured about 2.0 MB by
// the history benchmark; this is its bound.
inline constexpr std::size_t kHistoryMemoryBound = 2'200'000;

// The right arrow of the screen font, between a value before and after.
inline constexpr char kHistoryArrow = '\x1A';

// The notes a lesson adds to the entry of one of its steps.
using HistoryNotes = std::vector<std::string>;

// What a lesson declares for its history and for predicting. A step is
// numbered by the lesson's listing line, or by the statement's item in the
// lesson menu.
struct LessonHistoryFacts {
  // The condition the step evaluates with its value as the step runs (the
  // text as the listing writes it, "X > Y"); false: it evaluates none.
  bool (*condition)(int step, std::string& text, bool& value) = nullptr;
  // What the step did that only the lesson knows: calls and returns with
  // their parameters, a node inserted, a block freed; CP866 lines.
  void (*notes)(int step, HistoryNotes& out) = nullptr;
  // A step begins: the lesson keeps what its picture shows, against which
  // `notes` tells what the step changed.
  void (*stepBegins)(int step) = nullptr;
  // The data-window row the step sets, for predicting: 0 none, -1 the row
  // its text assigns ("Z := ..."). nullptr: always the row its text assigns.
  int (*predictedRow)(int step) = nullptr;
};

// A row's value as the data window shows it, with its name.
struct RowValue {
  std::string name;
  std::string text;
  bool operator==(const RowValue&) const = default;
};

enum class GuessMark : unsigned char { kNone, kRight, kWrong };

struct HistoryEntry {
  long number = 0;
  std::string text;                 // CP866, as the lesson shows it
  std::vector<std::string> notes;   // what it did, a line each
  std::vector<RowValue> before;     // the rows before it (kept for step back)
  GuessMark guess = GuessMark::kNone;
  std::string guessText;            // the value the learner expected
  bool restarted = false;           // the first step after the example started again
};

struct HistoryState {
  std::deque<HistoryEntry> entries;
  long nextNumber = 1;
  bool open = false;  // the last entry's step is still running
  int openStep = 0;   // its line or item number
  // The rows after the last step, the "before" of the next one (a stepping
  // lesson changes variables between its lines).
  std::vector<RowValue> lastRows;
  bool haveLastRows = false;
  // The stack view's stack pointer when the step began.
  unsigned stackPointer = 0;
  // The size of the lesson's scratch file when the step began; -1: none.
  long long scratchSize = -1;
  // The learner's guess for the step that comes next (Alt-P).
  GuessMark pendingGuess = GuessMark::kNone;
  bool guessPending = false;
  bool guessIsCondition = false;
  int guessRow = 0;
  std::string guessRowText;  // the guessed value, as the row would show it
  bool guessValue = false;   // a guessed condition
};
extern HistoryState History;

void ResetHistoryState();

// The rows of the variable table now, as the data window shows them.
std::vector<RowValue> CurrentRowValues();

// A step begins (its text trimmed of the listing's blanks) and ends. A step
// that begins closes one still open. Nothing is noted in a lesson without
// steps, while a step is being reached again unseen, or inside a dialog the
// key reader serves.
void BeginHistoryStep(std::string_view text, int step);
void EndHistoryStep();
// A line of what the running step did (read, written, refused).
void NoteHistory(std::string_view line);
// Step back: the last entry goes, and its "before" is the next one's.
void DropLastHistoryEntry();
// Alt-R, leaving the lesson: empty, numbering from 1 again.
void ClearHistory();
// A new pass of the lesson: its variables are filled anew.
void HistoryPassBegins();

// The history as lines of text, oldest first: each entry's number and text,
// then its notes indented (CP866).
std::vector<std::string> HistoryLines();
// The memory the history holds now, in bytes (entries, texts and rows).
std::size_t HistoryBytes();

// The facts the running lesson declares for its history (none: nullptr).
const LessonHistoryFacts* CurrentHistoryFacts();
// A listing line's statement: without its indentation and without the line
// number some listings begin with ("9    Readln(Start);" is "Readln(Start);").
std::string StatementOf(std::string_view line);

// The row that a step's text assigns ("Z := X * Y;" and "Inc(Z);" set Z):
// 0 for none.
int RowAssignedBy(std::string_view text);
