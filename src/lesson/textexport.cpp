#include "lesson/textexport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "console/console.h"
#include "lesson/input.h"
#include "lesson/msgbox.h"
#include "runtime/cp866.h"
#include "runtime/heap.h"
#include "runtime/regularfile.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/textutil.h"
#include "screen/windows.h"

namespace {

const std::string kNamePrompt = "Куда записать:             "_cp;
const std::string kFileExists = "Уже имеется в наличии.  "_cp;
const std::string kCannotOpen = "Не открыть "_cp;
const std::string kWriteFailed = "Сбоит по записи  "_cp;
const std::string kCannotClose = "Не закрыть  "_cp;

constexpr char kColourSwitch = '\x02';  // normal <-> high inside a help line
constexpr int kNameColumn = 17;         // the name field in the prompt box
constexpr int kMaxNameLength = 12;
constexpr std::size_t kScreenSaveSize = 4096;

// A line as it goes into a file: without colour switches, in UTF-8 for the
// editors of this system (the box and line characters as their Unicode
// forms), ended by a line feed.
std::string PlainLine(std::string_view line) {
  std::string out;
  for (char c : line)
    if (c != kColourSwitch) out += c;
  return cp866::ToUtf8(out) + "\n";
}

// Only a plain name in the current directory is a name the learner may
// write to: the course keeps its files there.
bool PlainFileName(std::string_view name) {
  return name.find('/') == std::string_view::npos;
}

// Writes the lines into a new file; an existing file is never overwritten,
// and no link is followed (O_EXCL).
void WriteLinesFile(const std::string& name, std::span<const std::string> lines) {
  const int fd = PlainFileName(name)
                     ? OpenRegularFile(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666)
                     : -1;
  if (fd < 0) {
    ShowError(kCannotOpen + name + ".");
    return;
  }
  for (const std::string& line : lines) {
    if (!WriteAll(fd, PlainLine(line))) {
      ShowError(kWriteFailed + name + ".");
      break;
    }
  }
  if (::close(fd) != 0) ShowError(kCannotClose + name + ".");
}

}  // namespace

void ExportTextLines(std::span<const std::string> lines) {
  ShowPrompt(kNamePrompt);
  GotoWindowXY(kNameColumn, 1);
  const std::string name = EditLine(CharSet{}, kMaxNameLength);
  ClosePrompt();

  HeapBlock saved;
  if (saved.Allocate(kScreenSaveSize)) CopyFromScreen(0, saved.data(), console::kScreenBytes);

  if (!name.empty() && PlainFileName(name) && FileExists(name))
    ShowError(kFileExists);
  else if (!Keys.HotKeyHit && !name.empty())
    WriteLinesFile(name, lines);

  if (saved) CopyToScreen(saved.data(), 0, console::kScreenBytes);
}
