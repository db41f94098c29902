#include "runtime/random.h"

RandomState RandSeed;

void ResetRandomState() { RandSeed = RandomState{}; }

void Randomize(std::uint64_t seed) { RandSeed.seed = seed; }

void RandomizeFromClock(int hour, int minute, int second, int hundredths) {
  const std::uint64_t count =
      ((static_cast<std::uint64_t>(hour) * 60 + minute) * 60 + second) * 100 + hundredths;
  // The count of hundredths is small; spread it over the whole state.
  Randomize(count * 0x9E3779B97F4A7C15ull ^ 0xD1B54A32D192ED03ull);
}

// SplitMix64: a full-period 64-bit generator with good statistical quality.
std::uint64_t RandomBits() {
  std::uint64_t z = (RandSeed.seed += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

std::uint64_t Random(std::uint64_t n) {
  if (n == 0) return 0;
  // Rejection of the top partial range keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t bits;
  do bits = RandomBits();
  while (bits >= limit);
  return bits % n;
}

double RandomFraction() {
  return static_cast<double>(RandomBits() >> 25) / static_cast<double>(1ull << 39);
}
