/*
 * Pins down the behaviour of the seeded generator that replays rest on. Integer ranges exclude
 * their upper bound and empty ones return their minimum, while float ranges may return either
 * bound. Nearly every test uses a fixed seed, so its statistical limits give the same outcome on
 * each run; the clock test is the exception. Sequence tests compare two generators drawn in step,
 * or one against recorded numbers, so an extra or missing draw shows up as a mismatch.
 */
#include "engine/random/random.h"

#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Random, IntRangeExcludesTheUpperBoundAndHitsEveryValue) {
  Random random(1234);
  std::vector<int> counts(10, 0);
  for (int i = 0; i < 20000; ++i) {
    int v = random.Range(-3, 7);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 7);
    // Adding 3 maps -3..6 onto slots 0..9. The two ASSERTs must come first: they leave the test
    // before a value outside the range could index past the vector.
    ++counts[static_cast<size_t>(v + 3)];
  }
  for (int count : counts) {
    EXPECT_GT(count, 1700);  // about 2000 each
    EXPECT_LT(count, 2300);
  }
}

TEST(Random, IntRangeOfOneValue) {
  Random random(5);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random.Range(3, 4), 3);
}

TEST(Random, IntRangeWithEqualOrReversedBoundsReturnsMin) {
  Random random(9);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(0, -1), 0);  // an empty range, as a spread of 0 gives
  EXPECT_EQ(random.Range(10, 2), 10);
  // Empty ranges draw nothing: the sequence is unchanged.
  Random a(77), b(77);
  a.Range(4, 4);
  a.Range(8, 1);
  // Both generators began at seed 77, so if either empty call had consumed a number, a would be
  // ahead of b here.
  EXPECT_EQ(a.NextUInt(), b.NextUInt());
}

TEST(Random, IntRangeAtTheExtremes) {
  Random random(42);
  for (int i = 0; i < 1000; ++i) {
    // The width here is 4294967295, more than an int holds, so subtracting the bounds as signed
    // ints would overflow.
    int v = random.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
    int w = random.Range(INT32_MAX - 2, INT32_MAX);
    EXPECT_GE(w, INT32_MAX - 2);
    EXPECT_LT(w, INT32_MAX);
    int x = random.Range(INT32_MIN, INT32_MIN + 2);
    EXPECT_GE(x, INT32_MIN);
    EXPECT_LT(x, INT32_MIN + 2);
  }
}

TEST(Random, FloatRangeStaysWithinBothBounds) {
  Random random(99);
  for (int i = 0; i < 20000; ++i) {
    float v = random.Range(3.0f, 5.0f);
    ASSERT_GE(v, 3.0f);
    ASSERT_LE(v, 5.0f);
    // Neither bound is exact in binary, so this catches an interpolation that rounds past an end.
    float w = random.Range(-0.1f, 0.3f);
    ASSERT_GE(w, -0.1f);
    ASSERT_LE(w, 0.3f);
    float r = random.Range(20.0f, 10.0f);  // reversed: still between them
    ASSERT_GE(r, 10.0f);
    ASSERT_LE(r, 20.0f);
  }
}

TEST(Random, FloatRangeWithEqualBoundsReturnsThem) {
  Random random(3);
  EXPECT_EQ(random.Range(1.25f, 1.25f), 1.25f);
  EXPECT_EQ(random.Range(-7.0f, -7.0f), -7.0f);
}

TEST(Random, FloatRangeSpreadsOverTheRange) {
  Random random(8);
  int low = 0, high = 0;
  for (int i = 0; i < 10000; ++i) {
    float v = random.Range(0.0f, 10.0f);
    if (v < 1.0f) ++low;
    if (v > 9.0f) ++high;
  }
  EXPECT_GT(low, 800);
  EXPECT_GT(high, 800);
}

TEST(Random, MixedArgumentTypes) {
  Random random(4);
  std::vector<int> list(6);
  for (int i = 0; i < 200; ++i) {
    int index = random.Range(0, list.size());
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 6);
    float f = random.Range(3, 5.0f);
    EXPECT_GE(f, 3.0f);
    EXPECT_LE(f, 5.0f);
  }
}

