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

TEST(SanitizerDeathTest, OutOfBoundsReadAborts) {
#if defined(UC_SANITIZED)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ReadPastTheEnd(4), "heap-buffer-overflow");
#else
  GTEST_SKIP() << "only meaningful in the sanitizer build (scripts/test.sh)";
#endif
}

}  // namespace
