// The Pascal texts of the help pages, as their authors mark them in the
// sources of help/: a comment line "@#pascal <kind>" opens a marked text,
// "@#pascal end" closes it, and the help lines between them are the text the
// learner reads. "@#pascal <kind> refused" marks a text the help shows as a
// mistake; "..., remarks from column N" cuts the remark off each line. Lines
// "@#pascal< ..." and "@#pascal> ..." inside carry the wrapper a fragment
// needs (the declarations it uses, the statement an incomplete one lacks).
// "@#pascal run ..." starts a run of the compiled text: the lines
// "@#pascal? ..." after it are its input, the lines "@#pascal= ..." what the
// help says it prints. All of them are comments, so the help file never
// shows them. help/README.md describes the markers.
#pragma once

#include <string>
#include <vector>

namespace pascal {

enum class TextKind { kProgram, kDeclarations, kStatements };

// One run of a marked text and what it must print.
struct TextRun {
  int line = 0;  // the line of its "@#pascal run"
  // Statements done first: before the shown statements of a fragment, or as
  // the main part after shown declarations; empty for a whole program.
  std::string setUp;
  std::vector<std::string> input;    // its standard input, line by line (CP866)
  std::vector<std::string> printed;  // what it prints, line by line (CP866)
};

struct MarkedText {
  std::string file;   // as named in messages: "help/05-if.txt"
  int line = 0;       // the line of its opening marker
  int endLine = 0;    // the line of its "@#pascal end"
  TextKind kind = TextKind::kProgram;
  bool refused = false;  // shown as a mistake: the compiler must refuse it
  // Each line's remark starts in this column of the help line (1-based) and
  // is not part of the text; 0 = no remarks.
  int remarkColumn = 0;
  std::vector<std::string> before, shown, after;  // CP866; shown without its indentation
  std::vector<TextRun> runs;
};

struct MarkError {
  std::string file;
  int line = 0;
  std::string message;
};

// The marked texts of one source. A broken marker (unknown kind, a text left
// open, a marker outside @help, a text that is not CP866) goes to errors.
std::vector<MarkedText> ReadMarkedTexts(const std::string& source, const std::string& file,
                                        std::vector<MarkError>& errors);

// The program the compiler gets: a whole program as shown, a fragment inside
// its wrapper; with a run, the run's set-up statements in the main part.
std::string ProgramOf(const MarkedText& text);
std::string ProgramOf(const MarkedText& text, const TextRun& run);

// How the lines a run printed differ from the lines the help says it prints
// (blanks at a line's end not compared: the help's source lines lose them);
// empty when they agree. The message is UTF-8.
std::string OutputDifference(const std::vector<std::string>& stated,
                             const std::vector<std::string>& printed);

}  // namespace pascal
