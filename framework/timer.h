#pragma once

// Timers: "do this in 0.4 seconds" without a routine, for framework pieces and the game's
// weapons. Time is game time, so a timer stalls while the game is paused, and a timer never runs
// in the frame it was asked for, even with a delay of 0. A timer whose owner is gone by then does
// not run. A handle follows one scheduled event: scheduling on a handle whose event has not run
// yet cancels that event first.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace fw {

struct TimerEvent;

class TimerHandle {
public:
  // Scheduled and neither run nor cancelled yet.
  bool Active() const;
  void Cancel();

private:
  friend class Timer;
  std::shared_ptr<TimerEvent> event_;
};

class Timer final : public engine::WorldSystem {
public:
  static Timer& Of(engine::World& world);

  // Runs `callback` after `delay` seconds of game time, unless `owner` is gone by then.
  static void In(engine::Component& owner, float delay, std::function<void()> callback, TimerHandle& handle);
  static void In(engine::Component& owner, float delay, std::function<void()> callback);

  void FrameStep(float dt) override;
  size_t pendingCount() const { return events_.size(); }

private:
  void Schedule(engine::Component& owner, float delay, std::function<void()> callback, TimerHandle* handle);

  engine::World* world_ = nullptr;
  std::vector<std::shared_ptr<TimerEvent>> events_;
};

}  // namespace fw
