// The tone renderer: the speaker's timeline in, samples out (48000 Hz,
// signed 16-bit, mono). It knows nothing of audio devices or clocks: the
// caller says, with every buffer, what the real time is.
//
// Timing. Each sample plays one program time: the samples follow the program
// a constant latency behind the real clock. That mapping is fixed on the
// first buffer (its first sample plays the program time "now - latency") and
// kept while tones sound, so every tone edge falls on the sample its time
// gives, whatever the buffer sizes. The lag of the audio behind the real
// clock is averaged over the buffers (a device may ask for several at once);
// when that average has drifted more than kDriftSlackNs from the latency, the
// mapping is moved back by the drift where that cannot move one tone against
// another:
//  - at a resync event (the program's clock was set to the real one, as
//    after a wait for a key) once every earlier event has been played,
//  - while nothing sounds (the silence between two tones takes the
//    correction);
// and while tones sound without a pause (a siren, a glide) and the drift is
// beyond kSlewSlackNs, a little with every buffer: at most 1/kSlewShare of
// its length, so that their times close up (or spread) by a few per cent
// until the drift is back within that slack, with no jump. A device that stalled (a single lag beyond 2 * latency) is caught up
// the same way, at once in a silence, else by up to 1/kStallSlewShare of
// every buffer; one that runs far too fast (a lag under latency / 4) is set
// back to the latency at once. No move forward at once ever passes the next
// change: a tone after a silence keeps its start, and its run of tones is
// heard whole. An event whose time has already been played takes effect on
// the next sample (it is counted as late).
//
// Sound. A square wave band-limited with a four-point PolyBLEP (each edge a
// step smoothed by a cubic B-spline): what its edges fold back below 20 kHz
// stays some 40 dB under the tone up to the 8000 Hz the course uses, where a
// naive square is only 10 dB under. A moderate level, no DC offset. A new frequency continues the wave where it stands (no restart of
// its period), as the speaker's timer did. Every start and stop fades over
// kFadeSamples (1 ms), so that no click is heard; silence is exactly 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/tone_timeline.h"

namespace console {

class ToneRenderer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr std::uint64_t kDefaultLatencyNs = 40'000'000;
  static constexpr int kFadeSamples = kSampleRate / 1000;
  // Peak of a full-level tone: 20 % of the 16-bit range.
  static constexpr double kLevel = 0.2 * 32767;
  static constexpr std::uint64_t kDriftSlackNs = 3'000'000;
  static constexpr std::uint64_t kSlewSlackNs = 2 * kDriftSlackNs;
  static constexpr std::int64_t kSlewShare = 20;
  static constexpr std::int64_t kStallSlewShare = 4;

  explicit ToneRenderer(ToneTimeline& timeline, std::uint64_t latencyNs = kDefaultLatencyNs);

  // Fills out[0..count) with the samples that follow those already given;
  // nowNs is the real time at which the device asks for them.
  void Render(std::int16_t* out, std::size_t count, std::uint64_t nowNs);

  // The first sample at or after program time ns, in the mapping in force
  // (0 when it lies before the first sample).
  std::uint64_t SampleAt(std::uint64_t ns) const;
  // The next sample to render.
  std::uint64_t Position() const { return position_; }
  // Nothing sounds, the last fade is over and no event is pending.
  bool Quiet() const;
  // Events taken from the timeline so far.
  std::size_t Taken() const { return timeline_.Taken(); }
  // Events that came after their sample had been played.
  std::uint64_t LateEvents() const { return late_; }
  // Times the mapping was set again after the first buffer.
  std::uint64_t Realignments() const { return realignments_; }

 private:
  void Align(std::uint64_t nowNs);
  void KeepAligned(std::uint64_t nowNs, std::size_t count);
  // Moves the mapping so that the next sample plays ns later program time
  // (earlier when negative), forward no further than the next change;
  // returns how far it moved.
  std::int64_t Jump(std::int64_t ns);
  // The program time the next sample plays.
  std::uint64_t PlayingNs() const;
  void Apply(const TimelineEvent& event);
  void Synthesize(std::int16_t* out, std::size_t count);
  // Program time played by sample n, as signed nanoseconds from the anchor.
  std::int64_t TimeFromAnchor(std::uint64_t n) const;

  ToneTimeline& timeline_;
  const std::int64_t latencyNs_;
  bool aligned_ = false;
  std::uint64_t anchorSample_ = 0;
  std::uint64_t anchorNs_ = 0;
  std::uint64_t position_ = 0;
  bool resyncSeen_ = false;  // the event at the front has realigned already
  bool stalled_ = false;     // a stall is being taken up
  // The lag of the audio behind the real clock, averaged over buffers.
  static constexpr std::int64_t kLagAveraging = 8;
  std::int64_t lagAverage_ = 0;

  bool on_ = false;        // a tone sounds (or is asked to)
  double step_ = 0;        // phase advance per sample of the tone sounding last
  double phase_ = 0;       // 0..1: rising edge at 0, falling edge at 0.5
  int fade_ = 0;           // 0..kFadeSamples: where the fade stands

  std::uint64_t dueBeforeNs_ = 0;  // program time played before this buffer
  std::uint64_t late_ = 0;
  std::uint64_t realignments_ = 0;
};

}  // namespace console
