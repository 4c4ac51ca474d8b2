#include "engine/physics/physics_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <new>

// Blocks waiting in the lists are poisoned under the address sanitizer, so a use after the library
// gave one back is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define UC_PHYSICS_MEMORY_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UC_PHYSICS_MEMORY_POISON 1
#endif
#endif
#ifdef UC_PHYSICS_MEMORY_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

constexpr size_t kGrain = 8;      // block sizes are counted in these
// Blocks up to 128 bytes are recycled: what comes and goes in a fight (broadphase proxies and tree
// nodes, the arrays of collision algorithms) is that small, while shapes and bodies stay with the
// heap, which lays a new floor's out packed and in order.
constexpr size_t kClasses = 16;
constexpr size_t kReach = 2;      // a request may take a block up to this many classes larger

// A block's class is what the heap says it can hold, so blocks carry no header and lie in memory
// as the library's own would. The heap may round a block up, so a block taken for one class can
// come back as the next one up: a request also looks a little above its own class.
size_t ClassOf(void* block) { return malloc_usable_size(block) / kGrain; }

// A block waiting in a list keeps the next one waiting in its first bytes; the rest is poisoned.
struct Waiting {
  Waiting* next = nullptr;
};

void Poison([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#ifdef UC_PHYSICS_MEMORY_POISON
  ASAN_POISON_MEMORY_REGION(static_cast<unsigned char*>(p) + sizeof(Waiting), size - sizeof(Waiting));
#endif
}

void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#ifdef UC_PHYSICS_MEMORY_POISON
  ASAN_UNPOISON_MEMORY_REGION(static_cast<unsigned char*>(p) + sizeof(Waiting), size - sizeof(Waiting));
#endif
}

struct Lists {
  std::mutex mutex;
  std::array<Waiting*, kClasses + kReach + 1> waiting{};  // by class
};

// Never destroyed: the library may give blocks back while the program's statics go.
Lists& lists() {
  static Lists* l = new Lists;
  return *l;
}

void* Allocate(size_t size) {
  const size_t sizeClass = std::max<size_t>((size + kGrain - 1) / kGrain, 1);
  if (sizeClass <= kClasses) {
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    for (size_t c = sizeClass; c <= sizeClass + kReach; ++c) {
      if (Waiting* w = l.waiting[c]) {
        l.waiting[c] = w->next;
        Unpoison(w, c * kGrain);
        w->~Waiting();
        return w;
      }
    }
  }
  return ::operator new(std::max(sizeClass * kGrain, sizeof(Waiting)));
}

void Free(void* p) {
  if (!p) return;
  const size_t sizeClass = ClassOf(p);
  if (sizeClass > kClasses + kReach) {
    ::operator delete(p);
    return;
  }
  Lists& l = lists();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.waiting[sizeClass] = new (p) Waiting{l.waiting[sizeClass]};
  Poison(p, sizeClass * kGrain);
}

}  // namespace

void ReleaseRecycledPhysicsMemory() {
  Lists& l = lists();
  std::lock_guard<std::mutex> lock(l.mutex);
  for (size_t c = 0; c < l.waiting.size(); ++c) {
    while (Waiting* w = l.waiting[c]) {
      l.waiting[c] = w->next;
      Unpoison(w, c * kGrain);
      w->~Waiting();
      ::operator delete(w);
    }
  }
}

void UseRecycledPhysicsMemory() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace engine
