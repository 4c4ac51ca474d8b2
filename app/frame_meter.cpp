/*
 * Measures a frame as the difference between readings taken in Begin and End, then hands the
 * finished sample to the benchmark's statistics. The world writes its part times into one profile
 * that Begin clears, so each End needs its own Begin.
 */
#include "app/frame_meter.h"

#include <time.h>

#include "engine/core/world.h"

namespace app {

namespace {

HeapAllocationCount heapAllocationCount = nullptr;

uint64_t HeapAllocations() { return heapAllocationCount ? heapAllocationCount() : 0; }

}  // namespace

int64_t ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SetHeapAllocationCount(HeapAllocationCount count) { heapAllocationCount = count; }
bool HeapAllocationsCounted() { return heapAllocationCount != nullptr; }

FrameMeter::FrameMeter(engine::World& world, BenchmarkStats& stats) : world_(world), stats_(stats) {
  world_.ProfileInto(&parts_);
}

// The world holds a pointer to `parts_`, so it is cleared before that member goes; the world must
// outlive the meter.
FrameMeter::~FrameMeter() { world_.ProfileInto(nullptr); }

void FrameMeter::Begin() {
  parts_ = {};
  allocationsStart_ = HeapAllocations();
  cpuStartNs_ = ThreadCpuNs();
  // Read last here and first in End, which keeps the meter's other readings out of the wall time.
  wallStart_ = std::chrono::steady_clock::now();
}

void FrameMeter::End(const FrameDrawing& drawing) {
  const auto wallEnd = std::chrono::steady_clock::now();
  const int64_t cpuEndNs = ThreadCpuNs();
  FrameSample sample;
  sample.wallMs = std::chrono::duration<double, std::milli>(wallEnd - wallStart_).count();
  sample.cpuMs = static_cast<double>(cpuEndNs - cpuStartNs_) / 1e6;
  sample.allocations = HeapAllocations() - allocationsStart_;
  sample.parts = parts_;
  sample.parts[engine::FramePart::Drawing] += drawing.presentNs;
  sample.drawing = drawing;
  stats_.AddFrame(sample);
}

}  // namespace app
