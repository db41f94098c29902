#include "lessons/basic/scratchfilecopy.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/regularfile.h"

namespace {

// A scratch file larger than this is none the lesson made (its statements
// write a line or a record at a time): it is not copied, so that a copy of
// it before each of the kept steps cannot eat the program's memory, and no
// step before it can be taken back.
constexpr off_t kLargestKeptScratchFile = 256 * 1024;

void ReadWholeFile(ScratchFileCopy& c) {
  const int fd = OpenRegularFile(c.name.c_str(), O_RDONLY, 0666, /*noFollow=*/true);
  if (fd < 0) {
    c.foreign = errno != ENOENT;
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size > kLargestKeptScratchFile) {
    ::close(fd);
    c.tooLarge = true;
    return;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[4096];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.insert(bytes.end(), block, block + got);
  }
  ::close(fd);
  c.bytes = std::move(bytes);
}

bool IsRegularFile(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void WriteWholeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const int fd =
      OpenRegularFile(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666, /*noFollow=*/true);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  ::close(fd);
}

}  // namespace

ScratchFileCopy CopyScratchFile(const char* name, bool open, int handle) {
  ScratchFileCopy c;
  c.name = name;
  if (open && handle >= 0) {
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags >= 0) {
      c.accessFlags = flags & (O_ACCMODE | O_APPEND);
      c.offset = ::lseek(handle, 0, SEEK_CUR);
    }
  }
  ReadWholeFile(c);
  return c;
}

RestoredHandle RestoreScratchFile(const ScratchFileCopy& c, bool liveOpen, int liveHandle,
                                  bool copyOpen, int copyHandle) {
  if (liveOpen && liveHandle >= 0) ::close(liveHandle);
  if (c.foreign || c.tooLarge) return {-1, false};
  if (c.bytes)
    WriteWholeFile(c.name, *c.bytes);
  else if (IsRegularFile(c.name))
    ::unlink(c.name.c_str());
  // A handle that was not open, could not be read, or whose file is gone:
  // the variable can hold no handle.
  if (!copyOpen || c.accessFlags < 0) return {copyHandle, false};
  const int fd = OpenRegularFile(c.name.c_str(), c.accessFlags, 0666, /*noFollow=*/true);
  if (fd < 0) return {copyHandle, false};
  ::lseek(fd, c.offset, SEEK_SET);
  return {fd, true};
}
