// The runtime's random generator: uniform integers 0..n-1 and fractions in
// [0, 1), from one 64-bit state that start-up seeds from the clock.
#pragma once

#include <cstdint>

struct RandomState {
  std::uint64_t seed = 0x2545F4914F6CDD1Dull;  // a fixed start until seeded
};
extern RandomState RandSeed;

void ResetRandomState();

// Seeds the generator with a value; equal seeds give equal sequences.
void Randomize(std::uint64_t seed);
// Seeds the generator from a time of day (start-up).
void RandomizeFromClock(int hour, int minute, int second, int hundredths);

// The next 64 random bits.
std::uint64_t RandomBits();
// A uniform integer 0..n-1; 0 when n is 0.
std::uint64_t Random(std::uint64_t n);
// A uniform fraction in [0, 1) with 39 significant bits, so that it is held
// exactly by the 6-byte Real (whose fraction has 39 stored bits).
double RandomFraction();
