#pragma once

// The benchmark program counts every heap allocation: the global operator new is replaced once,
// for the whole binary, in heap_allocations.cpp, and the physics library's own allocator (which
// takes its memory from malloc, not from new) is pointed at a counting one. Read the count before
// and after what is measured.
//
// To find where a counted allocation comes from, stop in gdb at the first read of the count and
// then at every allocation: `break bench::HeapAllocations`, `run`, then `break operator new(unsigned
// long)` and `break CountedPhysicsAllocation`, each with `bt` in its commands.

#include <cstdint>

namespace bench {

uint64_t HeapAllocations();
// The part of HeapAllocations made by the physics library's allocator.
uint64_t PhysicsLibraryAllocations();

}  // namespace bench
