// Start-up and idle figures of the course.
//
// BM_InProcessStartup: the whole start-up on the headless host up to the
// first full frame (the start window on screen), then Alt-X.
// BM_TerminalFirstFrame: the real NIMBO.EXE on a pseudo-terminal: time from
// fork to the first full frame arriving at the terminal.
// BM_DialogFirstFrame, BM_VimFirstFrame: the same for two well-known
// terminal programs, side by side: dialog's message box (its text is the
// last thing it draws) and vim --clean on a 40-line file (its ruler comes
// last). Skipped where the program is not installed (apt-get install dialog
// vim); the comparison is the ratio of the medians, the machine is shared.
// BM_TerminalIdleCpu: the CPU time NIMBO.EXE uses while it waits for a key
// (reported as milliseconds of CPU per second of waiting).
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/headless.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

class FirstFrameHost : public console::HeadlessHost {
 public:
  void Present(const console::Frame& frame) override {
    if (!seen && frame.cells) {
      // The start window's title row holds the program's name.
      std::string row(reinterpret_cast<const char*>(frame.cells) + 9 * 160, 160);
      if (row.find('\x82') != std::string::npos) {  // CP866 "В"
        seen = true;
        at = Clock::now();
      }
    }
    HeadlessHost::Present(frame);
  }
  bool seen = false;
  Clock::time_point at;
};

void BM_InProcessStartup(benchmark::State& state) {
  // The course runs in its run folder, where it finds NIMBO.HLP.
  if (chdir(NIMBO_RUN_DIR) != 0) {
    state.SkipWithError("no run folder");
    return;
  }
  for (auto _ : state) {
    FirstFrameHost host;
    host.AddExtended(45);  // Alt-X
    std::ostringstream out;
    ::setenv("NIMBO_PROGRESS", "off", 1);  // no progress kept in the home folder
    const auto start = Clock::now();
    RunProgram(host, out);
    state.SetIterationTime(
        std::chrono::duration<double>((host.seen ? host.at : Clock::now()) - start).count());
  }
}
BENCHMARK(BM_InProcessStartup)->UseManualTime()->Unit(benchmark::kMicrosecond);

struct Child {
  pid_t pid = -1;
  int master = -1;
};

// Starts argv[0] (a path, or a name looked up in PATH) in the run folder on
// a pseudo-terminal of 80 x 25.
Child Spawn(const std::vector<const char*>& argv) {
  Child c;
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    if (chdir(NIMBO_RUN_DIR) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("NIMBO_PROGRESS", "off", 1);
    std::vector<char*> args;
    for (const char* a : argv) args.push_back(const_cast<char*>(a));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return c;
}

Child Spawn() { return Spawn({"./NIMBO.EXE"}); }

// Reads from the terminal until `needle` has arrived; false on a timeout.
bool ReadUntil(int fd, const std::string& needle, std::string& seen, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  char buf[65536];
  while (seen.find(needle) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

void Finish(Child& c) {
  const char altx[] = "\x1bx";
  if (write(c.master, altx, 2) < 0) kill(c.pid, SIGTERM);
  std::string rest;
  ReadUntil(c.master, "\x1b[?1049l", rest, 2000);
  int status = 0;
  waitpid(c.pid, &status, 0);
  close(c.master);
}

// CPU time (user + system) of a process in milliseconds.
double CpuMs(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(f, line);
  std::istringstream in(line.substr(line.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && in >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

const std::string kTitle = "\xD0\x92\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBC\xD0\xB8\xD1\x80\xD0\xB0";  // Вельмира

void BM_TerminalFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    Child c = Spawn();
    std::string seen;
    if (!ReadUntil(c.master, kTitle, seen, 5000)) {
      state.SkipWithError("no start window on the terminal");
      Finish(c);
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    Finish(c);
  }
}
BENCHMARK(BM_TerminalFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Whether `name` is a program in PATH.
bool Installed(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Time from fork to `needle` on the terminal of argv, ended by SIGTERM.
void FirstFrameOf(benchmark::State& state, const std::vector<const char*>& argv,
                  const std::string& needle) {
  if (!Installed(argv[0])) {
    state.SkipWithError((std::string(argv[0]) + " is not installed").c_str());
    return;
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    Child c = Spawn(argv);
    std::string seen;
    const bool drawn = ReadUntil(c.master, needle, seen, 5000);
    if (drawn) state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    kill(c.pid, SIGTERM);
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.master);
    if (!drawn) {
      state.SkipWithError("no first frame on the terminal");
      break;
    }
  }
}

void BM_DialogFirstFrame(benchmark::State& state) {
  FirstFrameOf(state, {"dialog", "--msgbox", "Nimbo", "7", "30"}, "Nimbo");
}
BENCHMARK(BM_DialogFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_VimFirstFrame(benchmark::State& state) {
  const std::string file = "/tmp/nimbo-bench-" + std::to_string(getpid()) + ".pas";
  {
    std::ofstream out(file);
    out << "program Faucet;\nvar I: Integer;\nbegin\n";
    for (int i = 0; i < 36; ++i) out << "  Sound(200 + 80 * " << i % 4 << "); Delay(12);\n";
    out << "end.\n";
  }
  FirstFrameOf(state, {"vim", "--clean", file.c_str()}, "Top");
  std::remove(file.c_str());
}
BENCHMARK(BM_VimFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TerminalIdleCpu(benchmark::State& state) {
  for (auto _ : state) {
    Child c = Spawn();
    std::string seen;
    if (!ReadUntil(c.master, kTitle, seen, 5000)) {
      state.SkipWithError("no start window on the terminal");
      Finish(c);
      break;
    }
    const double before = CpuMs(c.pid);
    const auto t0 = Clock::now();
    usleep(2'000'000);
    const double used = CpuMs(c.pid) - before;
    const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
    state.counters["cpu_ms_per_s"] = used / secs;
    state.SetIterationTime(secs);
    Finish(c);
  }
}
BENCHMARK(BM_TerminalIdleCpu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
