// The build's run folder (NIMBO.EXE, NIMBO.HLP): NIMBO_RUN_DIR when set (as
// ctest sets it), else the folder of the build these tests belong to, so
// that the test programs also run on their own.
#pragma once

#include <cstdlib>
#include <filesystem>

inline std::filesystem::path RunDir() {
  if (const char* dir = std::getenv("NIMBO_RUN_DIR"); dir && *dir) return dir;
  return NIMBO_DEFAULT_RUN_DIR;
}
