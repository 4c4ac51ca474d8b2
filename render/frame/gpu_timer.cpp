#include "render/frame/gpu_timer.h"

#include <epoxy/gl.h>

namespace render {

GpuTimer::GpuTimer() {
  for (auto& frame : queries_) glGenQueries(kParts, frame.data());
}

GpuTimer::~GpuTimer() {
  for (auto& frame : queries_) glDeleteQueries(kParts, frame.data());
}

void GpuTimer::Begin(Part part) {
  glBeginQuery(GL_TIME_ELAPSED, queries_[static_cast<size_t>(current_)][part]);
  issued_[static_cast<size_t>(current_)][part] = true;
}

void GpuTimer::End() { glEndQuery(GL_TIME_ELAPSED); }

bool GpuTimer::EndFrame(double& sceneMs, double& uiMs) {
  current_ = (current_ + 1) % kFramesInFlight;
  // The slot about to be reused holds the oldest frame's answers: read them before asking again.
  auto& issued = issued_[static_cast<size_t>(current_)];
  if (!issued[kScene] || !issued[kUi]) return false;
  GLuint64 ns[kParts] = {};
  for (int part = 0; part < kParts; ++part) {
    glGetQueryObjectui64v(queries_[static_cast<size_t>(current_)][static_cast<size_t>(part)], GL_QUERY_RESULT, &ns[part]);
  }
  issued = {};
  // The first frame's answers time set-up work (and the software renderer's first one counts from
  // no start at all); they say nothing of a frame of play.
  if (++framesRead_ == 1) return false;
  sceneMs = static_cast<double>(ns[kScene]) * 1e-6;
  uiMs = static_cast<double>(ns[kUi]) * 1e-6;
  return true;
}

}  // namespace render
