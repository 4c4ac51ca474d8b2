#pragma once

// Memory for things made and removed by the hundred while the game runs (scene objects and
// components as enemies, shots and gore come and go; the frames of routines): free lists by size,
// kept for the whole run, so a steady game takes nothing from the heap once they have grown to
// what it needs. Sanitized builds take every block from the heap, so that their checks (overruns,
// use after removal, leaks) see each one on its own. Main thread only.

#include <cstddef>

namespace engine {

void* TakeSmallBlock(size_t size);
// `size` as given when the block was taken.
void GiveBackSmallBlock(void* block, size_t size);

// For std::allocate_shared and the containers: what they make comes from the same free lists.
template <class T>
struct SmallBlockAllocator {
  using value_type = T;
  SmallBlockAllocator() = default;
  template <class U>
  SmallBlockAllocator(const SmallBlockAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(TakeSmallBlock(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { GiveBackSmallBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const SmallBlockAllocator<U>&) const { return true; }
};

}  // namespace engine
