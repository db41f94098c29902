#include "lessons/basic/scratchfilecopy.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lesson/vartable.h"
#include "runtime/regularfile.h"

// A descriptor of the file a file variable had open, kept by the copies of
// the steps: it is closed when the last of them is dropped (taken back,
// pushed out of the history, or forgotten when the lesson ends).
class KeptDescriptor {
 public:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
  };
  KeptDescriptor(int fd, Identity file, int accessFlags)
      : fd_(fd), file_(file), accessFlags_(accessFlags) {}
  KeptDescriptor(const KeptDescriptor&) = delete;
  KeptDescriptor& operator=(const KeptDescriptor&) = delete;
  ~KeptDescriptor() { ::close(fd_); }
  int get() const { return fd_; }
  // Serves for a handle on the same file with the same access: the position
  // is set anew whenever a handle is made from it.
  bool Serves(Identity file, int accessFlags) const {
    return file == file_ && accessFlags == accessFlags_;
  }

 private:
  int fd_;
  Identity file_;
  int accessFlags_;
};

namespace {

using FileIdentity = KeptDescriptor::Identity;

// A scratch file larger than this is none the lesson made (its statements
// write a line or a record at a time): it is not copied, so that a copy of
// it before each of the kept steps cannot eat the program's memory, and no
// step before it can be taken back.
constexpr off_t kLargestKeptScratchFile = 256 * 1024;

// Which file a descriptor has open.
std::optional<FileIdentity> IdentityOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

// The steps taken one after another while F keeps its file open share one
// kept descriptor, so that the history holds a descriptor for each file F
// had open rather than one for each step.
std::shared_ptr<const KeptDescriptor> KeepDescriptor(int handle, FileIdentity file,
                                                     int accessFlags) {
  static std::weak_ptr<const KeptDescriptor> last;
  if (auto kept = last.lock(); kept && kept->Serves(file, accessFlags)) return kept;
  const int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  auto kept = std::make_shared<const KeptDescriptor>(fd, file, accessFlags);
  last = kept;
  return kept;
}

// The bytes of an open descriptor's file, read from its start; nullopt when
// it is larger than any scratch file the lesson makes, or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadAllOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size > kLargestKeptScratchFile) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[4096];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.insert(bytes.end(), block, block + got);
    at += got;
  }
  return bytes;
}

// The bytes under the name; the file they are in.
std::optional<FileIdentity> ReadWholeFile(ScratchFileCopy& c) {
  struct stat info {};
  if (::lstat(c.name.c_str(), &info) != 0 && errno == ENOENT) return std::nullopt;  // no file
  const int fd = OpenRegularFile(c.name.c_str(), O_RDONLY, 0666, /*noFollow=*/true);
  if (fd < 0) {
    // Refused (EACCES): something else than a file of the lesson's stands
    // under the name. Any other failure (no descriptor left) keeps nothing.
    c.foreign = errno == EACCES;
    c.notCopied = errno != ENOENT && errno != EACCES;
    return std::nullopt;
  }
  const std::optional<FileIdentity> file = IdentityOf(fd);
  c.bytes = ReadAllOf(fd);
  c.notCopied = !c.bytes;
  ::close(fd);
  return file;
}

bool IsRegularFile(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

void WriteWholeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const int fd =
      OpenRegularFile(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666, /*noFollow=*/true);
  if (fd < 0) return;
  WriteAll(fd, bytes);
  ::close(fd);
}

bool Writable(int accessFlags) { return (accessFlags & O_ACCMODE) != O_RDONLY; }

// The handle of the copy's moment, open again: at the name when the name
// held the handle's file and has just got its bytes back; else on the kept
// descriptor's file (erased since, or its name replaced), its bytes put back
// through the handle. -1 when neither is possible.
int ReopenHandle(const ScratchFileCopy& c) {
  if (c.accessFlags < 0) return -1;
  if (c.handleAtName) {
    const int fd = OpenRegularFile(c.name.c_str(), c.accessFlags, 0666, /*noFollow=*/true);
    if (fd >= 0) {
      ::lseek(fd, c.offset, SEEK_SET);
      return fd;
    }
  }
  if (!c.handle) return -1;
  const int fd = ::fcntl(c.handle->get(), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return -1;
  const std::optional<std::vector<std::uint8_t>>& bytes = c.handleAtName ? c.bytes : c.handleBytes;
  if (bytes && Writable(c.accessFlags) && ::ftruncate(fd, 0) == 0) WriteAll(fd, *bytes);
  ::lseek(fd, c.offset, SEEK_SET);
  return fd;
}

}  // namespace

ScratchFileCopy CopyScratchFile(const char* name, bool open, int handle) {
  ScratchFileCopy c;
  c.name = name;
  const std::optional<FileIdentity> nameFile = ReadWholeFile(c);
  if (!open || handle < 0) return c;
  const int flags = ::fcntl(handle, F_GETFL);
  if (flags < 0) return c;
  c.accessFlags = flags & (O_ACCMODE | O_APPEND);
  c.offset = ::lseek(handle, 0, SEEK_CUR);
  const std::optional<FileIdentity> handleFile = IdentityOf(handle);
  if (handleFile) c.handle = KeepDescriptor(handle, *handleFile, c.accessFlags);
  c.handleAtName = handleFile && nameFile == handleFile;
  // Only a handle that writes can have changed its file since; one that
  // only reads finds it as it was. One that only writes cannot read it back
  // either: what it wrote stays, in a file no name leads the lesson to.
  if (!c.handleAtName && (c.accessFlags & O_ACCMODE) == O_RDWR) {
    c.handleBytes = ReadAllOf(handle);
    if (!c.handleBytes) c.notCopied = true;
  }
  return c;
}

RestoredHandle RestoreScratchFile(const ScratchFileCopy& c, bool liveOpen, int liveHandle,
                                  bool copyOpen, int copyHandle) {
  if (liveOpen && liveHandle >= 0) ::close(liveHandle);
  if (c.notCopied) return {-1, false};
  if (c.bytes)
    WriteWholeFile(c.name, *c.bytes);
  else if (!c.foreign && IsRegularFile(c.name))
    ::unlink(c.name.c_str());
  if (!copyOpen) return {copyHandle, false};
  // A handle that could not be read, or whose file is gone: the variable
  // can hold no handle.
  const int fd = ReopenHandle(c);
  if (fd < 0) return {copyHandle, false};
  return {fd, true};
}

void ShowFileRowAgain() {
  const std::uint16_t result = VarTable.LessonIOResult;
  VarTable.LessonIOResult = 0;
  DrawVarRow(1);
  VarTable.LessonIOResult = result;
}
