/*
 * Gathers frame timings in plain lists while the game runs and works out percentiles only when
 * asked. Record and RecordGpu append separately, so the device times may cover fewer frames than
 * the rest, and Print heads them with a count of their own. Of sorts a copy, which leaves the
 * recorded order untouched.
 */
#include "render/frame/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace render {

FrameStats::FrameStats(size_t frames) {
  simulation_.reserve(frames);
  drawing_.reserve(frames);
  frame_.reserve(frames);
  gpuScene_.reserve(frames);
  gpuUi_.reserve(frames);
}

void FrameStats::RecordGpu(double sceneMs, double uiMs) {
  gpuScene_.push_back(sceneMs);
  gpuUi_.push_back(uiMs);
}

void FrameStats::Record(double simulationMs, double drawingMs, double frameMs) {
  simulation_.push_back(simulationMs);
  drawing_.push_back(drawingMs);
  frame_.push_back(frameMs);
}

Percentiles FrameStats::Of(std::vector<double> samples) {
  if (samples.empty()) return {};
  std::sort(samples.begin(), samples.end());
  auto rank = [&](double q) {
    const size_t n = samples.size();
    // Nearest rank: with 5 samples P50 gives ceil(2.5) = 3, the third smallest, read at index 2.
    // The clamp keeps the rank within 1..n before 1 is taken off.
    const size_t index = static_cast<size_t>(std::ceil(q * static_cast<double>(n)));
    return samples[std::clamp<size_t>(index, 1, n) - 1];
  };
  return {rank(0.50), rank(0.90), rank(0.99), samples.back()};
}

void FrameStats::Print(std::ostream& out) const {
  char line[200];
  std::snprintf(line, sizeof line, "frame time (ms) over %zu frames:\n", frame_.size());
  out << line;
  auto row = [&](const char* name, const std::vector<double>& samples) {
    const Percentiles p = Of(samples);
    std::snprintf(line, sizeof line, "  %-10s P50 %7.3f  P90 %7.3f  P99 %7.3f  worst %7.3f\n", name, p.p50, p.p90,
                  p.p99, p.worst);
    out << line;
  };
  row("simulation", simulation_);
  row("drawing", drawing_);
  row("frame", frame_);
  const Percentiles whole = Of(frame_);
  // With nothing recorded Of returns zeros and the fps line is left out. A P50 of 20 ms prints as
  // 50.0 fps.
  if (whole.p90 > 0) {
    std::snprintf(line, sizeof line, "  fps at P50 %.1f, at P90 %.1f\n", 1000.0 / whole.p50, 1000.0 / whole.p90);
    out << line;
  }
  if (!gpuScene_.empty()) {
    out << "graphics device time (ms) over " << gpuScene_.size() << " frames:\n";
    row("scene", gpuScene_);
    row("ui", gpuUi_);
  }
}

}  // namespace render
