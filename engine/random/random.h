#pragma once

// The engine's shared random source (one per World, design.md section 3 "Random numbers").
//
// The generator is xoshiro128** (Blackman and Vigna), its 128-bit state filled from the 64-bit
// seed by splitmix64. Every draw is computed here with integer arithmetic and one fixed float
// mapping, so the same seed gives the same sequence on every machine and standard library (no
// std::uniform_*_distribution). Integer ranges exclude the upper bound; float ranges include
// both bounds.

#include <cstdint>
#include <type_traits>

namespace engine {

class Random {
public:
  explicit Random(uint64_t seed);

  // A seed taken from the clock (mixed, and different on every call), for unseeded runs.
  static uint64_t ClockSeed();

  // Restarts the sequence: after Seed(s) the draws are those of a fresh Random(s).
  void Seed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  // Uniform integer in [minInclusive, maxExclusive), without modulo bias. An empty range
  // (maxExclusive <= minInclusive) returns minInclusive and draws nothing.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float between the bounds, both reachable: min * (1 - t) + max * t with t = value().
  // min == max returns it without drawing. Reversed bounds give a value between them.
  float Range(float minInclusive, float maxInclusive);
  // Mixed argument types (Range(0, list.size()), Range(3, 5.0f)): the float form when either
  // bound is floating point, the int form otherwise.
  template <class L, class H>
    requires std::is_arithmetic_v<L> && std::is_arithmetic_v<H>
  auto Range(L lo, H hi) {
    if constexpr (std::is_floating_point_v<L> || std::is_floating_point_v<H>) {
      return Range(static_cast<float>(lo), static_cast<float>(hi));
    } else {
      return Range(static_cast<int>(lo), static_cast<int>(hi));
    }
  }

  // Uniform in [0, 1], both ends included (2^24 evenly spaced values); one draw.
  float value();
  // Maps the low 24 bits to [0, 1]: bits / (2^24 - 1), so 0 -> 0.0f and 0xFFFFFF -> 1.0f exactly.
  static float UnitFromBits(uint32_t bits);
  // The next raw 32-bit output of the generator.
  uint32_t NextUInt();

private:
  uint64_t seed_ = 0;
  uint32_t state_[4] = {};
};

}  // namespace engine
