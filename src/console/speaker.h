// The speaker of the real hosts (terminal and window). Sound and NoSound do
// not touch the audio device: they append {time, frequency} to a tone
// timeline kept on the program's own clock. That clock advances by every
// Delay (and by a few microseconds for each tone change), and is set to the
// real clock again whenever it has fallen behind it, as after a wait for a
// key. An audio device, opened on the first audible tone, plays the timeline
// a short constant latency behind the program; without a device the tones
// are simply not heard and the timing stays exact.
//
// Times are nanoseconds of CLOCK_MONOTONIC.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "console/clock.h"
#include "console/tone_timeline.h"

namespace console {

// The real time the speaker keeps its clock by; tests give their own.
class SpeakerClock {
 public:
  virtual ~SpeakerClock() = default;
  virtual std::uint64_t Now() = 0;
  virtual void SleepUntil(std::uint64_t ns) = 0;
};
// CLOCK_MONOTONIC.
SpeakerClock& MonotonicClock();

// Where the timeline is played.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // Hands one change over; false when the hand-over is full.
  virtual bool Post(const TimelineEvent& event) = 0;
  // Whether what is posted is heard (an output still opening is not).
  virtual bool Heard() const { return true; }
  // Lets what was posted be played out (briefly), then stops and gives the
  // device back.
  virtual void Close() = 0;
};
// Opens the output on the first audible tone; nullptr when there is none.
using ToneOutputOpener = std::function<std::unique_ptr<ToneOutput>()>;

class Speaker {
 public:
  // What one tone change costs on the program's clock, so that a glide of
  // thousands of tone changes without a pause is heard as a short sweep.
  static constexpr std::uint64_t kToneChangeNs = 5'000;
  // How far the real clock may run ahead of the program's before the
  // program's clock is set to it again.
  static constexpr std::uint64_t kCatchUpSlackNs = 20'000'000;
  // How far the program's clock may run ahead of the real one through tone
  // changes without a pause before a tone change waits for the real clock.
  static constexpr std::uint64_t kMaxLeadNs = 25'000'000;

  // The real clock, and the audio device the environment chooses
  // (OpenSoundOutput, console/sdl_audio.h).
  Speaker();
  Speaker(SpeakerClock& clock, ToneOutputOpener open);
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // A continuous tone of hz from now on the program's clock until the next
  // tone or silence (hz 0 is silence).
  void Tone(unsigned hz);
  void Silence() { Tone(0); }
  // Advances the program's clock by the delay and returns the real time at
  // which the delay ends: the host waits until then in its own way.
  std::uint64_t Delay(unsigned milliseconds);
  // Stops playing and gives the audio device back (at the end of the run).
  // A later tone opens the device again.
  void Close();

  // The program's clock.
  std::uint64_t ProgramNs() const { return programNs_; }
  // Whether an audio device plays the timeline.
  bool Playing() const { return output_ != nullptr && output_->Heard(); }

 private:
  // Sets the program's clock to the real one when it has fallen behind by
  // more than the slack.
  void CatchUp();
  // Hands the tone in force over, and any that could not be handed over.
  void Send();

  SpeakerClock& clock_;
  ToneOutputOpener open_;
  std::unique_ptr<ToneOutput> output_;
  bool tried_ = false;    // the device was asked for (once, even if refused)
  bool resync_ = false;   // the clock was caught up since the last change sent
  bool unsent_ = false;   // the last change did not fit into the hand-over
  unsigned hz_ = 0;       // the tone in force
  std::uint64_t programNs_ = 0;
};

}  // namespace console
