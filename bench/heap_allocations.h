#pragma once

// The benchmark program counts every heap allocation: the global operator new is replaced once,
// for the whole binary, in heap_allocations.cpp. Read the count before and after what is measured.

#include <cstdint>

namespace bench {

uint64_t HeapAllocations();

}  // namespace bench
