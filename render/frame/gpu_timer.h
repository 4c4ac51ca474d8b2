#pragma once

// How long the graphics device spent on each part of a frame (the scene, the UI), for the frame
// statistics. Each part is timed by a query the device answers when it gets there; the answers of
// a frame are read back a few frames later, when they have long arrived, so timing never makes the
// game wait. Needs a current OpenGL 3.3 context.

#include <array>
#include <cstdint>

namespace render {

class GpuTimer {
public:
  enum Part { kScene, kUi, kParts };

  GpuTimer();
  ~GpuTimer();
  GpuTimer(const GpuTimer&) = delete;
  GpuTimer& operator=(const GpuTimer&) = delete;

  void Begin(Part part);
  void End();
  // Closes the frame; true, with the times of an earlier frame in milliseconds, when one was read.
  bool EndFrame(double& sceneMs, double& uiMs);

private:
  static constexpr int kFramesInFlight = 3;
  std::array<std::array<uint32_t, kParts>, kFramesInFlight> queries_{};
  std::array<std::array<bool, kParts>, kFramesInFlight> issued_{};
  int current_ = 0;
  int64_t framesRead_ = 0;
};

}  // namespace render
