/*
 * Replaces the C allocation functions and the global new and delete with versions that raise one
 * shared counter and pass the request on to the C library. A plain new goes through std::malloc
 * into the malloc below, which counts it. When the address sanitizer keeps its own malloc, the
 * counting moves up into operator new instead. Frees are not counted, so the total only rises and
 * a measurement is the difference of two readings.
 */
#include "bench/heap_allocations.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialized, so it is ready for allocations made by static constructors before main.
std::atomic<uint64_t> allocations{0};
// Relaxed order is enough: the counter is a bare total and no other data is published through it.
void Count() { allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

namespace bench {
uint64_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }
}  // namespace bench

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own malloc stays in place; operator new is counted.
#define UC_COUNT_IN_NEW 1
#else
// Zero because each new reaches a counting function below; counting in both places would count it
// twice.
#define UC_COUNT_IN_NEW 0
// The C library's allocator under its own names, which stay reachable when malloc is replaced.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  // Growing or making a block takes memory; giving it back (size 0) does not.
  if (size != 0) Count();
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
// Counted once, inside memalign, as posix_memalign is.
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  // The second test accepts powers of two only: 16 & 15 is 0 and passes, 24 & 23 is 16 and is
  // refused. On either error *out is left as it was.
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
#endif

void* operator new(std::size_t size) {
  if (UC_COUNT_IN_NEW) Count();
  // A request for zero bytes must still give a non-null pointer, so it asks for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (UC_COUNT_IN_NEW) Count();
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (UC_COUNT_IN_NEW) Count();
  const std::size_t a = static_cast<std::size_t>(align);
  // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64
  // become 163 / 64 * 64 = 128.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
// Every form of new above takes its memory from malloc, so every form of delete gives it back there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
