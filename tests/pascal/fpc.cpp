#include "pascal/fpc.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace pascal {

namespace fs = std::filesystem;

namespace {

// Errors only; the program written where we say, never beside its source.
constexpr const char* kCompiler = "fpc -Mtp -ve -O- -g-";

std::string ContentKey(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
  for (unsigned char c : std::string(kCompiler) + '\n' + text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteWhole(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Runs a shell command, giving its exit status and what it printed.
int Capture(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path ScratchFolder() {
  std::string pattern = (fs::path(CacheDirectory()) / "scratch-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

CompileResult CompileOne(const PascalSource& source) {
  CompileResult result;
  const fs::path cache = CacheDirectory();
  const std::string key = ContentKey(source.text);
  const fs::path binary = cache / (key + ".bin");
  const fs::path refusal = cache / (key + ".err");
  if (fs::exists(binary)) return {true, binary.string(), "", true};
  if (fs::exists(refusal)) return {false, "", ReadWhole(refusal), true};

  const fs::path scratch = ScratchFolder();
  if (scratch.empty()) return {false, "", "cannot make a scratch folder in " + cache.string()};
  WriteWhole(scratch / "program.pas", source.text);
  std::string output;
  const int status = Capture("cd '" + scratch.string() + "' && " + kCompiler +
                                 " -FE. -oprogram program.pas 2>&1",
                             output);
  std::error_code ignored;
  if (status == 0 && fs::exists(scratch / "program")) {
    // A rename is atomic: a parallel run sees the whole binary or none.
    fs::rename(scratch / "program", binary, ignored);
    result = {true, binary.string(), "", false};
  } else {
    result = {false, "", output, false};
    // Only a refusal by the compiler itself is kept; a missing compiler or
    // a full disk is tried again next time.
    if (status == 1 && output.find("Error: ") != std::string::npos) {
      WriteWhole(scratch / "refusal", output);
      fs::rename(scratch / "refusal", refusal, ignored);
    }
  }
  fs::remove_all(scratch, ignored);
  return result;
}

// Calls job(i) for i = 0 .. count - 1 on a few threads.
template <typename Job>
void InParallel(std::size_t count, Job job) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < count;) job(i);
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 16u);
  std::vector<std::thread> workers;
  for (unsigned k = 0; k < threads; ++k) workers.emplace_back(work);
  for (std::thread& t : workers) t.join();
}

}  // namespace

std::string CacheDirectory() {
  const fs::path path = NIMBO_PASCAL_CACHE;
  std::error_code ignored;
  fs::create_directories(path, ignored);
  return path.string();
}

std::vector<CompileResult> CompileAll(const std::vector<PascalSource>& sources) {
  std::vector<CompileResult> results(sources.size());
  InParallel(sources.size(), [&](std::size_t i) { results[i] = CompileOne(sources[i]); });
  return results;
}

std::vector<RunResult> RunAll(const std::vector<RunRequest>& requests) {
  std::vector<RunResult> results(requests.size());
  InParallel(requests.size(),
             [&](std::size_t i) { results[i] = RunCompiled(requests[i].binary, requests[i].input); });
  return results;
}

RunResult RunCompiled(const std::string& binary, const std::vector<std::string>& input) {
  RunResult result;
  std::string inputFile = (fs::path(CacheDirectory()) / "input-XXXXXX").string();
  const int fd = mkstemp(inputFile.data());
  if (fd < 0) return result;
  std::string text;
  for (const std::string& line : input) text += line + "\n";
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  std::string output;
  if (written) {
    // A program that loops for ever is stopped after a few seconds.
    result.status = Capture("timeout 5 '" + binary + "' < '" + inputFile + "'", output);
    result.finished = result.status != 124;
  }
  unlink(inputFile.c_str());
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r')) line.pop_back();
    result.lines.push_back(line);
  }
  return result;
}

}  // namespace pascal
