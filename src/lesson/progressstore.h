// Where the learner's progress is kept and how its file is touched: the
// folder $XDG_STATE_HOME/nimbo (by default ~/.local/state/nimbo), the
// learner's own and closed to others; the file "progress" in it, replaced
// whole by a fresh temporary file that is synced and renamed over it; a
// lock around every read-merge-write, so that two courses of one learner
// take turns; a file that cannot be read is renamed aside, never removed.
#pragma once

#include <string>
#include <string_view>

inline constexpr const char* kProgressFileName = "progress";
inline constexpr const char* kProgressLockName = "progress.lock";

// True when NIMBO_PROGRESS=off asks the course to keep nothing.
bool ProgressKeptOff();

// The one place the progress folder is named: $XDG_STATE_HOME/nimbo when
// XDG_STATE_HOME is an absolute path, else $HOME/.local/state/nimbo; empty
// when neither can be had.
std::string ProgressFolderPath();

// Why a folder is not used.
enum class FolderRefusal {
  kNone,
  kNoHome,        // no folder can be named
  kCannotMake,    // it is missing and cannot be made
  kLink,          // a symbolic link stands under its name
  kNotFolder,     // something else stands under its name
  kOtherOwner,    // it belongs to someone else
  kOpenToOthers,  // others may read, write or enter it
};

// The open folder; fd -1 with the refusal when it is not used.
struct ProgressFolder {
  int fd = -1;
  FolderRefusal refusal = FolderRefusal::kNone;
};

// Opens the folder, making it (mode 0700, with its missing parents) when it
// does not exist. The caller closes fd.
ProgressFolder OpenProgressFolder(const std::string& path);

// An exclusive lock of the folder's progress, held while the object lives.
// Waits a little for another course that holds it; not held after that.
class ProgressLock {
 public:
  explicit ProgressLock(int folder);
  ~ProgressLock();
  ProgressLock(const ProgressLock&) = delete;
  ProgressLock& operator=(const ProgressLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

enum class ProgressFileRead {
  kMissing,     // no file: a new progress
  kRead,        // text holds the file
  kUnreadable,  // a link, not a plain file, too large, or a read error
};
ProgressFileRead ReadProgressFile(int folder, std::string& text);

// Replaces the file by a new one holding text: written to a fresh
// temporary file in the folder (mode 0600), synced, renamed over the file,
// then the folder synced. False, with the old file as it was and no
// temporary file left, when any step fails.
bool WriteProgressFile(int folder, std::string_view text);

// Renames the file to "progress.damaged-<stamp>" (with "-2", "-3" ... when
// that name is taken); the name given, or empty when it could not be done.
std::string SetAsideProgressFile(int folder, std::string_view stamp);
