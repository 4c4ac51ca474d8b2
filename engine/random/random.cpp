/*
 * Turns a 64-bit seed into a repeatable stream of 32-bit words and shapes those into integers and
 * floats. Every draw goes through NextUInt, which advances the shared state_, so the order and
 * number of draws decide what each later caller gets. An integer range may take more than one
 * draw, because it rejects words that would bias the result.
 */
#include "engine/random/random.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace engine {

namespace {

// Advances the caller's state as well as returning a word, so repeated calls on one variable give
// a sequence.
uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must be 1 to 31: with 0 the right shift would be by the full 32 bits, which is undefined.
constexpr uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

uint64_t Random::ClockSeed() {
  static std::atomic<uint64_t> calls{0};
  uint64_t wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // The call counter keeps seeds apart when two calls read the same clock values. Swapping the
  // halves of the steady count puts its fast-changing low bits at the top.
  uint64_t mix = wall ^ (steady << 32 | steady >> 32) ^ (calls.fetch_add(1) * 0xD1B54A32D192ED03ull);
  return SplitMix64(mix);
}

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  uint64_t sm = seed;
  uint64_t a = SplitMix64(sm), b = SplitMix64(sm);
  state_[0] = static_cast<uint32_t>(a);
  state_[1] = static_cast<uint32_t>(a >> 32);
  state_[2] = static_cast<uint32_t>(b);
  state_[3] = static_cast<uint32_t>(b >> 32);
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;  // xoshiro's one bad state
}

uint32_t Random::NextUInt() {
  // xoshiro128** 1.1
  uint32_t result = RotateLeft(state_[1] * 5u, 7) * 9u;
  uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting because the distance can exceed an int: from -2^31 to 2^31 - 1 it
  // is 2^32 - 1, which still fits the unsigned span.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-and-reject: the high word of draw * span is uniform in [0, span) once the
  // few low words below 2^32 mod span are rejected.
  uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(product);
  // The threshold is a remainder of span and so below it; a low word of span or more can skip the
  // division.
  if (low < span) {
    // Unsigned wraparound gives 2^32 - span, which has the same remainder as 2^32. For span 6 the
    // threshold is 4, so low words under 4 are drawn again.
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextUInt()) * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (minInclusive == maxInclusive) return minInclusive;
  float t = value();
  float result = minInclusive * (1.0f - t) + maxInclusive * t;
  // Rounding of the two products may step one ulp past a bound; keep the promise.
  return std::clamp(result, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::value() { return UnitFromBits(NextUInt() >> 8); }

float Random::UnitFromBits(uint32_t bits) {
  return static_cast<float>(bits & 0xFFFFFFu) / 16777215.0f;
}

}  // namespace engine
