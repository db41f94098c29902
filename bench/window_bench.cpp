// Figures of the window host.
//
// BM_RenderFrame: one full 720 x 400 frame of a busy screen (every byte,
// every attribute, the cursor) drawn by the frame renderer.
// BM_ResamplePicture: the rendered picture resampled by area to the sizes
// that take it: /0 the aspect correction at scale 2 (720 x 1080, the
// height only), /1 a window shrunk to 630 x 350 (both sides).
// BM_WindowIdleCpu: the CPU time of the window host under Xvfb while the
// course waits (a Delay of 2 s, the same sleep as a key wait), as
// milliseconds of CPU per second of waiting; /0 with a still screen, /1 with
// blinking cells and a visible cursor (a redraw at every blink phase).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "console/frame_renderer.h"
#include "console/picture_scaler.h"
#include "console/window_host.h"

namespace {

std::array<std::uint8_t, console::kScreenBytes> BusyCells() {
  std::array<std::uint8_t, console::kScreenBytes> cells{};
  for (int i = 0; i < console::kColumns * console::kRows; ++i) {
    cells[2 * i] = static_cast<std::uint8_t>(i);
    cells[2 * i + 1] = static_cast<std::uint8_t>(i * 7);
  }
  return cells;
}

void BM_RenderFrame(benchmark::State& state) {
  const auto cells = BusyCells();
  std::vector<std::uint32_t> pixels(console::kPicturePixels);
  console::Frame frame;
  frame.cells = cells.data();
  frame.cursorColumn = 40;
  frame.cursorRow = 12;
  for (auto _ : state) {
    console::RenderFrame(frame, {true, true}, pixels);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

void BM_ResamplePicture(benchmark::State& state) {
  const auto cells = BusyCells();
  std::vector<std::uint32_t> pixels(console::kPicturePixels);
  console::Frame frame;
  frame.cells = cells.data();
  console::RenderFrame(frame, {true, true}, pixels);
  const console::PictureSize size = state.range(0) == 0 ? console::PictureSize{720, 1080}
                                                        : console::PictureSize{630, 350};
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width) * size.height);
  for (auto _ : state) {
    console::ResamplePicture(pixels, size, out);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ResamplePicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An Xvfb server of its own for the time of one benchmark.
class Xvfb {
 public:
  Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
             "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n > 0) display_ = ":" + std::string(buf, static_cast<std::size_t>(n - (buf[n - 1] == '\n')));
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

double CpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void BM_WindowIdleCpu(benchmark::State& state) {
  const bool blinking = state.range(0) != 0;
  Xvfb server;
  if (server.Display().empty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  setenv("DISPLAY", server.Display().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  std::array<std::uint8_t, console::kScreenBytes> cells{};
  for (int i = 0; i < console::kScreenBytes; i += 2) {
    cells[i] = 'x';
    cells[i + 1] = blinking ? 0x9E : 0x1E;
  }
  console::Frame frame;
  frame.cells = cells.data();
  frame.cursorShape = blinking ? console::kUnderlineCursor : console::kHiddenCursor;
  for (auto _ : state) {
    console::WindowHost host;
    std::ostringstream err;
    if (!host.Open(err)) {
      state.SkipWithError(err.str().c_str());
      break;
    }
    host.Present(frame);
    host.Delay(200);  // the window mapped and shown
    const long rendersBefore = host.Renders();
    const double before = CpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    host.Delay(2000);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["cpu_ms_per_s"] = (CpuMs() - before) / secs;
    state.counters["redraws_per_s"] = static_cast<double>(host.Renders() - rendersBefore) / secs;
    state.SetIterationTime(secs);
    host.Close();
  }
}
BENCHMARK(BM_WindowIdleCpu)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
