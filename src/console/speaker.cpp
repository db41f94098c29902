#include "console/speaker.h"

#include "console/sdl_audio.h"

// The program's clock. Waking from a sleep is always a little late; keeping
// those microseconds on the program's clock, instead of taking the real time
// after each Delay, is what keeps a thousand Delay(1) from drifting: each
// deadline is the last one plus the delay. Only when the real clock has run
// more than kCatchUpSlackNs ahead (a wait for a key, a busy machine) is the
// program's clock set to it, so that a later Delay does not rush to make up
// for time the program did not spend in delays.
//
// A change posted at program time t reaches the audio thread at the real
// time t plus the sleep's lateness, at worst t + kCatchUpSlackNs; the audio
// plays time t at the real time t + 40 ms (ToneRenderer's latency), so a
// change is always there before its sample is rendered.
//
// Tone changes without a pause advance the program's clock by
// kToneChangeNs each, faster than the real clock; kMaxLeadNs bounds that
// lead (a tone change then waits), so that a long loop of tone changes takes
// the time it is heard in and the timeline never holds more than a short
// stretch of program time.

namespace console {

namespace {

class RealClock final : public SpeakerClock {
 public:
  std::uint64_t Now() override { return MonotonicNs(); }
  void SleepUntil(std::uint64_t ns) override {
    while (MonotonicNs() < ns) SleepUntilNs(ns);
  }
};

}  // namespace

SpeakerClock& MonotonicClock() {
  static RealClock clock;
  return clock;
}

Speaker::Speaker() : Speaker(MonotonicClock(), OpenSoundOutput) {}
Speaker::Speaker(SpeakerClock& clock, ToneOutputOpener open)
    : clock_(clock), open_(std::move(open)) {}
Speaker::~Speaker() { Close(); }

void Speaker::CatchUp() {
  const std::uint64_t now = clock_.Now();
  if (programNs_ + kCatchUpSlackNs < now) {
    programNs_ = now;
    resync_ = true;
  }
}

void Speaker::Send() {
  if (!output_) return;
  unsent_ = !output_->Post(TimelineEvent{programNs_, hz_, resync_});
  if (!unsent_) resync_ = false;
}

void Speaker::Tone(unsigned hz) {
  // The device is opened before the clock is read, so that the time the
  // opening takes is caught up and the first tone is not played late.
  if (hz != 0 && !tried_) {
    tried_ = true;
    if (open_) output_ = open_();
  }
  CatchUp();
  const std::uint64_t now = clock_.Now();
  if (programNs_ > now + kMaxLeadNs) clock_.SleepUntil(programNs_ - kMaxLeadNs);
  hz_ = hz;
  Send();
  programNs_ += kToneChangeNs;
}

std::uint64_t Speaker::Delay(unsigned milliseconds) {
  CatchUp();
  if (unsent_) Send();
  programNs_ += milliseconds * 1'000'000ull;
  return programNs_;
}

void Speaker::Close() {
  if (!output_) return;
  if (hz_ != 0 || unsent_) {
    CatchUp();
    hz_ = 0;
    Send();
  }
  output_->Close();
  output_.reset();
  tried_ = false;
}

}  // namespace console
