#pragma once

// Frame times of a window run, split into simulation (the world's frame without the drawing) and
// drawing (the scene, the UI and the swap), and the graphics device's own time on the scene and on
// the UI, reported as percentiles when the run ends.

#include <cstddef>
#include <iosfwd>
#include <vector>

namespace render {

struct Percentiles {
  double p50 = 0, p90 = 0, p99 = 0, worst = 0;
};

class FrameStats {
public:
  // Room for `frames` frames up front, so recording allocates nothing while the game runs.
  explicit FrameStats(size_t frames = 36'000);

  void Record(double simulationMs, double drawingMs, double frameMs);
  void RecordGpu(double sceneMs, double uiMs);
  size_t frames() const { return frame_.size(); }

  // Nearest-rank percentiles of the recorded times; zeros when nothing was recorded.
  static Percentiles Of(std::vector<double> samples);
  // "frame time (ms) over N frames:" then one line per split with P50/P90/P99/worst and fps.
  void Print(std::ostream& out) const;

private:
  std::vector<double> simulation_, drawing_, frame_, gpuScene_, gpuUi_;
};

}  // namespace render
