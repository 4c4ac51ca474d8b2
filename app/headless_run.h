#pragma once

#include <iosfwd>

#include "app/command_line.h"

namespace app {

// Frames of a headless run when --frames is not given: a short demo that ends by itself.
inline constexpr int kDemoFrames = 600;
// The fixed frame time of headless runs: 1/60 s.
inline constexpr int64_t kHeadlessFrameNs = 16'666'667;

// Loads the content and the first scene and runs the game without a window. Returns the process
// exit status: 0 after a clean run, 2 when content or stored settings could not be used.
int RunHeadless(const Options& options, std::ostream& out, std::ostream& err);

// The program's count of heap allocations so far, for the benchmark's allocations a frame; a
// program that counts none leaves it unset and the benchmark says so.
using HeapAllocationCount = uint64_t (*)();
void SetHeapAllocationCount(HeapAllocationCount count);

}  // namespace app
