#pragma once

// The benchmark program counts every heap allocation: the global operator new is replaced once,
// for the whole binary, in heap_allocations.cpp. The physics library's memory comes from the
// engine's recycler (engine/physics/physics_memory.h), which takes fresh blocks with new, so those
// are counted too. Read the count before and after what is measured.
//
// To find where a counted allocation comes from, stop in gdb at the first read of the count and
// then at every allocation: `break bench::HeapAllocations`, `run`, then `break operator new(unsigned
// long)` with `bt` in its commands.

#include <cstdint>

namespace bench {

uint64_t HeapAllocations();

}  // namespace bench
