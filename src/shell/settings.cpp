#include "shell/settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "console/console.h"
#include "lesson/msgbox.h"
#include "runtime/cp866.h"
#include "runtime/programend.h"
#include "runtime/regularfile.h"
#include "runtime/scratchfiles.h"
#include "screen/ioerror.h"
#include "screen/textutil.h"

const std::string kProgramFileName = "NIMBO.EXE";

namespace {

// A failed step of reading or writing the program file, with its code.
struct FileFailure {
  int code;
};

class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { if (fd_ >= 0) ::close(fd_); }
  int get() const { return fd_; }
  // Closes now; false when closing reported an error.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool ReadAll(int fd, std::uint8_t* out, std::size_t size, off_t at) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, out, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
  return true;
}

// True when the whole block follows the marker inside the bytes.
bool BlockFits(long markerAt, long base, std::size_t size) {
  return markerAt >= base &&
         static_cast<std::size_t>(markerAt - base) + kSettingsMarkerSize + kSettingsBlockSize <=
             size;
}

std::string IOFailureMessage(int code) {
  return FileErrorMessage(code, kProgramFileName);
}

// A save must not fail on a file the learner cannot write: a write-protected
// program file stops the program as a failed open would. (A running program
// file reports that it is busy, which is no refusal.)
void RequireWritable(const std::string& path) {
  if (::access(path.c_str(), W_OK) != 0 && errno != ETXTBSY)
    throw FileFailure{IOCodeOfOpenError(errno)};
}

std::vector<std::uint8_t> ReadWholeFile(int fd, std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  if (!ReadAll(fd, bytes.data(), size, 0)) throw FileFailure{kIODiskReadError};
  return bytes;
}

// Writes the program file anew beside itself, with the block replaced, and
// renames it over the old one: the running program file is never written,
// and an interrupted save leaves the old file whole. The new file gets a
// fresh name that nobody can foresee, made only if nothing of that name
// exists (so no link planted beside the program is ever followed); it is
// removed on every failure, and noted as a scratch file meanwhile, so that
// a signal does not leave it behind either. False (nothing written) when
// the block does not fit in the file.
bool RewriteProgramFile(const std::filesystem::path& target, long blockAt,
                        const std::array<std::uint8_t, kSettingsBlockSize>& block) {
  FileHandle original(OpenRegularFile(target.c_str(), O_RDONLY));
  struct stat info {};
  if (original.get() < 0) throw FileFailure{IOCodeOfOpenError(errno)};
  if (::fstat(original.get(), &info) != 0) throw FileFailure{kIODiskReadError};
  std::vector<std::uint8_t> bytes =
      ReadWholeFile(original.get(), static_cast<std::size_t>(info.st_size));
  original.Close();
  if (!BlockFits(blockAt - kSettingsMarkerSize, 0, bytes.size())) return false;
  std::copy(block.begin(), block.end(), bytes.begin() + blockAt);

  std::string temporary = target.string() + ".XXXXXX";
  FileHandle out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) throw FileFailure{IOCodeOfOpenError(errno)};
  // Held until the new file is closed: another course starting in the same
  // folder meanwhile leaves it alone (RemoveStaleSaveCopies).
  ::flock(out.get(), LOCK_SH);
  KeepScratchFile(temporary.c_str());
  const auto fail = [&](int code) {
    ::unlink(temporary.c_str());
    ForgetScratchFile(temporary.c_str());
    throw FileFailure{code};
  };
  if (::fchmod(out.get(), info.st_mode & 07777) != 0) fail(kIOAccessDenied);
  if (!WriteAll(out.get(), bytes.data(), bytes.size())) fail(kIODiskWriteError);
  if (::fsync(out.get()) != 0) fail(kIODiskWriteError);
  if (!out.Close()) fail(kIODiskWriteError);
  if (::rename(temporary.c_str(), target.c_str()) != 0) fail(IOCodeOfOpenError(errno));
  ForgetScratchFile(temporary.c_str());

  // The new name on the disk as well.
  FileHandle directory(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
  return true;
}

// The program file itself, when NIMBO.EXE is a link to it.
std::filesystem::path ProgramFileTarget() {
  std::error_code error;
  std::filesystem::path target = std::filesystem::canonical(kProgramFileName, error);
  if (error) target = std::filesystem::absolute(kProgramFileName, error);
  return target;
}

// A save's new file is named NIMBO.EXE, a dot and six letters or digits.
bool IsSaveCopyName(std::string_view name) {
  const std::string_view program = kProgramFileName;
  if (name.size() != program.size() + 7 || name.substr(0, program.size()) != program ||
      name[program.size()] != '.')
    return false;
  return std::all_of(name.end() - 6, name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// How long a save's new file stays untouched before it counts as left by a
// save that never finished: a save writes it in a moment.
constexpr std::time_t kStaleSaveCopyAge = 60;

// True when the entry is a save's new file that no save is writing: a
// regular file of the learner's (never what a link points to), last written
// over a minute ago, and not locked by a save.
bool IsStaleSaveCopy(int folder, const char* name) {
  struct stat seen {};
  if (::fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode) ||
      seen.st_uid != ::geteuid())
    return false;
  if (std::time(nullptr) - seen.st_mtime < kStaleSaveCopyAge) return false;
  FileHandle copy(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  if (copy.get() < 0 || ::fstat(copy.get(), &opened) != 0 || opened.st_dev != seen.st_dev ||
      opened.st_ino != seen.st_ino)
    return false;
  return ::flock(copy.get(), LOCK_EX | LOCK_NB) == 0;
}

}  // namespace

long FindSettingsMarker() { return FindSettingsMarker(kProgramFileName); }

void RemoveStaleSaveCopies() {
  DIR* folder = ::opendir(ProgramFileTarget().parent_path().c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    if (IsSaveCopyName(entry->d_name) && IsStaleSaveCopy(::dirfd(folder), entry->d_name))
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

void SaveSettings() {
  if (!FileExists(kProgramFileName)) {
    ShowError("Не  найден NIMBO.EXE."_cp);
    return;
  }
  ShowPrompt("Сохр. изменений "_cp);
  try {
    RequireWritable(kProgramFileName);
    const long marker = FindSettingsMarker();
    SettingsBlock saved = SavedSettings;
    saved.snowWait = console::SnowWait() ? 1 : 0;
    saved.savedMark = 1;
    if (marker >= 0 && RewriteProgramFile(ProgramFileTarget(), marker + kSettingsMarkerSize,
                                          SettingsToBytes(saved)))
      SavedSettings = saved;
    else
      ShowError("Плохой файл NIMBO.EXE."_cp);
  } catch (const FileFailure& failure) {
    Fatal(IOFailureMessage(failure.code));
  }
  ClosePrompt();
}

bool LoadSettingsFromProgramFile(const std::string& path) {
  FileTail tail;
  if (!ReadFileTail(path, kSettingsSearchSpan, tail)) return false;
  const long marker = FindSettingsMarker(tail.bytes.data(), tail.bytes.size(), tail.base);
  if (marker < 0 || !BlockFits(marker, tail.base, tail.bytes.size())) return false;
  SavedSettings = SettingsFromBytes(tail.bytes.data() + (marker - tail.base) + kSettingsMarkerSize);
  return true;
}
