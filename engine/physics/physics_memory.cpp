#include "engine/physics/physics_memory.h"

#include <LinearMath/btAlignedAllocator.h>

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

constexpr size_t kGrain = 16;     // block sizes are rounded up to this
constexpr size_t kClasses = 64;   // so blocks up to 1 KiB are recycled

// Before each block, keeping what follows it aligned as operator new aligns: its size class
// (0: not recycled) and, while it waits in a list, the next one waiting.
struct alignas(16) Header {
  size_t sizeClass = 0;
  Header* next = nullptr;
};

void* Payload(Header* h) { return reinterpret_cast<unsigned char*>(h) + sizeof(Header); }
Header* HeaderOf(void* p) { return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - sizeof(Header)); }

void Poison([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#ifdef UC_PHYSICS_MEMORY_POISON
  ASAN_POISON_MEMORY_REGION(p, size);
#endif
}

void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] size_t size) {
#ifdef UC_PHYSICS_MEMORY_POISON
  ASAN_UNPOISON_MEMORY_REGION(p, size);
#endif
}

struct Lists {
  std::mutex mutex;
  std::array<Header*, kClasses + 1> waiting{};  // by size class
};

// Never destroyed: the library may give blocks back while the program's statics go.
Lists& lists() {
  static Lists* l = new Lists;
  return *l;
}

void* Allocate(size_t size) {
  const size_t sizeClass = (size + kGrain - 1) / kGrain;
  if (sizeClass == 0 || sizeClass > kClasses) {
    auto* h = new (::operator new(sizeof(Header) + size)) Header{};
    return Payload(h);
  }
  {
    Lists& l = lists();
    std::lock_guard<std::mutex> lock(l.mutex);
    if (Header* h = l.waiting[sizeClass]) {
      l.waiting[sizeClass] = h->next;
      h->next = nullptr;
      Unpoison(Payload(h), sizeClass * kGrain);
      return Payload(h);
    }
  }
  auto* h = new (::operator new(sizeof(Header) + sizeClass * kGrain)) Header{sizeClass, nullptr};
  return Payload(h);
}

void Free(void* p) {
  if (!p) return;
  Header* h = HeaderOf(p);
  if (h->sizeClass == 0) {
    h->~Header();
    ::operator delete(h);
    return;
  }
  Poison(p, h->sizeClass * kGrain);
  Lists& l = lists();
  std::lock_guard<std::mutex> lock(l.mutex);
  h->next = l.waiting[h->sizeClass];
  l.waiting[h->sizeClass] = h;
}

}  // namespace

void UseRecycledPhysicsMemory() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace engine
