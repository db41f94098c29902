#include "runtime/pascalfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "runtime/ioresult.h"
#include "runtime/regularfile.h"

namespace pascal {
namespace {

constexpr std::uint8_t kCtrlZ = 26;
constexpr std::uint8_t kCR = 13;
constexpr std::uint8_t kLF = 10;

template <class File>
std::string NameOf(const File& f) {
  return std::string(f.name, std::min<std::size_t>(f.nameLength, kFileNameLength));
}

template <class File>
bool IsOpen(const File& f) {
  return f.state.mode != kFileClosed;
}

// The handle is released; nothing buffered is written.
template <class File>
void ReleaseHandle(File& f) {
  if (IsOpen(f)) ::close(f.handle);
  f.handle = 0;
  FileVarState closed;
  f.state = closed;
}

template <class File>
void SetName(File& f, std::string_view name) {
  ReleaseHandle(f);
  const std::size_t n = std::min<std::size_t>(name.size(), kFileNameLength);
  std::memset(f.name, 0, sizeof f.name);
  std::memcpy(f.name, name.data(), n);
  f.nameLength = static_cast<std::uint8_t>(n);
  f.assigned = 1;
}

template <class File>
int EraseFile(const File& f) {
  const std::string name = NameOf(f);
  if (::unlink(name.c_str()) == 0) return 0;
  return IOCodeOfOpenError(errno);
}

// Opens the file named in f; the handle, or an I/O result below 0 negated.
// The files of the lessons are the course's own scratch files: never a
// link (which would write through to a file elsewhere), never anything but
// a regular file (a FIFO would block the open for good).
template <class File>
int OpenNamed(const File& f, int flags) {
  const std::string name = NameOf(f);
  const int fd = OpenRegularFile(name.c_str(), flags, 0666, /*noFollow=*/true);
  if (fd >= 0) return fd;
  return -IOCodeOfOpenError(errno);
}

// --- Text files -------------------------------------------------------------

// Output waiting in the buffer goes to the file.
int FlushText(TextFileVar& f) {
  if (f.state.mode != kFileOutput || f.bufEnd == 0) return 0;
  const bool written = WriteAll(f.handle, f.buffer, f.bufEnd);
  f.bufEnd = 0;
  f.bufPos = 0;
  return written ? 0 : kIODiskWriteError;
}

// Input: the buffer refilled when it is used up. False at the end of the
// file; readError tells a failed read from the end.
bool FillText(TextFileVar& f, bool* readError = nullptr) {
  if (f.bufPos < f.bufEnd) return true;
  f.bufPos = 0;
  f.bufEnd = 0;
  ssize_t r;
  do r = ::read(f.handle, f.buffer, kTextBufferSize);
  while (r < 0 && errno == EINTR);
  if (r < 0 && readError) *readError = true;
  if (r <= 0) return false;
  f.bufEnd = static_cast<std::uint8_t>(r);
  return true;
}

// The next input character without taking it; -1 at the end.
int PeekText(TextFileVar& f, bool* readError = nullptr) {
  return FillText(f, readError) ? f.buffer[f.bufPos] : -1;
}

// What the data window shows: the end of line and of file of an input file.
void UpdateText(TextFileVar& f) {
  FileVarState s = f.state;
  s.atEof = 0;
  s.atEoln = 0;
  if (s.mode == kFileInput) {
    const int next = PeekText(f);
    s.atEof = next < 0;
    s.atEoln = next < 0 || next == kCR;
  }
  f.state = s;
}

int CloseText(TextFileVar& f) {
  if (!IsOpen(f)) return kIOFileNotOpen;
  const int result = FlushText(f);
  ReleaseHandle(f);
  f.bufPos = f.bufEnd = 0;
  return result;
}

// Rewrite, Reset and Append: an open file is closed first, then the named
// one opened in the given mode.
int OpenText(TextFileVar& f, int flags, FileVarMode mode) {
  if (!f.assigned) return kIOFileNotAssigned;
  if (IsOpen(f)) CloseText(f);
  const int fd = OpenNamed(f, flags);
  if (fd < 0) return -fd;
  f.handle = fd;
  f.bufPos = f.bufEnd = 0;
  FileVarState s;
  s.mode = mode;
  f.state = s;
  UpdateText(f);
  return 0;
}

int PutText(TextFileVar& f, std::string_view bytes) {
  if (f.state.mode != kFileOutput) return kIONotOpenForOutput;
  for (unsigned char c : bytes) {
    f.buffer[f.bufEnd++] = c;
    if (f.bufEnd == kTextBufferSize) {
      const int result = FlushText(f);
      if (result != 0) return result;
    }
  }
  return 0;
}

// The number text of Read(F, I) and Read(F, R): blanks and line ends
// skipped, then everything up to the next character of code 32 or less;
// only the first `keep` characters are used.
int ReadNumberText(TextFileVar& f, std::string& text, std::size_t keep) {
  text.clear();
  bool readError = false;
  int c;
  while ((c = PeekText(f, &readError)) >= 0 && c <= ' ') ++f.bufPos;
  while ((c = PeekText(f, &readError)) > ' ') {
    if (text.size() < keep) text += static_cast<char>(c);
    ++f.bufPos;
  }
  return readError ? kIODiskReadError : 0;
}

// A real number needs a digit before its exponent: "-", "." and "E5" are
// no numbers.
bool HasMantissaDigit(std::string_view text) {
  for (char c : text) {
    if (c == 'E' || c == 'e') return false;
    if (c >= '0' && c <= '9') return true;
  }
  return false;
}

// --- Typed files ------------------------------------------------------------

std::int64_t SizeInBytes(const TypedFileVar& f) {
  struct stat st {};
  if (::fstat(f.handle, &st) != 0) return 0;
  return st.st_size;
}

void UpdateTyped(TypedFileVar& f) {
  FileVarState s;
  s.mode = f.state.mode;
  if (IsOpen(f) && f.recordSize > 0) {
    const std::int64_t size = SizeInBytes(f);
    const std::int64_t position = f.position;
    s.position = position / f.recordSize;
    s.size = size / f.recordSize;
    s.atEof = position >= size;
  }
  f.state = s;
}

int OpenTyped(TypedFileVar& f, int flags, std::uint16_t recordSize) {
  if (!f.assigned) return kIOFileNotAssigned;
  if (IsOpen(f)) ReleaseHandle(f);
  const int fd = OpenNamed(f, flags);
  if (fd < 0) return -fd;
  f.handle = fd;
  f.recordSize = recordSize;
  f.position = 0;
  FileVarState s;
  s.mode = kFileInOut;
  f.state = s;
  UpdateTyped(f);
  return 0;
}

}  // namespace

void Drop(TextFileVar& f) {
  ReleaseHandle(f);
  std::memset(static_cast<void*>(&f), 0, sizeof f);
}

void Drop(TypedFileVar& f) {
  ReleaseHandle(f);
  std::memset(static_cast<void*>(&f), 0, sizeof f);
}

int Assign(TextFileVar& f, std::string_view name) {
  SetName(f, name);
  f.bufPos = f.bufEnd = 0;
  return 0;
}

int Assign(TypedFileVar& f, std::string_view name) {
  SetName(f, name);
  f.position = 0;
  return 0;
}

int Erase(const TextFileVar& f) { return EraseFile(f); }
int Erase(const TypedFileVar& f) { return EraseFile(f); }

int Rewrite(TextFileVar& f) { return OpenText(f, O_WRONLY | O_CREAT | O_TRUNC, kFileOutput); }

int Reset(TextFileVar& f) { return OpenText(f, O_RDONLY, kFileInput); }

int Append(TextFileVar& f) {
  const int result = OpenText(f, O_RDWR, kFileOutput);
  if (result != 0) return result;
  // The write position goes to the end, or to a Ctrl-Z in the last block,
  // which then ends the file.
  const off_t size = ::lseek(f.handle, 0, SEEK_END);
  off_t end = size < 0 ? 0 : size;
  const off_t blockStart = std::max<off_t>(0, end - kTextBufferSize);
  std::uint8_t block[kTextBufferSize];
  const ssize_t got = ::pread(f.handle, block, static_cast<std::size_t>(end - blockStart),
                              blockStart);
  for (ssize_t i = 0; i < got; ++i) {
    if (block[i] == kCtrlZ) {
      end = blockStart + i;
      if (::ftruncate(f.handle, end) != 0) {
        CloseText(f);
        return kIODiskWriteError;
      }
      break;
    }
  }
  ::lseek(f.handle, end, SEEK_SET);
  return 0;
}

int Close(TextFileVar& f) { return CloseText(f); }

int ReadChar(TextFileVar& f, std::uint8_t& c) {
  c = kCtrlZ;
  if (f.state.mode != kFileInput) return kIONotOpenForInput;
  bool readError = false;
  const int next = PeekText(f, &readError);
  if (next >= 0) {
    c = static_cast<std::uint8_t>(next);
    ++f.bufPos;
  }
  UpdateText(f);
  return readError ? kIODiskReadError : 0;
}

int ReadInteger(TextFileVar& f, std::int16_t& i) {
  i = 0;
  if (f.state.mode != kFileInput) return kIONotOpenForInput;
  std::string text;
  int result = ReadNumberText(f, text, 32);
  if (result == 0 && !text.empty()) {
    const ValResult v = Val(text);
    if (v.code != 0) result = kIOInvalidNumber;
    else i = v.value;
  }
  UpdateText(f);
  return result;
}

int ReadReal(TextFileVar& f, Real& r) {
  r = Real{};
  if (f.state.mode != kFileInput) return kIONotOpenForInput;
  std::string text;
  int result = ReadNumberText(f, text, 64);
  if (result == 0 && !text.empty()) {
    Real value;
    int errorPosition = 0;
    if (!HasMantissaDigit(text) || !ParseReal(text, value, errorPosition))
      result = kIOInvalidNumber;
    else
      r = value;
  }
  UpdateText(f);
  return result;
}

int ReadString(TextFileVar& f, std::string& s, int max) {
  s.clear();
  if (f.state.mode != kFileInput) return kIONotOpenForInput;
  bool readError = false;
  int c;
  while (static_cast<int>(s.size()) < max && (c = PeekText(f, &readError)) >= 0 && c != kCR) {
    s += static_cast<char>(c);
    ++f.bufPos;
  }
  UpdateText(f);
  return readError ? kIODiskReadError : 0;
}

int Readln(TextFileVar& f) {
  if (f.state.mode != kFileInput) return kIONotOpenForInput;
  bool readError = false;
  int c;
  while ((c = PeekText(f, &readError)) >= 0) {
    ++f.bufPos;
    if (c == kCR) {
      if (PeekText(f, &readError) == kLF) ++f.bufPos;
      break;
    }
  }
  UpdateText(f);
  return readError ? kIODiskReadError : 0;
}

int WriteChar(TextFileVar& f, std::uint8_t c) {
  const char ch = static_cast<char>(c);
  return PutText(f, std::string_view(&ch, 1));
}

int WriteInteger(TextFileVar& f, std::int16_t i) { return PutText(f, Str(i)); }

int WriteReal(TextFileVar& f, const Real& r) { return PutText(f, RealToFloat(r, 17)); }

int WriteString(TextFileVar& f, std::string_view s) { return PutText(f, s); }

int Writeln(TextFileVar& f) { return PutText(f, "\r\n"); }

bool Eof(TextFileVar& f) { return f.state.mode == kFileInput && PeekText(f) < 0; }

bool Eoln(TextFileVar& f) {
  if (f.state.mode != kFileInput) return false;
  const int next = PeekText(f);
  return next < 0 || next == kCR;
}

int Rewrite(TypedFileVar& f, std::uint16_t recordSize) {
  return OpenTyped(f, O_RDWR | O_CREAT | O_TRUNC, recordSize);
}

int Reset(TypedFileVar& f, std::uint16_t recordSize) {
  return OpenTyped(f, O_RDWR, recordSize);
}

int Close(TypedFileVar& f) {
  if (!IsOpen(f)) return kIOFileNotOpen;
  ReleaseHandle(f);
  return 0;
}

int ReadRecord(TypedFileVar& f, void* rec) {
  if (!IsOpen(f)) return kIOFileNotOpen;
  const std::int64_t size = SizeInBytes(f);
  std::int64_t position = f.position;
  int result = kIODiskReadError;
  if (position < size) {
    const std::size_t want = f.recordSize;
    std::vector<std::uint8_t> bytes(want);
    ssize_t got;
    do got = ::pread(f.handle, bytes.data(), want, position);
    while (got < 0 && errno == EINTR);
    if (got > 0) {
      std::memcpy(rec, bytes.data(), static_cast<std::size_t>(got));
      position += got;
      if (static_cast<std::size_t>(got) == want) result = 0;
      else position = size;
    }
  }
  f.position = position;
  UpdateTyped(f);
  return result;
}

int WriteRecord(TypedFileVar& f, const void* rec) {
  if (!IsOpen(f)) return kIOFileNotOpen;
  const std::size_t want = f.recordSize;
  const auto* bytes = static_cast<const std::uint8_t*>(rec);
  std::int64_t position = f.position;
  std::size_t done = 0;
  while (done < want) {
    const ssize_t w = ::pwrite(f.handle, bytes + done, want - done, position + done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += static_cast<std::size_t>(w);
  }
  f.position = position + static_cast<std::int64_t>(done);
  UpdateTyped(f);
  return done == want ? 0 : kIODiskWriteError;
}

int Seek(TypedFileVar& f, std::uint32_t n) {
  if (!IsOpen(f)) return kIOFileNotOpen;
  f.position = static_cast<std::int64_t>(n) * f.recordSize;
  UpdateTyped(f);
  return 0;
}

std::int64_t FilePos(const TypedFileVar& f) {
  return IsOpen(f) && f.recordSize > 0 ? f.position / f.recordSize : 0;
}

std::int64_t FileSize(const TypedFileVar& f) {
  return IsOpen(f) && f.recordSize > 0 ? SizeInBytes(f) / f.recordSize : 0;
}

bool Eof(const TypedFileVar& f) { return IsOpen(f) && f.position >= SizeInBytes(f); }

}  // namespace pascal
