#pragma once

// What the benchmark measures of one frame: its wall time, the processor time of the thread that
// runs the game (which leaves out the time other programs held the core, so it stays steady on a
// busy machine), the heap allocations made during it and each part's time. Begin just before the
// world's frame, End once it is done (in the window, once its picture is shown).

#include <chrono>
#include <cstdint>

#include "app/benchmark_stats.h"
#include "engine/core/frame_profile.h"

namespace engine {
class World;
}

namespace app {

// The calling thread's processor time so far, in nanoseconds.
int64_t ThreadCpuNs();

// The program's count of heap allocations so far, for the allocations a frame; a program that
// counts none leaves it unset and the benchmark says so.
using HeapAllocationCount = uint64_t (*)();
void SetHeapAllocationCount(HeapAllocationCount count);
bool HeapAllocationsCounted();

class FrameMeter {
public:
  // Profiles `world`'s parts into each frame's sample until destroyed; the samples go to `stats`.
  FrameMeter(engine::World& world, BenchmarkStats& stats);
  ~FrameMeter();
  FrameMeter(const FrameMeter&) = delete;
  FrameMeter& operator=(const FrameMeter&) = delete;

  void Begin();
  // `drawing`: what the window's drawing took, the picture's showing included, which comes after
  // the world's frame; it counts as drawing.
  void End(const FrameDrawing& drawing = {});

private:
  engine::World& world_;
  BenchmarkStats& stats_;
  engine::FrameProfile parts_;
  std::chrono::steady_clock::time_point wallStart_;
  int64_t cpuStartNs_ = 0;
  uint64_t allocationsStart_ = 0;
};

}  // namespace app
