// The runtime's I/O result codes: 0 is success, 2..5 come from the file
// system, 100..106 from the Pascal file layer.
#pragma once

inline constexpr int kIOFileNotFound = 2;
inline constexpr int kIOPathNotFound = 3;
inline constexpr int kIOTooManyOpenFiles = 4;
inline constexpr int kIOAccessDenied = 5;
inline constexpr int kIODiskReadError = 100;
inline constexpr int kIODiskWriteError = 101;
inline constexpr int kIOFileNotAssigned = 102;
inline constexpr int kIOFileNotOpen = 103;
inline constexpr int kIONotOpenForInput = 104;
inline constexpr int kIONotOpenForOutput = 105;
inline constexpr int kIOInvalidNumber = 106;

// The I/O result of a failed open (or rename), from the system's error.
int IOCodeOfOpenError(int systemError);
