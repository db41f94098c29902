// The clocks of the real hosts: the monotonic clock the program's time is
// kept on, a sleep until a time on it, and the time of day.
#pragma once

#include <cstdint>

#include "console/host.h"

namespace console {

// Nanoseconds of CLOCK_MONOTONIC.
std::uint64_t MonotonicNs();
// Sleeps until the monotonic time ns; returns early when a signal comes, so
// that the caller can look at it.
void SleepUntilNs(std::uint64_t ns);
// The local time of day, to the hundredth of a second.
TimeOfDay LocalTimeOfDay();

}  // namespace console
