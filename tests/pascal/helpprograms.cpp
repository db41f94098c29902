/*
 * Reads help sources line by line, gathers the Pascal texts marked in them, builds a complete
 * program from each, and compares printed lines with stated ones. ReadMarkedTexts is a small state
 * machine: one text at a time is built up in a local record and reaches the result only at its
 * closing marker. ProgramOf then joins the pieces of that record in compiling order. Text is held
 * as CP866 from reading to comparison, and OutputDifference turns it into UTF-8 just for its
 * message.
 */
#include "pascal/helpprograms.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <string_view>

#include "runtime/cp866.h"

namespace pascal {

namespace {

// No blank at the end: the character right after the marker decides the kind of line, "<", ">",
// "?", "=" or a blank before a word.
constexpr std::string_view kMarker = "@#pascal";
constexpr std::string_view kRefused = " refused";
constexpr std::string_view kRemarksFrom = ", remarks from column ";
constexpr std::string_view kRun = "run";

// A help line as the viewer shows it: "~" switches dropped, "~~" a tilde.
std::string VisibleText(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Pairs are taken from the left, so "~~~x" gives "~x": the first two make a tilde, the third
    // is a lone switch.
    if (line[i] != '~') {
      out += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '~') {
      out += '~';
      ++i;
    }
  }
  return out;
}

void AppendLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out += line + "\n";
}

std::string WithoutTrailingBlanks(std::string text) {
  while (text.ends_with(' ')) text.pop_back();
  return text;
}

// The text of a marker line after its marker character and one blank.
std::string_view MarkerBody(std::string_view word) {
  // The word must not be empty, since substr(1) would throw; callers have already matched its
  // first character. Just one blank goes, so further indentation stays part of the text.
  std::string_view body = word.substr(1);
  if (body.starts_with(' ')) body.remove_prefix(1);
  return body;
}

}  // namespace

// Errors do not stop the reading, and a text with an error can still be returned, for instance one
// with a wrong kind or a line that is not CP866. An empty errors list is what tells the caller
// that the result is complete.
std::vector<MarkedText> ReadMarkedTexts(const std::string& source, const std::string& file,
                                        std::vector<MarkError>& errors) {
  std::vector<MarkedText> texts;
  bool inHelp = false, open = false;
  MarkedText current;
  auto error = [&](int line, std::string message) {
    errors.push_back({file, line, std::move(message)});
  };
  std::string_view rest = source;
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Without a final newline the rest is the last line; with one, no extra empty line follows it.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    while (line.ends_with(' ')) line.remove_suffix(1);

    if (line.starts_with(kMarker)) {
      std::string_view word = line.substr(kMarker.size());
      if (word.starts_with('<') || word.starts_with('>')) {
        if (!open) {
          error(number, "a wrapper line outside a marked text");
          continue;
        }
        std::string text;
        if (!cp866::FromUtf8(MarkerBody(word), text)) error(number, "the wrapper line is not CP866");
        (word[0] == '<' ? current.before : current.after).push_back(text);
        continue;
      }
      if (word.starts_with('?') || word.starts_with('=')) {
        const bool input = word[0] == '?';
        // Both tests are needed: current keeps its runs after its text is closed, until the next
        // opening marker resets it.
        if (!open || current.runs.empty()) {
          error(number, std::string(input ? "an input" : "a printed") +
                            " line outside a run (it follows \"@#pascal run\")");
          continue;
        }
        std::string text;
        if (!cp866::FromUtf8(MarkerBody(word), text)) error(number, "the run's line is not CP866");
        TextRun& run = current.runs.back();
        (input ? run.input : run.printed).push_back(text);
        continue;
      }
      if (!word.starts_with(' ')) {
        error(number, "unknown marker \"" + std::string(line) + "\"");
        continue;
      }
      word.remove_prefix(1);
      if (word == "end") {
        // A text enters the result here and nowhere else, so one that is never closed, or is cut
        // off by a new section, is reported and dropped.
        current.endLine = number;
        if (!open) error(number, "\"@#pascal end\" without an open text");
        else if (current.shown.empty()) error(number, "a marked text without help lines");
        else texts.push_back(current);
        open = false;
        continue;
      }
      // The blank is part of the test, so "runs" is not taken for a run and ends up below as an
      // unknown kind.
      if (word == kRun || word.starts_with(std::string(kRun) + ' ')) {
        TextRun run;
        run.line = number;
        std::string_view setUp = word.substr(kRun.size());
        if (setUp.starts_with(' ')) setUp.remove_prefix(1);
        if (!cp866::FromUtf8(setUp, run.setUp)) error(number, "the run's statements are not CP866");
        if (!open) {
          error(number, "\"@#pascal run\" outside a marked text");
          continue;
        }
        // The run is kept in spite of these errors, so that its input and printed lines still find
        // a run and raise no errors of their own.
        if (current.refused) error(number, "a text shown as a mistake does not compile, so it has no run");
        if (current.kind == TextKind::kProgram && !run.setUp.empty())
          error(number, "a whole program runs as it stands: its run takes input lines, no statements");
        current.runs.push_back(run);
        continue;
      }
      // The earlier text is lost, because current is overwritten before it was stored.
      if (open) error(number, "a marked text opens inside the one opened at line " +
                                  std::to_string(current.line));
      if (!inHelp) error(number, "a marked text outside @help");
      current = MarkedText{};
      current.file = file;
      current.line = number;
      // The endings are taken off from right to left. "statements refused, remarks from column 30"
      // first gives column 30, then refused, and leaves "statements" to compare with the kinds.
      if (const std::size_t at = word.find(kRemarksFrom); at != std::string_view::npos) {
        const std::string_view column = word.substr(at + kRemarksFrom.size());
        const auto [end, failed] =
            std::from_chars(column.data(), column.data() + column.size(), current.remarkColumn);
        // The number must reach the end of the line, so "30x" is an error. Column 1 is refused
        // too, as it would leave nothing of a line.
        if (failed != std::errc() || end != column.data() + column.size() || current.remarkColumn < 2)
          error(number, "\"" + std::string(kRemarksFrom) + "\" takes a column number above 1");
        word = word.substr(0, at);
      }
      current.refused = word.ends_with(kRefused);
      if (current.refused) word.remove_suffix(kRefused.size());
      if (word == "program") current.kind = TextKind::kProgram;
      else if (word == "declarations") current.kind = TextKind::kDeclarations;
      else if (word == "statements") current.kind = TextKind::kStatements;
      else error(number, "unknown kind \"" + std::string(word) +
                             "\" (program, declarations or statements, then optionally \"" +
                             std::string(kRefused.substr(1)) + "\" and \"" + std::string(kRemarksFrom) +
                             "N\")");
      // Opened even after an error, so that the lines up to the end marker are not reported as
      // stray.
      open = true;
      continue;
    }
    // Other "@#" lines are skipped before the section test, which would otherwise end the open
    // text at them.
    if (line.starts_with("@#")) continue;
    if (line.starts_with("@") && !line.starts_with("@@")) {
      if (open) error(number, "a section starts inside the text opened at line " +
                                  std::to_string(current.line));
      open = false;
      inHelp = line == "@help";
      continue;
    }
    if (!open) continue;
    if (line.starts_with("@@")) line.remove_prefix(1);
    std::string text;
    if (!cp866::FromUtf8(VisibleText(line), text)) error(number, "the line is not CP866");
    // CP866 has one byte a character: a column is a byte.
    if (current.remarkColumn > 0 && static_cast<int>(text.size()) >= current.remarkColumn) {
      // With column 30 a line of 30 or more bytes keeps its first 29, then loses the blanks before
      // the remark. The indentation is still there at this point, so columns count from the page's
      // left edge.
      text.resize(static_cast<std::size_t>(current.remarkColumn - 1));
      while (text.ends_with(' ')) text.pop_back();
    }
    current.shown.push_back(text);
  }
  if (open) error(current.line, "the marked text has no \"@#pascal end\"");

  // The shown text without the indentation its block has on the page.
  for (MarkedText& t : texts) {
    // The smallest indentation is removed from every line: indents of 2, 4 and 2 become 0, 2 and
    // 0. Empty lines are left out, or they would bring it to npos and not to a real width.
    std::size_t indent = std::string::npos;
    for (const std::string& s : t.shown)
      if (!s.empty()) indent = std::min(indent, s.find_first_not_of(' '));
    for (std::string& s : t.shown)
      if (!s.empty()) s.erase(0, indent);
  }
  return texts;
}

