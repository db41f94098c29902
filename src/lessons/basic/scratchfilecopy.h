// The state copy of a file lesson for step back: its variables, and while
// it runs the bytes of the scratch file it owns with the access mode and
// position of its open handle.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "lessons/lessonrecord.h"
#include "runtime/filevarstate.h"

// A descriptor of the file a file variable had open, kept with the copies
// of the steps and closed with the last of them.
class KeptDescriptor;

// The scratch file of a file lesson: its bytes (none: there was no file),
// and for an open handle its access mode, its position and a descriptor of
// the very file it has open. A name that stands for something else than a
// regular file of the folder (a link, a FIFO, a directory: nothing the
// lesson can open either) is left alone.
struct ScratchFileCopy {
  std::string name;
  bool foreign = false;
  // Not copied (too large, or not readable just now): the file is left as
  // it is, and the step cannot be taken back.
  bool notCopied = false;
  std::optional<std::vector<std::uint8_t>> bytes;
  // The open handle.
  int accessFlags = -1;  // -1: the handle was not open
  off_t offset = 0;
  std::shared_ptr<const KeptDescriptor> handle;  // the same file, kept while the copy lives
  // The handle's file is not the one under the name (erased while open, or
  // the name replaced): its own bytes, when the handle reads and writes.
  bool handleAtName = false;
  std::optional<std::vector<std::uint8_t>> handleBytes;
};

// The copy of the file named, with the state of the handle of a file
// variable that is open (handle, or -1).
ScratchFileCopy CopyScratchFile(const char* name, bool open, int handle);
// Puts the file back. The file variable's bytes have been put back already;
// its handle is the one of the copy's moment, no longer valid: the live
// handle is closed, the file's bytes written back, and an open file opened
// again at its position, at the name or on the kept descriptor's file.
struct RestoredHandle {
  int handle = -1;
  bool open = false;  // false: the variable is to be closed
};
RestoredHandle RestoreScratchFile(const ScratchFileCopy& copy, bool liveOpen, int liveHandle,
                                  bool copyOpen, int copyHandle);
// The file variable's row (row 1) drawn again: a file that could not be
// opened again shows as it is, closed, whatever the last statement's I/O
// result, which would otherwise keep every row as it was.
void ShowFileRowAgain();

// The state copy of the file lesson whose variables are Vars, with the file
// variable Vars.F, owning the scratch file Name.
template <auto& Vars, const char* Name>
constexpr LessonStateCopy FileLessonStateOf() {
  using V = std::remove_cvref_t<decltype(Vars)>;
  struct Copy {
    V vars;
    std::optional<ScratchFileCopy> file;
  };
  return {
      .capture = [](bool running) -> std::shared_ptr<const void> {
        auto c = std::make_shared<Copy>();
        c->vars = Vars;
        // Only the lesson that runs owns its scratch file; elsewhere a file
        // of that name is none of the lesson's business.
        if (running)
          c->file = CopyScratchFile(Name, Vars.F.state.mode != kFileClosed, Vars.F.handle);
        return c;
      },
      .restore =
          [](const void* copy) {
            const Copy& c = *static_cast<const Copy*>(copy);
            const auto live = Vars.F;
            Vars = c.vars;
            if (!c.file) return;
            const RestoredHandle r =
                RestoreScratchFile(*c.file, live.state.mode != kFileClosed, live.handle,
                                   Vars.F.state.mode != kFileClosed, Vars.F.handle);
            Vars.F.handle = r.handle;
            if (r.open) return;
            const bool shownOpen = Vars.F.state.mode != kFileClosed;
            Vars.F.state.mode = kFileClosed;
            if (shownOpen) ShowFileRowAgain();
          },
      .complete =
          [](const void* copy) {
            const Copy& c = *static_cast<const Copy*>(copy);
            return !(c.file && c.file->notCopied);
          },
  };
}
