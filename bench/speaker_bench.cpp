// Figures of the speaker.
//
// BM_RenderSecondOfAudio: the renderer's cost for one second of audio
// (48000 samples in the 10 ms buffers the device asks for) of a Siren-like
// timeline, a tone change every millisecond; counter cpu_share = that time
// as a share of the second it renders.
// BM_Delay1000x1ms: 1000 x Delay(1) on the real clock, each slept as the
// terminal host does (until its absolute deadline); counters error_us = how
// much longer than 1000 ms the whole took, worst_wake_us = the latest
// single wake-up after its deadline.
#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

#include "console/speaker.h"
#include "console/tone_renderer.h"
#include "console/tone_timeline.h"

namespace {

void BM_RenderSecondOfAudio(benchmark::State& state) {
  constexpr int kRate = console::ToneRenderer::kSampleRate;
  constexpr std::uint64_t kStart = 10'000'000'000;
  std::vector<std::int16_t> buffer(480);
  for (auto _ : state) {
    state.PauseTiming();
    console::ToneTimeline timeline;
    const std::uint64_t t0 = kStart - console::ToneRenderer::kDefaultLatencyNs;
    for (int ms = 0; ms < 1000; ++ms)
      timeline.Post({t0 + ms * 1'000'000ull, static_cast<std::uint32_t>(500 + 7 * (ms % 1000)), false});
    console::ToneRenderer renderer(timeline);
    state.ResumeTiming();
    for (int at = 0; at < kRate; at += 480) {
      renderer.Render(buffer.data(), buffer.size(), kStart + at * 1'000'000'000ull / kRate);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.counters["cpu_share"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderSecondOfAudio)->Unit(benchmark::kMicrosecond);

void BM_Delay1000x1ms(benchmark::State& state) {
  double error = 0, worst = 0;
  for (auto _ : state) {
    console::Speaker speaker(console::MonotonicClock(), nullptr);
    speaker.Silence();  // starts the program's clock
    const std::uint64_t start = speaker.ProgramNs();
    std::uint64_t late = 0;
    for (int i = 0; i < 1000; ++i) {
      const std::uint64_t deadline = speaker.Delay(1);
      console::MonotonicClock().SleepUntil(deadline);
      const std::uint64_t now = console::MonotonicNs();
      if (now > deadline) late = std::max(late, now - deadline);
    }
    const std::uint64_t end = console::MonotonicNs();
    error = (static_cast<double>(end - start) - 1000e6 - console::Speaker::kToneChangeNs) / 1e3;
    worst = static_cast<double>(late) / 1e3;
  }
  state.counters["error_us"] = error;
  state.counters["worst_wake_us"] = worst;
}
BENCHMARK(BM_Delay1000x1ms)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
