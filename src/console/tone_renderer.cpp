#include "console/tone_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace console {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// The step of a band-limited edge: the unit step smoothed by a cubic
// B-spline, at x samples from the edge (-2..2), for x < 0.
double SmoothStepBefore(double x) {
  if (x <= -2) return 0;
  const double x2 = x * x;
  if (x < -1) {
    const double y = x + 2;
    return y * y * y * y / 24;
  }
  return 1.0 / 24 + (4 * x - 2 * x2 * x - 0.75 * x2 * x2 + 2.75) / 6;
}

// What the four-point PolyBLEP adds to the naive square (a unit step)
// around an edge, at the phase distance t (0..1) after it and the phase step
// dt per sample: the jump is replaced by the smoothed step over the two
// samples before and the two after it.
double Blep(double t, double dt) {
  if (t < 2 * dt) return -SmoothStepBefore(-t / dt);
  if (t > 1 - 2 * dt) return SmoothStepBefore((t - 1) / dt);
  return 0;
}

double Square(double phase, double dt) {
  double falling = phase + 0.5;
  if (falling >= 1) falling -= 1;
  return (phase < 0.5 ? 1.0 : -1.0) + 2 * (Blep(phase, dt) - Blep(falling, dt));
}

}  // namespace

ToneRenderer::ToneRenderer(ToneTimeline& timeline, std::uint64_t latencyNs)
    : timeline_(timeline), latencyNs_(static_cast<std::int64_t>(latencyNs)) {}

std::int64_t ToneRenderer::TimeFromAnchor(std::uint64_t n) const {
  const auto k = static_cast<std::int64_t>(n - anchorSample_);
  return k / kSampleRate * kNsPerSecond + k % kSampleRate * kNsPerSecond / kSampleRate;
}

std::uint64_t ToneRenderer::SampleAt(std::uint64_t ns) const {
  std::int64_t d = static_cast<std::int64_t>(ns) - static_cast<std::int64_t>(anchorNs_);
  std::int64_t seconds = d / kNsPerSecond, rest = d % kNsPerSecond;
  if (rest < 0) {
    rest += kNsPerSecond;
    --seconds;
  }
  const std::int64_t s = static_cast<std::int64_t>(anchorSample_) + seconds * kSampleRate +
                         (rest * kSampleRate + kNsPerSecond - 1) / kNsPerSecond;
  return s < 0 ? 0 : static_cast<std::uint64_t>(s);
}

bool ToneRenderer::Quiet() const { return !on_ && fade_ == 0 && timeline_.Peek() == nullptr; }

void ToneRenderer::Align(std::uint64_t nowNs) {
  anchorSample_ = position_;
  anchorNs_ = nowNs - static_cast<std::uint64_t>(latencyNs_);
  lagAverage_ = latencyNs_;
}

std::int64_t ToneRenderer::Jump(std::int64_t ns) {
  if (ns > 0) {
    // Never past the next change: it keeps its sample, and a tone its start.
    if (const TimelineEvent* front = timeline_.Peek()) {
      const std::int64_t ahead = static_cast<std::int64_t>(front->ns - PlayingNs());
      if (ahead >= 0) ns = std::min(ns, ahead);
    }
  }
  anchorNs_ += static_cast<std::uint64_t>(ns);
  return ns;
}

std::uint64_t ToneRenderer::PlayingNs() const {
  return anchorNs_ + static_cast<std::uint64_t>(TimeFromAnchor(position_));
}

void ToneRenderer::KeepAligned(std::uint64_t nowNs, std::size_t count) {
  if (!aligned_) {
    Align(nowNs);
    aligned_ = true;
    return;
  }
  const std::int64_t lag = static_cast<std::int64_t>(nowNs - anchorNs_) - TimeFromAnchor(position_);
  if (lag < latencyNs_ / 4) {
    // A device that runs far too fast: back to the latency at once (a move
    // back delays what comes, it loses nothing).
    Jump(lag - latencyNs_);
    lagAverage_ = latencyNs_;
    ++realignments_;
    return;
  }
  // A device that stalled is that far behind at once; otherwise single lags
  // swing (a device may ask for several buffers at once) and their average
  // shows the drift.
  if (lag > 2 * latencyNs_) {
    stalled_ = true;
    lagAverage_ = lag;
  } else {
    lagAverage_ += (lag - lagAverage_) / kLagAveraging;
  }
  const std::int64_t drift = lagAverage_ - latencyNs_;
  if (std::llabs(drift) <= static_cast<std::int64_t>(kDriftSlackNs)) {
    stalled_ = false;
    return;
  }
  const TimelineEvent* front = timeline_.Peek();
  const bool atResync = front && front->resync && !resyncSeen_;
  if (atResync || (!on_ && fade_ == 0)) {
    lagAverage_ -= Jump(drift);
    ++realignments_;
    resyncSeen_ = atResync;
    stalled_ = false;
    return;
  }
  // While tones sound: a little with every buffer once the drift is beyond
  // kSlewSlackNs (a short run of tones between silences is left alone), a
  // quarter of the buffer until a stall is taken up. A change it moves over
  // takes effect on the next sample, off its time by no more than the move.
  if (!stalled_ && std::llabs(drift) <= static_cast<std::int64_t>(kSlewSlackNs)) return;
  const std::int64_t most = TimeFromAnchor(anchorSample_ + count) / (stalled_ ? kStallSlewShare : kSlewShare);
  const std::int64_t slew = std::clamp(drift, -most, most);
  anchorNs_ += static_cast<std::uint64_t>(slew);
  lagAverage_ -= slew;
}

void ToneRenderer::Apply(const TimelineEvent& event) {
  // Above half the sample rate a tone cannot be represented; it is not heard.
  if (event.hz == 0 || 2 * static_cast<std::uint64_t>(event.hz) >= kSampleRate) {
    on_ = false;
    return;
  }
  on_ = true;
  step_ = static_cast<double>(event.hz) / kSampleRate;
}

void ToneRenderer::Synthesize(std::int16_t* out, std::size_t count) {
  std::size_t i = 0;
  for (; i < count; ++i) {
    if (on_) {
      if (fade_ < kFadeSamples) ++fade_;
    } else {
      if (fade_ == 0) break;
      --fade_;
    }
    const double x = static_cast<double>(fade_) / kFadeSamples;
    const double gain = x * x * (3 - 2 * x);
    out[i] = static_cast<std::int16_t>(std::lrint(Square(phase_, step_) * gain * kLevel));
    phase_ += step_;
    if (phase_ >= 1) phase_ -= 1;
  }
  std::fill(out + i, out + count, std::int16_t{0});
}

void ToneRenderer::Render(std::int16_t* out, std::size_t count, std::uint64_t nowNs) {
  // What was due before this buffer's mapping moved and still waits is late.
  dueBeforeNs_ = aligned_ ? PlayingNs() : 0;
  KeepAligned(nowNs, count);
  std::size_t done = 0;
  while (done < count) {
    std::size_t span = count - done;
    while (const TimelineEvent* event = timeline_.Peek()) {
      const std::uint64_t at = SampleAt(event->ns);
      if (at > position_) {
        span = static_cast<std::size_t>(std::min<std::uint64_t>(span, at - position_));
        break;
      }
      if (at < position_ && event->ns < dueBeforeNs_) ++late_;
      Apply(*event);
      timeline_.Pop();
      resyncSeen_ = false;
    }
    Synthesize(out + done, span);
    done += span;
    position_ += span;
  }
}

}  // namespace console
