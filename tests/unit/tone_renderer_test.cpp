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
#include <vector>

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

// Devices whose sample clock runs 1.5 % slower or faster than the real one.
TEST(ToneRenderer, DriftIsCorrectedInSilenceNeverWithinATone) {
  // Tones changing every 12 ms for 1 s, 1 s of silence, a tone again.
  std::vector<Change> timeline;
  for (int i = 0; i < 84; ++i) timeline.push_back({12.0 * i, static_cast<std::uint32_t>(200 + 80 * (i % 4))});
  timeline.push_back({1008, 0});
  timeline.push_back({2000, 500});
  timeline.push_back({2100, 0});
  for (double rate : {1.015, 0.985}) {
    ToneTimeline events;
    for (const Change& c : timeline) events.Post({Ms(c.ms), c.hz, false});
    ToneRenderer renderer(events);
    std::vector<std::int16_t> out(Sample(2200));
    std::uint64_t realignedDuringTones = 0;
    for (std::size_t at = 0; at < out.size(); at += 480) {
      const auto now = kStart + static_cast<std::uint64_t>(at * 1e9 / kRate * rate);
      renderer.Render(out.data() + at, 480, now);
      if (at < Sample(1008)) realignedDuringTones = renderer.Realignments();
    }
    EXPECT_EQ(realignedDuringTones, 0u) << rate;
    EXPECT_GE(renderer.Realignments(), 1u) << rate;
    // The tones of the first second keep their exact spacing: 12 ms apart.
    EXPECT_NEAR(ZeroCrossingHz(out, Sample(12 * 80 + 1), Sample(12 * 81 - 1)), 200, 5) << rate;
    EXPECT_NEAR(ZeroCrossingHz(out, Sample(12 * 83 + 1), Sample(12 * 84 - 1)), 440, 5) << rate;
    // The tone after the silence sounds when the real clock says: its
    // sample is played at its program time plus the latency.
    const std::size_t start = FirstNonZero(out, Sample(1100));
    const double playedAt = static_cast<double>(kStart) + static_cast<double>(start) * 1e9 / kRate * rate;
    EXPECT_NEAR(playedAt - static_cast<double>(Ms(2000) + kLatency), 0,
                ToneRenderer::kDriftSlackNs + 2e6)
        << rate;
  }
}

TEST(ToneRenderer, AStalledDeviceSkipsToTheToneOfItsTime) {
  // 200 Hz until 1000 ms, then 800 Hz; the device stops for 300 ms at 900 ms.
  ToneTimeline timeline;
  timeline.Post({Ms(0), 200, false});
  timeline.Post({Ms(1000), 800, false});
  ToneRenderer renderer(timeline);
  std::vector<std::int16_t> out(Sample(1000));
  for (std::size_t at = 0; at < out.size(); at += 480) {
    std::uint64_t now = kStart + at * 1'000'000'000ull / kRate;
    if (at >= Sample(900)) now += 300'000'000;
    renderer.Render(out.data() + at, 480, now);
  }
  EXPECT_EQ(renderer.Realignments(), 1u);
  EXPECT_EQ(renderer.LateEvents(), 1u);
  EXPECT_NEAR(ZeroCrossingHz(out, Sample(880), Sample(899)), 200, 5);
  EXPECT_NEAR(ZeroCrossingHz(out, Sample(901), Sample(999)), 800, 5);
}

// After a catch-up of the program's clock the audio is brought back to its
// latency even while a tone sounds, before the first change after it.
TEST(ToneRenderer, ACatchUpRealignsWhileATonePlays) {
  ToneTimeline timeline;
  timeline.Post({Ms(0), 1000, false});
  ToneRenderer renderer(timeline);
  std::vector<std::int16_t> out(480);
  const double rate = 1.01;  // the device's clock is slow: the lag grows
  std::size_t at = 0;
  for (; at < Sample(1000); at += 480)
    renderer.Render(out.data(), 480, kStart + static_cast<std::uint64_t>(at * 1e9 / kRate * rate));
  EXPECT_EQ(renderer.Realignments(), 0u);
  const std::uint64_t now = kStart + static_cast<std::uint64_t>(at * 1e9 / kRate * rate);
  // The key wait ends at real time `now`; the next change is stamped then.
  timeline.Post({now, 500, true});
  renderer.Render(out.data(), 480, now);
  EXPECT_EQ(renderer.Realignments(), 1u);
  // 10 ms of drift taken up, to the averaging's delay.
  EXPECT_NEAR(static_cast<double>(renderer.SampleAt(now - kLatency)), static_cast<double>(at), 96);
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