// An empty run adds no set-up, so shown declarations get an empty main part.
std::string ProgramOf(const MarkedText& text) { return ProgramOf(text, TextRun{}); }

std::string ProgramOf(const MarkedText& text, const TextRun& run) {
  std::string out;
  if (text.kind == TextKind::kProgram) {
    AppendLines(out, text.before);
    AppendLines(out, text.shown);
    AppendLines(out, text.after);
    return out;
  }
  const std::string setUp = run.setUp.empty() ? "" : run.setUp + "\n";
  out = "program HelpExample;\n";
  AppendLines(out, text.before);
  if (text.kind == TextKind::kDeclarations) {
    AppendLines(out, text.shown);
    AppendLines(out, text.after);
    out += "begin\n" + setUp + "end.\n";
  } else {
    // Set-up "X := 1;" and shown "Writeln(X);" give "begin", "X := 1;", "Writeln(X);", "end.",
    // with any closing wrapper lines just before "end.".
    out += "begin\n" + setUp;
    AppendLines(out, text.shown);
    AppendLines(out, text.after);
    out += "end.\n";
  }
  return out;
}

std::string OutputDifference(const std::vector<std::string>& stated,
                             const std::vector<std::string>& printed) {
  std::string difference;
  const std::size_t lines = std::max(stated.size(), printed.size());
  // Stops at the first difference, since later lines are often just shifted by it.
  for (std::size_t i = 0; i < lines && difference.empty(); ++i) {
    const std::string said = i < stated.size() ? WithoutTrailingBlanks(stated[i]) : "";
    const std::string got = i < printed.size() ? WithoutTrailingBlanks(printed[i]) : "";
    if (i >= stated.size())
      difference = "it prints more than the help says, from line " + std::to_string(i + 1) + ": \"" +
                   cp866::ToUtf8(got) + "\"";
    else if (i >= printed.size())
      difference = "it stops after " + std::to_string(i) + " lines; the help says line " +
                   std::to_string(i + 1) + " is \"" + cp866::ToUtf8(said) + "\"";
    else if (said != got)
      difference = "line " + std::to_string(i + 1) + ": the help says \"" + cp866::ToUtf8(said) +
                   "\", it prints \"" + cp866::ToUtf8(got) + "\"";
  }
  if (difference.empty()) return "";
  difference += "\nit prints:\n";
  for (const std::string& line : printed) difference += "  | " + cp866::ToUtf8(line) + "\n";
  return difference;
}

}  // namespace pascal
