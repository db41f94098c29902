/*
 * Turns the marked texts of a help page into programs a compiler can take. ReadMarkedTexts walks
 * the page once, line by line, keeping track of whether it is inside @help and whether a text is
 * open, and gathers wrapper and shown lines into the current text until its end marker. A broken
 * marker is recorded and the reading goes on, so one call can report several errors. The common
 * indentation goes in a second pass, after which ProgramOf joins the stored lines with the header,
 * begin and end that the kind needs.
 */
#include "pascal/helpprograms.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <string_view>

#include "runtime/cp866.h"

namespace pascal {

namespace {

// Has no trailing blank on purpose: the character after it tells a wrapper line ("<" or ">") from
// a command (a blank), and anything else is an unknown marker.
constexpr std::string_view kMarker = "@#pascal";
constexpr std::string_view kRefused = " refused";
constexpr std::string_view kRemarksFrom = ", remarks from column ";

// A help line as the viewer shows it: "~" switches dropped, "~~" a tilde.
std::string VisibleText(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '~') {
      out += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '~') {
      out += '~';
      // Steps over the second tilde, which would otherwise be read again as a switch or as half of
      // another pair.
      ++i;
    }
  }
  return out;
}

void AppendLines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out += line + "\n";
}

}  // namespace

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
    // The last line may lack its line end; then everything left is taken. A line end at the very
    // end of the source adds no empty line.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // The CR has to go first, since it would hide the blanks before it from the next step.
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
        std::string_view body = word.substr(1);
        // Only one blank is the separator; further ones are kept as the indentation of the wrapper
        // line.
        if (body.starts_with(' ')) body.remove_prefix(1);
        if (!cp866::FromUtf8(body, text)) error(number, "the wrapper line is not CP866");
        (word[0] == '<' ? current.before : current.after).push_back(text);
        continue;
      }
      if (!word.starts_with(' ')) {
        error(number, "unknown marker \"" + std::string(line) + "\"");
        continue;
      }
      word.remove_prefix(1);
      // An end marker closes the text in every case, but a text without shown lines is not stored,
      // even if it has wrapper lines.
      if (word == "end") {
        if (!open) error(number, "\"@#pascal end\" without an open text");
        else if (current.shown.empty()) error(number, "a marked text without help lines");
        else texts.push_back(current);
        open = false;
        continue;
      }
      if (open) error(number, "a marked text opens inside the one opened at line " +
                                  std::to_string(current.line));
      if (!inHelp) error(number, "a marked text outside @help");
      // Starting afresh drops a text that was still open, after its error above.
      current = MarkedText{};
      current.file = file;
      current.line = number;
      // The remark clause stands last, so it is cut off before the refused flag is looked for:
      // "declarations refused, remarks from column 19" gives 19, then the flag, then the bare
      // kind.
      if (const std::size_t at = word.find(kRemarksFrom); at != std::string_view::npos) {
        const std::string_view column = word.substr(at + kRemarksFrom.size());
        const auto [end, failed] =
            std::from_chars(column.data(), column.data() + column.size(), current.remarkColumn);
        // The number must fill the rest of the line, so "19x" fails; column 1 would leave nothing
        // of the longer lines.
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
      // Opens even after an error in the marker, so that its end marker does not raise a second
      // one.
      open = true;
      continue;
    }
    // Other comments are skipped inside an open text too and never become shown lines.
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
      // Columns count on the visible line, indentation included, which is why the indentation goes
      // only later. With column 19, 18 bytes stay.
      text.resize(static_cast<std::size_t>(current.remarkColumn - 1));
      while (text.ends_with(' ')) text.pop_back();
    }
    current.shown.push_back(text);
  }
  if (open) error(current.line, "the marked text has no \"@#pascal end\"");

  // The shown text without the indentation its block has on the page.
  for (MarkedText& t : texts) {
    // The smallest indentation of the nonempty lines is removed from each of them: lines indented
    // by 4 and 6 blanks end up with 0 and 2.
    std::size_t indent = std::string::npos;
    for (const std::string& s : t.shown)
      if (!s.empty()) indent = std::min(indent, s.find_first_not_of(' '));
    for (std::string& s : t.shown)
      if (!s.empty()) s.erase(0, indent);
  }
  return texts;
}

std::string ProgramOf(const MarkedText& text) {
  std::string out;
  if (text.kind == TextKind::kProgram) {
    AppendLines(out, text.before);
    AppendLines(out, text.shown);
    AppendLines(out, text.after);
    return out;
  }
  out = "program HelpExample;\n";
  AppendLines(out, text.before);
  if (text.kind == TextKind::kDeclarations) {
    AppendLines(out, text.shown);
    AppendLines(out, text.after);
    out += "begin\nend.\n";
  } else {
    // For statements the lines in before are declarations and must precede begin, while those in
    // after complete the body and stay inside it.
    out += "begin\n";
    AppendLines(out, text.shown);
    AppendLines(out, text.after);
    out += "end.\n";
  }
  return out;
}

}  // namespace pascal
