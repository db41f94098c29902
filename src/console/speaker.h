// The speaker of the real hosts (terminal and window). Sound and NoSound do
// not touch the audio device: they append {time, frequency} to a tone
// timeline kept on the program's own clock. That clock advances by every
// Delay (and by a few microseconds for each tone change), and is set to the
// real clock again whenever it has fallen behind it, as after a wait for a
// key. An audio device, opened on the first tone, plays the timeline a short
// constant latency behind the program; without a device the tones are simply
// not heard and the timing stays exact.
//
// Times are nanoseconds of CLOCK_MONOTONIC.
#pragma once

#include <cstdint>

namespace console {

std::uint64_t MonotonicNs();

class Speaker {
 public:
  Speaker();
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
  void Close();

 private:
  // The program's clock: never behind the real one when a tone is set.
  std::uint64_t CatchUp();

  std::uint64_t programNs_ = 0;
};

}  // namespace console
