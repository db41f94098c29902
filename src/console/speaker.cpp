#include "console/speaker.h"

#include <ctime>

namespace console {

namespace {
// What one tone change costs on the program's clock, so that a glide of
// thousands of tone changes without a pause is heard as a short sweep.
constexpr std::uint64_t kToneChangeNs = 5'000;
// How far the real clock may run ahead of the program's before the program's
// clock is set to it again. Waking from a sleep is always a little late;
// keeping those few microseconds on the program's clock, instead of taking
// the real time after each Delay, is what keeps a thousand Delay(1) from
// drifting.
constexpr std::uint64_t kCatchUpSlackNs = 20'000'000;
}  // namespace

std::uint64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000u +
         static_cast<std::uint64_t>(ts.tv_nsec);
}

Speaker::Speaker() = default;
Speaker::~Speaker() { Close(); }

std::uint64_t Speaker::CatchUp() {
  const std::uint64_t now = MonotonicNs();
  if (programNs_ + kCatchUpSlackNs < now) programNs_ = now;
  return programNs_;
}

void Speaker::Tone(unsigned) {
  CatchUp();
  programNs_ += kToneChangeNs;
}

std::uint64_t Speaker::Delay(unsigned milliseconds) {
  CatchUp();
  programNs_ += milliseconds * 1'000'000ull;
  return programNs_;
}

void Speaker::Close() {}

}  // namespace console
