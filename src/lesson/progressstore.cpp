#include "lesson/progressstore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>

#include "lesson/progressdata.h"
#include "runtime/regularfile.h"
#include "runtime/scratchfiles.h"

namespace {

constexpr const char* kFolderName = "nimbo";
constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
// How long a course waits for another that holds the lock (a write takes
// milliseconds; a course stopped while it holds the lock is not waited for).
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

// The folder's path for the scratch-file records, which remove a
// temporary file left by a signal.
std::string FolderPathOf(int folder) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", folder);
  char path[4096];
  const ssize_t n = ::readlink(link, path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// mkdir -p for the parents of the folder; each one made is closed to others.
bool MakeFolders(const std::string& path) {
  for (std::size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// A name part that no one can foresee, so that nothing can be planted
// under the temporary file's name beforehand.
std::string RandomSuffix() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uint64_t bits = 0;
  try {
    std::random_device source;
    bits = (std::uint64_t{source()} << 32) ^ source();
  } catch (const std::exception&) {
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<std::uint64_t>(::getpid()) << 40;
  }
  std::string suffix;
  for (int i = 0; i < 10; ++i, bits /= sizeof kLetters - 1)
    suffix += kLetters[bits % (sizeof kLetters - 1)];
  return suffix;
}

}  // namespace

bool ProgressKeptOff() {
  const char* value = std::getenv("NIMBO_PROGRESS");
  return value && std::string_view(value) == "off";
}

std::string ProgressFolderPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/" + kFolderName;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/" + kFolderName;
  return {};
}

ProgressFolder OpenProgressFolder(const std::string& path) {
  if (path.empty()) return {-1, FolderRefusal::kNoHome};
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT || !MakeFolders(path)) return {-1, FolderRefusal::kCannotMake};
  } else if (S_ISLNK(info.st_mode)) {
    return {-1, FolderRefusal::kLink};
  } else if (!S_ISDIR(info.st_mode)) {
    return {-1, FolderRefusal::kNotFolder};
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Replaced by a link or a file since it was looked at.
    return {-1, errno == ELOOP ? FolderRefusal::kLink
                : errno == ENOTDIR ? FolderRefusal::kNotFolder
                                   : FolderRefusal::kCannotMake};
  }
  FolderRefusal refusal = FolderRefusal::kNone;
  if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode))
    refusal = FolderRefusal::kNotFolder;
  else if (info.st_uid != ::geteuid())
    refusal = FolderRefusal::kOtherOwner;
  else if ((info.st_mode & 077) != 0)
    refusal = FolderRefusal::kOpenToOthers;
  if (refusal != FolderRefusal::kNone) {
    ::close(fd);
    return {-1, refusal};
  }
  return {fd, FolderRefusal::kNone};
}

ProgressLock::ProgressLock(int folder) {
  const int fd = ::openat(folder, kProgressLockName,
                          O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kFileMode);
  struct stat info {};
  if (fd < 0) return;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until)
      break;
    std::this_thread::sleep_for(kLockRetry);
  }
  ::close(fd);
}

ProgressLock::~ProgressLock() {
  if (fd_ >= 0) ::close(fd_);  // closing gives the lock back
}

ProgressFileRead ReadProgressFile(int folder, std::string& text) {
  const int fd =
      ::openat(folder, kProgressFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ProgressFileRead::kMissing : ProgressFileRead::kUnreadable;
  struct stat info {};
  ProgressFileRead result = ProgressFileRead::kRead;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > static_cast<off_t>(kProgressFileLimit)) {
    result = ProgressFileRead::kUnreadable;
  } else {
    text.clear();
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        result = ProgressFileRead::kUnreadable;
        break;
      }
      if (n == 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > kProgressFileLimit) {
        result = ProgressFileRead::kUnreadable;
        break;
      }
    }
  }
  ::close(fd);
  return result;
}

bool WriteProgressFile(int folder, std::string_view text) {
  std::string name;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    name = std::string(kProgressFileName) + "." + RandomSuffix();
    fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  kFileMode);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  const std::string scratch = FolderPathOf(folder) + "/" + name;
  if (scratch.size() > 1 + name.size()) KeepScratchFile(scratch.c_str());

  bool ok = ::fchmod(fd, kFileMode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::renameat(folder, name.c_str(), folder, kProgressFileName) == 0;
  if (!ok) ::unlinkat(folder, name.c_str(), 0);
  if (scratch.size() > 1 + name.size()) ForgetScratchFile(scratch.c_str());
  if (ok) ::fsync(folder);  // the new name on the disk as well
  return ok;
}

std::string SetAsideProgressFile(int folder, std::string_view stamp) {
  const std::string base = std::string(kProgressFileName) + ".damaged-" + std::string(stamp);
  for (int n = 1; n < 100; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    // A hard link under the new name fails when that name is taken; the
    // old name goes only once the file has its new one.
    if (::linkat(folder, kProgressFileName, folder, name.c_str(), 0) == 0) {
      ::unlinkat(folder, kProgressFileName, 0);
      ::fsync(folder);
      return name;
    }
    if (errno == EEXIST) continue;
    // Where the file system has no hard links: a rename to a name that is
    // free (the lock keeps the other courses of the learner out meanwhile).
    struct stat taken {};
    if (::fstatat(folder, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (::renameat(folder, kProgressFileName, folder, name.c_str()) == 0) {
      ::fsync(folder);
      return name;
    }
    break;
  }
  return {};
}
