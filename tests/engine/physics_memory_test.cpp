#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>

#include "engine/physics/physics_memory.h"

namespace engine::testing {
namespace {

// Under the address sanitizer a recycled block is poisoned while it waits, so physics code that
// keeps using a shape or proxy the library gave back is still stopped, as with the heap's own.
[[maybe_unused]] int ReadAfterGivingBack() {
  UseRecycledPhysicsMemory();
  auto* block = static_cast<volatile int*>(btAlignedAlloc(48, 16));
  block[3] = 7;
  btAlignedFree(const_cast<int*>(block));
  return block[3];
}

TEST(PhysicsMemoryDeathTest, ABlockGivenBackCannotBeRead) {
#if defined(UC_SANITIZED)
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ReadAfterGivingBack(), "use-after-poison");
#else
  GTEST_SKIP() << "only meaningful in the sanitizer build (scripts/test.sh)";
#endif
}

// A block given back serves the next request of its size class, in place of a fresh one, and a
// block handed out again holds all that was asked for.
TEST(PhysicsMemoryTest, BlocksGivenBackAreHandedOutAgainForTheirSize) {
  UseRecycledPhysicsMemory();
  void* first = btAlignedAlloc(100, 16);
  btAlignedFree(first);
  void* again = btAlignedAlloc(100, 16);
  EXPECT_EQ(again, first);
  void* larger = btAlignedAlloc(400, 16);
  EXPECT_NE(larger, first);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(larger) % 16, 0u);
  auto* bytes = static_cast<unsigned char*>(again);
  for (int i = 0; i < 100; ++i) bytes[i] = static_cast<unsigned char>(i);  // the sanitizer checks the reach
  btAlignedFree(larger);
  btAlignedFree(again);
#if defined(UC_SANITIZED)
  // Once released, the blocks are the heap's again (which, under the sanitizer, hands out another).
  ReleaseRecycledPhysicsMemory();
  void* after = btAlignedAlloc(100, 16);
  EXPECT_NE(after, again);
  btAlignedFree(after);
#endif
}

}  // namespace
}  // namespace engine::testing
