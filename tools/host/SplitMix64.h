#pragma once
#include <cstdint>

// Fixed-seed random numbers for the stand-ins: the same seed gives the same bytes on every machine,
// which std:: distributions do not promise.
struct TSplitMix64 {
  std::uint64_t state;

  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A value in [0, bound); bound must be above 0. The tiny modulo bias does not matter here.
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }
};
