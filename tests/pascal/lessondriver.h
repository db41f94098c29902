// Runs a stepping lesson by its keys on the headless host, as a learner
// would, for one set of input values, and reads what the lesson shows: its
// listing as the source window holds it, the lines each executed statement
// wrote into the I/O window, and the final values of chosen variables of
// the data window.
#pragma once

#include <string>
#include <vector>

namespace pascal {

struct LessonOutcome {
  std::vector<std::string> listing;      // without the window's leading blank and padding
  std::vector<std::string> output;       // the rows written below the echoed lines
  std::vector<std::string> finalValues;  // as Writeln writes them
  bool finished = false;                 // the restart prompt was reached
  std::string failure;                   // what went wrong, if anything
};

// The start prompt, then at every highlighted line a key, and at a Readln
// line the next input and Enter, until the restart prompt. finalValues names
// Integer or Word rows of the data window.
LessonOutcome DriveLesson(int lesson, const std::vector<std::string>& inputs,
                          const std::vector<std::string>& finalValues = {});

// A CP866 text with its line ends kept, as UTF-8 (for messages).
std::string Readable(const std::string& text);

}  // namespace pascal
