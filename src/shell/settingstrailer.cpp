#include "shell/settingstrailer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "runtime/cp866.h"
#include "runtime/regularfile.h"

namespace {

constexpr std::uint8_t kMarkerLength = kSettingsMarkerSize - 1;

}  // namespace

std::string SettingsMarker() {
  return std::string(1, static_cast<char>(kMarkerLength)) + "Старт сохр-ния констант."_cp;
}

long FindSettingsMarker(const std::uint8_t* bytes, std::size_t size, long base) {
  const std::string marker = SettingsMarker();
  std::size_t i = 0;
  while (i < size) {
    if (bytes[i] != kMarkerLength) {
      ++i;
      continue;
    }
    std::size_t matched = 1;
    while (matched < marker.size() && i + matched < size &&
           bytes[i + matched] == static_cast<std::uint8_t>(marker[matched]))
      ++matched;
    if (matched == marker.size()) return base + static_cast<long>(i);
    // The scan goes on after the byte that did not match.
    i += matched + 1;
  }
  return -1;
}

bool ReadFileTail(const std::string& path, long span, FileTail& tail) {
  // Whatever lies under the name, the read never waits: only a regular file
  // is read.
  const int fd = OpenRegularFile(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat info {};
  bool whole = ::fstat(fd, &info) == 0;
  if (whole) {
    const long size = static_cast<long>(info.st_size);
    tail.base = std::max(0L, size - span);
    tail.bytes.resize(static_cast<std::size_t>(size - tail.base));
    std::size_t done = 0;
    while (whole && done < tail.bytes.size()) {
      const ssize_t n = ::pread(fd, tail.bytes.data() + done, tail.bytes.size() - done,
                                tail.base + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      whole = n > 0;
      if (whole) done += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  return whole;
}

long FindSettingsMarker(const std::string& path) {
  FileTail tail;
  if (!ReadFileTail(path, kSettingsSearchSpan, tail)) return -1;
  return FindSettingsMarker(tail.bytes.data(), tail.bytes.size(), tail.base);
}

std::vector<std::uint8_t> SettingsTrailer(const SettingsBlock& block) {
  std::vector<std::uint8_t> trailer(1 + kSettingsMarkerFromEnd, 0);
  const std::string marker = SettingsMarker();
  std::copy(marker.begin(), marker.end(), trailer.begin() + 1);
  const auto bytes = SettingsToBytes(block);
  std::copy(bytes.begin(), bytes.end(), trailer.begin() + 1 + kSettingsMarkerSize);
  return trailer;
}
