// The state at the start of every file variable: the Pascal file layer keeps
// it up to date after each operation, and the data window reads it. All
// bytes zero is a closed file (also a file not yet assigned).
#pragma once

#include <cstdint>

enum FileVarMode : std::uint8_t {
  kFileClosed = 0, kFileInput = 1, kFileOutput = 2, kFileInOut = 3,
};
struct FileVarState {
  FileVarMode mode = kFileClosed;
  std::uint8_t atEoln = 0;  // Text: the file is at an end of line
  std::uint8_t atEof = 0;   // Text and File: the file is at its end
  std::uint8_t unused[5] = {};
  // File: the current record number and the file's size in records, wide
  // enough for any file the file system holds (a sparse one of terabytes).
  std::int64_t position = 0;
  std::int64_t size = 0;
};
static_assert(sizeof(FileVarState) == 24, "the state at the start of a file variable");
