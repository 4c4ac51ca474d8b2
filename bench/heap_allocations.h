#pragma once

// The benchmark program counts every heap allocation: malloc, calloc, realloc and the aligned
// forms are replaced once, for the whole binary, in heap_allocations.cpp, and every form of the
// global operator new takes its memory from them, so libraries that call malloc themselves (the
// physics library, SQLite, the C++ library) are counted as the game's own code is. Under the
// sanitizers, which own malloc, only operator new is counted. Read the count before and after what
// is measured.
//
// To find where a counted allocation comes from, stop in gdb at the first read of the count and
// then at every allocation: `break bench::HeapAllocations`, `run`, then `break malloc` with `bt` in
// its commands.

#include <cstdint>

namespace bench {

uint64_t HeapAllocations();

}  // namespace bench
