// Free Pascal as the second compiler of the course's programs: sources are
// compiled with `fpc -Mtp` in parallel, each in a scratch folder of its own,
// and the binaries are kept in a cache folder of the build tree under the
// hash of their source, so that an unchanged program is not compiled again.
#pragma once

#include <string>
#include <vector>

namespace pascal {

// One program to compile: a name for messages and its source (CP866).
struct PascalSource {
  std::string name;
  std::string text;
};

struct CompileResult {
  bool compiled = false;
  std::string binary;     // the executable in the cache, when compiled
  std::string messages;   // the compiler's errors, when not
  bool fromCache = false;
};

// The folder of the cache, in the build tree.
std::string CacheDirectory();

// Compiles every source, several at once; the results in the same order.
std::vector<CompileResult> CompileAll(const std::vector<PascalSource>& sources);

struct RunResult {
  bool finished = false;          // ended by itself, within the time limit
  int status = -1;                // its exit status
  std::vector<std::string> lines;  // standard output, line by line, CR removed
};

// Runs a compiled program with the given lines as its standard input.
RunResult RunCompiled(const std::string& binary, const std::vector<std::string>& input);

struct RunRequest {
  std::string binary;
  std::vector<std::string> input;
};
// Runs every request, several at once; the results in the same order.
std::vector<RunResult> RunAll(const std::vector<RunRequest>& requests);

}  // namespace pascal
