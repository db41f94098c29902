#include "pascal/lessondriver.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "lesson/listing.h"
#include "lesson/msgbox.h"
#include "lesson/vartable.h"
#include "runtime/cp866.h"
#include "scenario/shell_fixture.h"
#include "screen/textutil.h"
#include "screen/windows.h"

namespace pascal {

namespace {

// The cell the learner sees once the prompt box has gone: a cell under an
// open prompt box is what the box's buffer holds of it.
std::uint8_t CellUnderPrompts(int column, int row) {
  for (const WindowDesc* box : {&Window(kMessageWindow), &MsgBox.spareBox}) {
    if (box->state != 1 || !box->buffer || column < box->x1 || column > box->x2 ||
        row < box->y1 || row > box->y2)
      continue;
    const int at = ((row - box->y1) * box->width + (column - box->x1)) * 2;
    if (at + 1 < box->bufferSize) return box->buffer.data()[at];
  }
  return probe::CharAt(column, row);
}

// The rows of the I/O window above its cursor, right blanks removed.
std::vector<std::string> IORows() {
  const WindowDesc& io = Window(kIOWindow);
  std::vector<std::string> rows;
  for (int r = 1; r < io.cursorY; ++r) {
    std::string text;
    for (int c = io.x1 + 1; c < io.x2; ++c) text += static_cast<char>(CellUnderPrompts(c, io.y1 + r));
    rows.push_back(TrimRight(text));
  }
  return rows;
}

// A listing line as the lesson holds it: without the leading blank and the
// padding the source window gave it.
std::string ListingLine(int n) {
  const SourceLine& line = Listing.lines[n - 1];
  return TrimRight(line.padded && !line.text.empty() ? line.text.substr(1) : line.text);
}

// The value of a row of the data window, as the Pascal program writes it;
// empty when the window has no such row.
std::string RowValue(const std::string& name) {
  for (const VarSlot& slot : VarTable.slots) {
    if (slot.name != name) continue;
    if (slot.type == kVarInteger) {
      std::int16_t v;
      std::memcpy(&v, slot.address, sizeof v);
      return std::to_string(v);
    }
    if (slot.type == kVarWord) {
      std::uint16_t v;
      std::memcpy(&v, slot.address, sizeof v);
      return std::to_string(v);
    }
  }
  return "";
}

// The lesson run in-process as the scenario tests run the program; each
// check the program reaches reads the screen and adds the next keys.
class LessonDriver : public shelltest::ShellScenario {
 public:
  // Used outside a test body: the fixture lends its set-up and key helpers.
  void TestBody() override {}
  LessonOutcome Drive(int lesson, const std::vector<std::string>& inputs,
                      const std::vector<std::string>& finalValues) {
    SetUp();
    auto state = std::make_shared<State>();
    state->inputs = inputs;
    state->finalValues = &finalValues;
    OpenLesson(lesson);
    host.AddCheck([this, state] { Step(*state); });
    Run(false);
    TearDown();
    return state->outcome;
  }

 private:
  struct State {
    const std::vector<std::string>* finalValues = nullptr;
    std::vector<std::string> inputs;
    std::size_t nextInput = 0;
    int executed = 0;  // the line whose key was pressed last
    int steps = 0;
    LessonOutcome outcome;
  };

  static bool OnScreen(const std::string& utf8) {
    return probe::ScreenText().find(utf8) != std::string::npos;
  }

  // Keys two seconds apart on the virtual clock, so that a blinking row of
  // the data window does not swallow one.
  void Key(std::uint8_t c) { host.AddChar(c, static_cast<long>(host.Now()) + (keyTime += 2000)); }

  void Step(State& s) {
    keyTime = 0;
    if (s.outcome.listing.empty())
      for (int n = 1; n <= Listing.lineCount; ++n) s.outcome.listing.push_back(ListingLine(n));
    if (s.executed != 0) Collect(s);
    // The restart empties the data window: its values are taken at every
    // step, the last ones are the final ones.
    if (!s.finalValues->empty() && !RowValue(s.finalValues->front()).empty()) {
      s.outcome.finalValues.clear();
      for (const std::string& name : *s.finalValues)
        s.outcome.finalValues.push_back(RowValue(name));
    }
    if (OnScreen("рестарт   примера")) {
      s.outcome.finished = true;
      host.AddExtended(kScanAltX);
      return;
    }
    if (++s.steps > 3000) {
      s.outcome.failure = "the lesson did not reach its end within 3000 steps";
      host.AddExtended(kScanAltX);
      return;
    }
    s.executed = Listing.highlighted;
    Key(' ');  // the start prompt, or the highlighted line
    if (s.executed != 0 && ListingLine(s.executed).find("Readln(") != std::string::npos) {
      if (s.nextInput == s.inputs.size()) {
        s.outcome.failure = "the lesson reads more values than the table gives";
        host.AddExtended(kScanAltX);
        return;
      }
      for (unsigned char c : s.inputs[s.nextInput++]) Key(c);
      Key(13);
    } else if (!OnScreen("старт   примера") && s.executed == 0) {
      s.outcome.failure = "neither a highlighted line nor a start prompt:\n" + probe::ScreenText();
      host.AddExtended(kScanAltX);
      return;
    }
    host.AddCheck([this, &s] { Step(s); });
  }

  // The rows below the echo of the executed line are what it wrote (or, for
  // a Readln, the value typed).
  void Collect(State& s) {
    const std::string echo = TrimLeft(s.outcome.listing.at(s.executed - 1));
    const std::vector<std::string> rows = IORows();
    std::size_t at = rows.size();
    while (at > 0 && rows[at - 1] != echo) --at;
    if (at == 0) {
      s.outcome.failure = "the I/O window lacks the echo of line " + std::to_string(s.executed) +
                          "\n" + probe::ScreenText();
      return;
    }
    std::size_t from = at;
    if (echo.find("Readln(") != std::string::npos) {
      // The value typed shows on the row below the echo.
      if (at == rows.size() || rows[at] != TrimRight(s.inputs.at(s.nextInput - 1))) {
        s.outcome.failure = "the I/O window lacks the value typed for line " +
                            std::to_string(s.executed) + "\n" + probe::ScreenText();
        return;
      }
      ++from;
    }
    for (std::size_t r = from; r < rows.size(); ++r) s.outcome.output.push_back(rows[r]);
  }
};

}  // namespace

LessonOutcome DriveLesson(int lesson, const std::vector<std::string>& inputs,
                          const std::vector<std::string>& finalValues) {
  LessonDriver driver;
  return driver.Drive(lesson, inputs, finalValues);
}

// A CP866 text with its line ends kept, as UTF-8.
std::string Readable(const std::string& text) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
    out += cp866::ToUtf8(text.substr(from, end - from)) + "\n";
  return out + cp866::ToUtf8(text.substr(from));
}

}  // namespace pascal
