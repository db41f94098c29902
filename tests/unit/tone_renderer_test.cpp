// The tone renderer: a timeline in, samples out. Where the tone edges fall
// (at any buffer size), the frequency of every stretch, silence, DC, phase
// continuity across a change of frequency, aliasing of high tones, fades,
// and how the mapping of program time to samples follows a device whose
// clock drifts or stalls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/sdl_audio.h"
#include "console/speaker.h"
#include "console/tone_renderer.h"
#include "console/tone_timeline.h"
#include "support/tone_measure.h"

namespace {

using console::TimelineEvent;
using console::ToneRenderer;
using console::ToneTimeline;

constexpr int kRate = ToneRenderer::kSampleRate;
constexpr std::uint64_t kLatency = ToneRenderer::kDefaultLatencyNs;
// The real time of the first buffer. Sample 0 then plays program time
// kStart - latency, so program time Ms(x) is played by sample 48 * x.
constexpr std::uint64_t kStart = 10'000'000'000;
constexpr double kLevel = ToneRenderer::kLevel;

std::uint64_t Ms(double ms) {
  return kStart - kLatency + static_cast<std::uint64_t>(std::llround(ms * 1e6));
}

struct Change {
  double ms;
  std::uint32_t hz;
};

// A device with an exact clock asks for `total` samples in buffers of
// `buffer`.
std::vector<std::int16_t> Play(const std::vector<Change>& changes, std::size_t total,
                               std::size_t buffer) {
  ToneTimeline timeline;
  for (const Change& c : changes) EXPECT_TRUE(timeline.Post({Ms(c.ms), c.hz, false}));
  ToneRenderer renderer(timeline);
  std::vector<std::int16_t> out(total);
  for (std::size_t at = 0; at < total; at += buffer) {
    renderer.Render(out.data() + at, std::min(buffer, total - at), kStart + at * 1'000'000'000ull / kRate);
  }
  return out;
}

std::size_t Sample(double ms) { return static_cast<std::size_t>(std::ceil(ms * kRate / 1000 - 1e-9)); }

bool AllZero(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to) {
  return std::all_of(x.begin() + static_cast<long>(from), x.begin() + static_cast<long>(to),
                     [](std::int16_t v) { return v == 0; });
}

std::size_t FirstNonZero(const std::vector<std::int16_t>& x, std::size_t from) {
  while (from < x.size() && x[from] == 0) ++from;
  return from;
}

using tone_measure::ZeroCrossingHz;

TEST(ToneRenderer, ProgramTimeMapsToTheFirstSampleAtOrAfterIt) {
  ToneTimeline timeline;
  ToneRenderer renderer(timeline);
  std::int16_t buffer[16];
  renderer.Render(buffer, 16, kStart);  // fixes the mapping
  const struct {
    std::int64_t offsetNs;  // from the program time of sample 0
    std::uint64_t sample;
  } cases[] = {
      {0, 0},          {1, 1},          {20'833, 1},           {20'834, 2},
      {41'666, 2},     {41'667, 3},     {1'000'000, 48},       {1'000'001, 49},
      {-1, 0},         {-50'000'000, 0}, {3'600'000'000'000, 3'600ull * kRate},
  };
  for (const auto& c : cases)
    EXPECT_EQ(renderer.SampleAt(kStart - kLatency + c.offsetNs), c.sample) << c.offsetNs;
}

// Tones and silences, with edges between samples, rendered in one buffer and
// in buffers of other sizes: the same samples, and the edges where the times
// give them.
TEST(ToneRenderer, EdgesFallOnTheirSamplesAtAnyBufferSize) {
  const std::vector<Change> timeline = {
      {10, 440}, {30.5, 1000}, {50, 0}, {80.02, 2000}, {100, 0}, {100.3, 300}, {140, 0}};
  const std::size_t total = Sample(160);
  const auto whole = Play(timeline, total, total);
  for (std::size_t buffer : {1, 7, 64, 333, 480, 1000, 4096}) {
    const auto pieces = Play(timeline, total, buffer);
    EXPECT_EQ(pieces, whole) << "buffer of " << buffer;
  }

  // Silence up to the first tone, which starts on its sample (the fade's
  // first step may fall on the wave's zero at the start of its period).
  EXPECT_TRUE(AllZero(whole, 0, Sample(10)));
  EXPECT_LE(FirstNonZero(whole, 0), Sample(10) + 1);
  // Each stop fades from its sample for exactly 1 ms, then silence.
  for (double stop : {50.0, 140.0}) {
    const std::size_t s = Sample(stop);
    const auto before = std::max_element(whole.begin() + static_cast<long>(s - 24),
                                         whole.begin() + static_cast<long>(s),
                                         [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*before), 0.9 * kLevel) << "faded before the stop at " << stop;
    EXPECT_FALSE(AllZero(whole, s + ToneRenderer::kFadeSamples - 8, s + ToneRenderer::kFadeSamples))
        << stop;
    EXPECT_TRUE(AllZero(whole, s + ToneRenderer::kFadeSamples, s + ToneRenderer::kFadeSamples + 200))
        << stop;
  }
  EXPECT_TRUE(AllZero(whole, Sample(50) + ToneRenderer::kFadeSamples, Sample(80.02)));
  EXPECT_LE(FirstNonZero(whole, Sample(50) + ToneRenderer::kFadeSamples), Sample(80.02) + 1);
  // A tone 0.3 ms after a stop starts while the fade is still going down.
  EXPECT_FALSE(AllZero(whole, Sample(100), Sample(100.3) + 2));
  EXPECT_TRUE(AllZero(whole, Sample(140) + ToneRenderer::kFadeSamples, total));
}

TEST(ToneRenderer, EveryStretchHasItsFrequency) {
  const struct {
    double from, to;
    std::uint32_t hz;
  } stretches[] = {{0, 200, 40},    {200, 300, 200},  {300, 400, 1000}, {400, 450, 2999},
                   {450, 500, 4000}, {500, 550, 6500}, {550, 600, 8000}};
  std::vector<Change> timeline;
  for (const auto& s : stretches) timeline.push_back({s.from, s.hz});
  timeline.push_back({600, 0});
  const auto out = Play(timeline, Sample(700), 480);
  for (const auto& s : stretches) {
    // Clear of the edges by a period of the slower neighbour.
    const double hz = ZeroCrossingHz(out, Sample(s.from + 5), Sample(s.to - 5));
    EXPECT_NEAR(hz, s.hz, s.hz * 0.005) << s.hz;
  }
  EXPECT_TRUE(AllZero(out, Sample(600) + ToneRenderer::kFadeSamples, out.size()));
}

TEST(ToneRenderer, NoDcOffsetAndSymmetricPeaks) {
  // 1 s of 440 Hz: 440 whole periods.
  const auto out = Play({{0, 440}, {1000, 0}}, Sample(1100), 480);
  double sum = 0;
  for (std::size_t i = 0; i < Sample(1000); ++i) sum += out[i];
  EXPECT_LT(std::abs(sum / static_cast<double>(Sample(1000))), 0.001 * kLevel);
  const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
  EXPECT_NEAR(*hi, kLevel, 0.02 * kLevel);
  EXPECT_NEAR(-*lo, kLevel, 0.02 * kLevel);
}

// 100 Hz from sample 0; at 2.5 ms (a quarter period, in the high half) the
// tone becomes 200 Hz. The wave goes on from where it stands: the high half
// ends a quarter period of 200 Hz later (sample 180), not a half period
// (sample 240) as a restarted period would give, and nothing jumps.
TEST(ToneRenderer, ANewFrequencyContinuesTheWave) {
  const auto out = Play({{0, 100}, {2.5, 200}, {50, 0}}, Sample(60), 480);
  std::size_t fall = 2;
  while (fall < out.size() && out[fall] >= 0) ++fall;
  EXPECT_NEAR(static_cast<double>(fall), 180, 1.5);
  EXPECT_LT(std::abs(out[120] - out[119]), 0.05 * kLevel);
}

// Energy of x over the bands away from the tone's odd harmonics, up to
// 20 kHz, against its whole energy (a Hann-windowed DFT).
double AliasShare(const std::vector<std::int16_t>& x, std::size_t from, std::size_t n, double hz) {
  double all = 0, alias = 0;
  for (std::size_t k = 1; k < n / 2; ++k) {
    const double f = static_cast<double>(k) * kRate / static_cast<double>(n);
    double re = 0, im = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double w = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / static_cast<double>(n - 1));
      const double a = 2 * M_PI * static_cast<double>(k * i) / static_cast<double>(n);
      re += x[from + i] * w * std::cos(a);
      im -= x[from + i] * w * std::sin(a);
    }
    const double e = re * re + im * im;
    all += e;
    bool harmonic = false;
    for (double h = hz; h < kRate / 2.0; h += 2 * hz) harmonic |= std::abs(f - h) < 100;
    if (!harmonic && f < 20000) alias += e;
  }
  return alias / all;
}

// A naive square of these tones folds its harmonics back below 20 kHz with
// about 1/10 of its energy (-10 dB); the band-limited one keeps that under
// 1/3000 (-35 dB).
TEST(ToneRenderer, HighTonesDoNotAlias) {
  for (std::uint32_t hz : {5000u, 6040u, 6500u, 7000u, 7919u}) {
    const auto out = Play({{0, hz}}, Sample(100), 480);
    EXPECT_LT(AliasShare(out, Sample(10), 2048, hz), 1.0 / 3000) << hz;
  }
}

// Envelope bound of a fade k samples into it.
double Fade(int k) {
  const double x = std::clamp(static_cast<double>(k) / ToneRenderer::kFadeSamples, 0.0, 1.0);
  return x * x * (3 - 2 * x);
}

TEST(ToneRenderer, StartsAndStopsFadeOverAMillisecond) {
  // A long tone, and one stopped before its fade-in is over.
  const auto out = Play({{10, 1000}, {40, 0}, {60, 3000}, {60.5, 0}}, Sample(80), 480);
  const int f = ToneRenderer::kFadeSamples;
  for (int k = 0; k < f; ++k) {
    EXPECT_LE(std::abs(out[Sample(10) + k]), kLevel * Fade(k + 1) + 1) << "start " << k;
    EXPECT_LE(std::abs(out[Sample(40) + k]), kLevel * Fade(f - 1 - k) + 1) << "stop " << k;
  }
  // Full level between the fades.
  const auto peak = *std::max_element(out.begin() + Sample(12), out.begin() + Sample(38));
  EXPECT_NEAR(peak, kLevel, 0.02 * kLevel);
  // The short tone: up for 24 samples, then down from where it got to.
  const std::size_t s = Sample(60);
  for (int k = 0; k < 2 * f; ++k) {
    const double bound = k < 24 ? Fade(k + 1) : Fade(24 - (k - 24));
    EXPECT_LE(std::abs(out[s + k]), kLevel * bound + 1) << k;
  }
  EXPECT_TRUE(AllZero(out, s + 48, out.size()));
}

TEST(ToneRenderer, ChangesPostedAfterTheirSampleSoundAtOnce) {
  ToneTimeline timeline;
  ToneRenderer renderer(timeline);
  std::vector<std::int16_t> out(960);
  renderer.Render(out.data(), 480, kStart);
  // Program time 5 ms: already played by the first buffer.
  timeline.Post({Ms(5), 1000, false});
  renderer.Render(out.data() + 480, 480, kStart + 10'000'000);
  EXPECT_EQ(renderer.LateEvents(), 1u);
  EXPECT_TRUE(AllZero(out, 0, 480));
  EXPECT_LE(FirstNonZero(out, 480), 481u);
}

// A device whose sample clock runs `rate` times slower than the real one
// (1.015: 1.5 % slow) asks for `total` samples in buffers of 480; from
// sample `stallAt` on it is `stallNs` behind (it stalled there once). What
// it played, and how the mapping of program time to samples moved.
struct DeviceRun {
  std::vector<std::int16_t> out;
  // The largest move of the mapping at one buffer where a tone was sounding
  // across the buffer's start, in nanoseconds of program time.
  double largestMoveInSoundNs = 0;
  // The largest distance of the audio from its latency after the first
  // second (the averaging's start), in nanoseconds.
  double largestLagErrorNs = 0;
  std::uint64_t late = 0, realignments = 0;
};

DeviceRun RunDevice(const std::vector<Change>& changes, std::size_t total, double rate,
                    std::size_t stallAt = SIZE_MAX, std::uint64_t stallNs = 0) {
  ToneTimeline events;
  for (const Change& c : changes) EXPECT_TRUE(events.Post({Ms(c.ms), c.hz, false}));
  ToneRenderer renderer(events);
  DeviceRun run;
  run.out.assign(total, 0);
  const std::uint64_t far = Ms(3'600'000);  // a program time the run never reaches
  for (std::size_t at = 0; at < total; at += 480) {
    auto now = kStart + static_cast<std::uint64_t>(static_cast<double>(at) * 1e9 / kRate * rate);
    if (at >= stallAt) now += stallNs;
    const double before = static_cast<double>(renderer.SampleAt(far));
    const std::size_t n = std::min<std::size_t>(480, total - at);
    renderer.Render(run.out.data() + at, n, now);
    const double moved = std::abs(static_cast<double>(renderer.SampleAt(far)) - before) * 1e9 / kRate;
    if (at > 0 && run.out[at - 1] != 0 && run.out[at] != 0)
      run.largestMoveInSoundNs = std::max(run.largestMoveInSoundNs, moved);
    const double error = (static_cast<double>(renderer.SampleAt(now - kLatency)) - static_cast<double>(at)) * 1e9 / kRate;
    if (at >= static_cast<std::size_t>(kRate)) run.largestLagErrorNs = std::max(run.largestLagErrorNs, std::abs(error));
  }
  run.late = renderer.LateEvents();
  run.realignments = renderer.Realignments();
  return run;
}

// A siren (a tone change every 2 ms for 30 s, never a pause) on devices
// that drift: the drift is taken up while it sounds, a little with every
// buffer, so the audio never strays far from its latency and never jumps.
TEST(ToneRenderer, DriftWithinAContinuousToneIsTakenUpWithoutAJump) {
  std::vector<Change> siren;
  for (int i = 0; i < 15'000; ++i)
    siren.push_back({2.0 * i, static_cast<std::uint32_t>(500 + (i * 7) % 1000)});
  siren.push_back({30'000, 0});
  for (double rate : {1.02, 0.98, 1.0005, 0.9995}) {
    const DeviceRun run = RunDevice(siren, Sample(30'100), rate);
    EXPECT_LE(run.largestMoveInSoundNs, 1e6) << rate;
    // Within the slack, and the averaging's delay behind a 2 % drift.
    EXPECT_LE(run.largestLagErrorNs, ToneRenderer::kSlewSlackNs + 2e6) << rate;
    EXPECT_EQ(run.late, 0u) << rate;
  }
}

// Tones changing every 12 ms for 1 s, 1 s of silence, a tone again, on
// devices 1.5 % slow or fast: the tones are never moved by a jump, the
// silence takes up the drift at once, and the tone after it sounds when the
// real clock says.
TEST(ToneRenderer, DriftIsTakenUpAtOnceInSilenceAndGentlyWithinTones) {
  std::vector<Change> timeline;
  for (int i = 0; i < 84; ++i) timeline.push_back({12.0 * i, static_cast<std::uint32_t>(200 + 80 * (i % 4))});
  timeline.push_back({1008, 0});
  timeline.push_back({2000, 500});
  timeline.push_back({2100, 0});
  for (double rate : {1.015, 0.985}) {
    const DeviceRun run = RunDevice(timeline, Sample(2200), rate);
    EXPECT_LE(run.largestMoveInSoundNs, 1e6) << rate;
    EXPECT_GE(run.realignments, 1u) << rate;
    EXPECT_EQ(run.late, 0u) << rate;
    // The tones keep their pitch.
    const std::size_t first = FirstNonZero(run.out, 0);
    EXPECT_NEAR(ZeroCrossingHz(run.out, first + 40, first + 536), 200, 5) << rate;
    // The tone after the silence: its sample is played at its program time
    // plus the latency.
    const std::size_t start = FirstNonZero(run.out, Sample(1100));
    const double playedAt = static_cast<double>(kStart) + static_cast<double>(start) * 1e9 / kRate * rate;
    EXPECT_NEAR(playedAt - static_cast<double>(Ms(2000) + kLatency), 0,
                ToneRenderer::kDriftSlackNs + 2e6)
        << rate;
    EXPECT_NEAR(ZeroCrossingHz(run.out, start + 100, start + 4000), 500, 5) << rate;
  }
}

// Faucet (four tones of 12 ms, then a second of silence) on a device that
// stalls once, shortly before a cycle: however long the stall, the cycle
// keeps its first tone from its start (none of its changes comes late,
// nothing is skipped at once) and its four tones are all heard, closed up
// by a quarter at most while the stall is taken up.
TEST(ToneRenderer, AfterAStallATonesStartIsNotLost) {
  std::vector<Change> faucet;
  for (int cycle = 0; cycle < 4; ++cycle) {
    for (int k = 0; k < 4; ++k) faucet.push_back({1048.0 * cycle + 12 * k, 200u + 80u * k});
    faucet.push_back({1048.0 * cycle + 48, 0});
  }
  const struct {
    double stallMs, beforeMs;  // how long, and how far ahead of the third cycle
  } cases[] = {{4, 30},  {8, 12},  {20, 25},  {20, 45}, {35, 5},   {35, 30},
               {60, 2},  {60, 20}, {120, 9},  {300, 1}, {300, 40}, {1000, 15}};
  for (const auto& c : cases) {
    const std::size_t stallAt = Sample(2096 - c.beforeMs) / 480 * 480;
    const DeviceRun run = RunDevice(faucet, Sample(4300), 1.0, stallAt,
                                    static_cast<std::uint64_t>(c.stallMs * 1e6));
    const std::string what = std::to_string(c.stallMs) + " ms, " + std::to_string(c.beforeMs) + " ms ahead";
    EXPECT_EQ(run.late, 0u) << what;
    const std::size_t onset = FirstNonZero(run.out, stallAt);
    ASSERT_LT(onset, run.out.size()) << what;
    std::size_t end = onset;
    while (end < run.out.size() && !AllZero(run.out, end, std::min(end + 100, run.out.size()))) end += 100;
    EXPECT_GE(end - onset, 4 * 576 * 3 / 4) << what;
    EXPECT_LE(end - onset, 4 * 576 + 148) << what;
    EXPECT_NEAR(ZeroCrossingHz(run.out, onset + 40, onset + 400), 200, 5) << what;
    EXPECT_NEAR(ZeroCrossingHz(run.out, end - 440, end - 160), 440, 5) << what;
  }
}

// 200 Hz until 1000 ms, then 800 Hz; the device stops for 300 ms at 900 ms.
// Nothing is skipped at once: the 800 Hz keeps its start, a little earlier
// than its time, and the audio is back at its latency within about a
// second and a half.
TEST(ToneRenderer, AStalledDeviceCatchesUpWithoutSkippingAChange) {
  ToneTimeline timeline;
  timeline.Post({Ms(0), 200, false});
  timeline.Post({Ms(1000), 800, false});
  ToneRenderer renderer(timeline);
  std::vector<std::int16_t> out(Sample(2500));
  std::uint64_t now = 0;
  for (std::size_t at = 0; at < out.size(); at += 480) {
    now = kStart + at * 1'000'000'000ull / kRate;
    if (at >= Sample(900)) now += 300'000'000;
    renderer.Render(out.data() + at, 480, now);
  }
  EXPECT_EQ(renderer.LateEvents(), 0u);
  EXPECT_NEAR(ZeroCrossingHz(out, Sample(880), Sample(899)), 200, 5);
  EXPECT_NEAR(ZeroCrossingHz(out, Sample(901), Sample(970)), 200, 5);
  EXPECT_NEAR(ZeroCrossingHz(out, Sample(990), Sample(2499)), 800, 5);
  EXPECT_NEAR(static_cast<double>(renderer.SampleAt(now - kLatency)),
              static_cast<double>(out.size() - 480), ToneRenderer::kDriftSlackNs * kRate / 1e9);
}

// After a catch-up of the program's clock the audio is brought back to its
// latency even while a tone sounds, before the first change after it.
TEST(ToneRenderer, ACatchUpRealignsWhileATonePlays) {
  ToneTimeline timeline;
  timeline.Post({Ms(0), 1000, false});
  ToneRenderer renderer(timeline);
  std::vector<std::int16_t> out(480);
  // From 400 ms on, the device is 30 ms behind (a lag under a stall's):
  // the sounding tone takes it up a little with every buffer.
  auto real = [](std::size_t at) { return kStart + at * 1'000'000'000ull / kRate + (at >= Sample(400) ? 30'000'000 : 0); };
  std::size_t at = 0;
  for (; at < Sample(700); at += 480) renderer.Render(out.data(), 480, real(at));
  EXPECT_EQ(renderer.Realignments(), 0u);
  const std::uint64_t now = real(at);
  EXPECT_GT(static_cast<double>(renderer.SampleAt(now - kLatency)) - static_cast<double>(at),
            ToneRenderer::kDriftSlackNs * kRate / 1e9);
  // The key wait ends at real time `now`; the next change is stamped then.
  timeline.Post({now, 500, true});
  renderer.Render(out.data(), 480, now);
  EXPECT_EQ(renderer.Realignments(), 1u);
  // The drift taken up, to the averaging's delay.
  EXPECT_NEAR(static_cast<double>(renderer.SampleAt(now - kLatency)), static_cast<double>(at), 96);
}

// The audio's latency covers the speaker's worst hand-over: a change at
// program time t is posted, at the latest, when the real clock has run the
// catch-up slack past t (the program's clock is set to the real one only
// beyond that), and it is rendered from the first buffer the device asks
// for after that. It must still be in time for its sample, at SDL's buffer
// size and smaller ones, wherever the slack ends within a buffer.
TEST(ToneRenderer, AChangePostedAsLateAsTheSpeakerPostsIsInTime) {
  for (std::size_t buffer : {static_cast<std::size_t>(console::SdlAudio::kBufferSamples), std::size_t{256}, std::size_t{64}}) {
    for (double phase : {0.001, 0.3, 0.7, 0.999}) {
      ToneTimeline timeline;
      ToneRenderer renderer(timeline);
      const std::uint64_t bufferNs = buffer * 1'000'000'000ull / kRate;
      // Program time t: the real time at which the slack past it ends lies
      // `phase` into a buffer, 100 buffers on.
      const std::uint64_t t = kStart + 100 * bufferNs + static_cast<std::uint64_t>(phase * static_cast<double>(bufferNs)) -
                              console::Speaker::kCatchUpSlackNs;
      std::vector<std::int16_t> out(buffer * 300);
      bool posted = false;
      for (std::size_t k = 0; k < 300; ++k) {
        const std::uint64_t now = kStart + k * bufferNs;
        if (!posted && now >= t + console::Speaker::kCatchUpSlackNs) {
          timeline.Post({t, 1000, false});
          posted = true;
        }
        renderer.Render(out.data() + k * buffer, buffer, now);
      }
      EXPECT_EQ(renderer.LateEvents(), 0u) << buffer << " samples, at " << phase;
      EXPECT_LE(FirstNonZero(out, 0), renderer.SampleAt(t) + 1) << buffer << " samples, at " << phase;
    }
  }
}

}  // namespace

// Devices that ask for several buffers at once (SDL filling a larger device
// buffer from 10 ms callbacks): the lag swings within each burst, and the
// silences must not take those swings for drift. Faucet's cycle keeps its
// length, 48 ms of tones and 1 s of silence, to the millisecond; only the
// first silence may take up the difference between the first buffer's lag,
// on which the mapping was fixed, and the average (at most a burst).
TEST(ToneRenderer, BurstsOfBuffersAreNoDrift) {
  for (int burst : {2, 3, 4}) {
    ToneTimeline events;
    for (int cycle = 0; cycle < 4; ++cycle) {
      const double t = 1048.0 * cycle;
      for (int k = 0; k < 4; ++k) events.Post({Ms(t + 12 * k), 200u + 80u * k, false});
      events.Post({Ms(t + 48), 0, false});
    }
    ToneRenderer renderer(events);
    std::vector<std::int16_t> out(Sample(4300));
    for (std::size_t at = 0; at < out.size(); at += 480) {
      const std::size_t call = at / 480;
      // Every burst is asked for at the time of its first buffer.
      const std::size_t first = call - call % burst;
      renderer.Render(out.data() + at, 480, kStart + first * 10'000'000ull);
    }
    std::size_t start = FirstNonZero(out, 0);
    for (int cycle = 1; cycle < 4; ++cycle) {
      const std::size_t next = FirstNonZero(out, start + Sample(100));
      EXPECT_NEAR(static_cast<double>(next - start), Sample(1048), cycle == 1 ? 480 * burst : 48)
          << burst << " " << cycle;
      start = next;
    }
  }
}

// Half the sample rate is the highest tone samples can carry: from there up
// a tone would fold back into the audible range, so it is silence, whether
// it starts from silence or follows an audible tone; just under the edge it
// still sounds.
TEST(ToneRenderer, TonesFromHalfTheSampleRateUpAreSilence) {
  const struct {
    std::uint32_t hz;
    bool heard;
  } cases[] = {
      {8000, true},         {23'999, true},  {24'000, false},  {24'001, false},
      {30'000, false},      {47'999, false}, {48'000, false},  {48'001, false},
      {72'000, false},      {96'000, false}, {4'294'967'295u, false},
  };
  for (const auto& c : cases) {
    // From silence, and after 20 ms of 440 Hz (whose fade ends within 1 ms).
    const auto alone = Play({{10, c.hz}, {60, 0}}, Sample(80), 480);
    EXPECT_EQ(!AllZero(alone, 0, alone.size()), c.heard) << c.hz << " Hz from silence";
    const auto after = Play({{0, 440}, {20, c.hz}, {60, 0}}, Sample(80), 480);
    EXPECT_EQ(!AllZero(after, Sample(21), Sample(60)), c.heard) << c.hz << " Hz after 440 Hz";
  }
}