TEST(Random, UnitFromBitsEndpointsAreExact) {
  EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(0xFFFFFFu), 1.0f);
  EXPECT_EQ(Random::UnitFromBits(0xFF000000u), 0.0f);  // only the low 24 bits count
  EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
  float previous = -1.0f;
  // 0x7FFFFF and 0x800000 sit side by side at the middle, and 0xFFFFFE is one step below the top;
  // neighbours must stay distinct as floats.
  for (uint32_t bits : {1u, 2u, 0x7FFFFFu, 0x800000u, 0xFFFFFEu}) {
    float v = Random::UnitFromBits(bits);
    EXPECT_GT(v, 0.0f);
    EXPECT_LT(v, 1.0f);
    EXPECT_GT(v, previous);
    previous = v;
  }
  // With t = 1 the float range gives its upper bound exactly.
  float t = Random::UnitFromBits(0xFFFFFFu);
  // 1 - t is exactly 0, so the lower bound drops out; min + (max - min) * t could round to a
  // neighbour of 7.9f instead.
  EXPECT_EQ(0.3f * (1 - t) + 7.9f * t, 7.9f);
}

TEST(Random, ValueStaysInZeroToOne) {
  Random random(2024);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.02);
}

TEST(Random, SameSeedSameSequence) {
  Random a(123456789), b(123456789);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(a.NextUInt(), b.NextUInt());
    ASSERT_EQ(a.Range(0, 100), b.Range(0, 100));
    ASSERT_EQ(a.Range(-2.0f, 2.0f), b.Range(-2.0f, 2.0f));
    ASSERT_EQ(a.value(), b.value());
  }
  EXPECT_EQ(a.seed(), 123456789u);
}

TEST(Random, ReseedingRestartsTheSequence) {
  Random a(31);
  std::vector<uint32_t> first;
  for (int i = 0; i < 16; ++i) first.push_back(a.NextUInt());
  a.Seed(31);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.NextUInt(), first[static_cast<size_t>(i)]);
  a.Seed(32);
  EXPECT_EQ(a.seed(), 32u);
}

TEST(Random, DifferentSeedsDiffer) {
  Random a(1), b(2), zero(0);
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.NextUInt(), y = b.NextUInt();
    if (x == y) ++same;
  }
  EXPECT_LT(same, 3);
  // Seed 0 is a valid seed (not the generator's all-zero state).
  std::set<uint32_t> values;
  // A generator stuck in one state would repeat a single value and leave the set with one element.
  for (int i = 0; i < 100; ++i) values.insert(zero.NextUInt());
  EXPECT_GT(values.size(), 95u);
}

// The sequence is part of the replay format: a seeded run must replay on every machine and
// standard library. These are xoshiro128** outputs after splitmix64 seeding; if this test
// fails, recorded replays no longer match.
TEST(Random, GoldenSequence) {
  Random random(42);
  const uint32_t expected[] = {1776835114u, 4165204688u, 17111135u,  2317295270u,
                              2792088233u, 2554630222u, 2940343271u, 2244566231u};
  for (uint32_t e : expected) EXPECT_EQ(random.NextUInt(), e);
  Random draws(7);
  const int expectedInts[] = {419, 361, 696, 835, 483, 241, 774, 74};
  // Pins the mapping from raw numbers to a range as well; changing it would break replays even
  // with NextUInt untouched.
  for (int e : expectedInts) EXPECT_EQ(draws.Range(0, 1000), e);
}

TEST(Random, ClockSeedsDiffer) {
  uint64_t a = Random::ClockSeed(), b = Random::ClockSeed();
  // Two back-to-back calls must differ even when the clock has not advanced between them.
  EXPECT_NE(a, b);
  Random seeded(a);
  EXPECT_EQ(seeded.seed(), a);
}

}  // namespace
}  // namespace engine
