#include <gtest/gtest.h>

#include <memory>

namespace {

// The test build runs under the address sanitizer; this proves it really catches a bad read
// instead of letting the process go on with garbage.
[[maybe_unused]] int ReadPastTheEnd(int count) {
  auto values = std::make_unique<int[]>(static_cast<size_t>(count));
  volatile int* data = values.get();
  return data[count];
}

// A float too big for an int has no int value: the cast is undefined, and must stop the run.
[[maybe_unused]] int Truncate(float value) {
  volatile float v = value;
  return static_cast<int>(v);
}

TEST(SanitizerDeathTest, OutOfBoundsReadAborts) {
#if defined(UC_SANITIZED)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ReadPastTheEnd(4), "heap-buffer-overflow");
#else
  GTEST_SKIP() << "only meaningful in the sanitizer build (scripts/test.sh)";
#endif
}

TEST(SanitizerDeathTest, FloatToIntOverflowAborts) {
#if defined(UC_SANITIZED)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EQ(Truncate(2.5f), 2);
  EXPECT_DEATH(Truncate(1e30f), "outside the range of representable values");
#else
  GTEST_SKIP() << "only meaningful in the sanitizer build (scripts/test.sh)";
#endif
}

}  // namespace
