#include "runtime/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

int OpenRegularFile(const char* path, int flags, mode_t mode, bool noFollow) {
  const bool truncate = (flags & O_TRUNC) != 0;
  int openFlags = (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC;
  if (noFollow) openFlags |= O_NOFOLLOW;
  const int fd = ::open(path, openFlags, mode);
  if (fd < 0) {
    // O_NOFOLLOW on a link: the name is there, but the course may not use it.
    if (noFollow && errno == ELOOP) errno = EACCES;
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 ||
      (truncate && ::ftruncate(fd, 0) != 0)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}
