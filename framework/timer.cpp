/*
 * Keeps one list of events per world and runs the due ones in FrameStep. An event is shared
 * between the list and an optional handle, so cancelling just sets a flag and a later pass drops
 * the entry. Each pass splits the list before it calls anything, so a callback can schedule
 * without disturbing the loop.
 */
#include "framework/timer.h"

#include <algorithm>

namespace fw {

struct TimerEvent {
  int64_t dueNs = 0;
  uint64_t scheduledFrame = 0;
  std::function<void()> callback;
  engine::RefBase owner;
  bool cancelled = false;
  bool done = false;
};

bool TimerHandle::Active() const { return event_ && !event_->cancelled && !event_->done; }

void TimerHandle::Cancel() {
  if (event_) event_->cancelled = true;
  event_.reset();
}

Timer& Timer::Of(engine::World& world) {
  if (Timer* timer = world.system<Timer>()) return *timer;
  Timer* timer = world.AddSystem(std::make_unique<Timer>());
  // Schedule and FrameStep read the time through this pointer, so it is set before the timer is
  // handed out.
  timer->world_ = &world;
  return *timer;
}

void Timer::In(engine::Component& owner, float delay, std::function<void()> callback, TimerHandle& handle) {
  if (engine::World* world = owner.world()) Of(*world).Schedule(owner, delay, std::move(callback), &handle);
}

void Timer::In(engine::Component& owner, float delay, std::function<void()> callback) {
  if (engine::World* world = owner.world()) Of(*world).Schedule(owner, delay, std::move(callback), nullptr);
}

void Timer::Schedule(engine::Component& owner, float delay, std::function<void()> callback, TimerHandle* handle) {
  auto event = std::make_shared<TimerEvent>();
  const engine::Time& time = world_->time();
  event->dueNs = time.timeNs() + engine::Time::ToNanoseconds(delay > 0 ? delay : 0);
  event->scheduledFrame = time.frameCount();
  event->callback = std::move(callback);
  event->owner.Reset(&owner);
  if (handle) {
    handle->Cancel();
    handle->event_ = event;
  }
  events_.push_back(std::move(event));
}

void Timer::FrameStep(float /*dt*/) {
  const int64_t now = world_->time().timeNs();
  const uint64_t frame = world_->time().frameCount();
  std::vector<std::shared_ptr<TimerEvent>> due, waiting;
  for (auto& event : events_) {
    if (event->cancelled || !event->owner.object()) continue;
    // With a delay of 0 the due time has already come; the frame test alone holds the event back.
    if (event->dueNs <= now && event->scheduledFrame < frame) {
      due.push_back(std::move(event));
    } else {
      waiting.push_back(std::move(event));
    }
  }
  // Callbacks may schedule more: those join the waiting list and run on a later frame.
  events_ = std::move(waiting);
  // Stable, so events due at the same nanosecond run in the order they were scheduled.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->dueNs < b->dueNs; });
  for (auto& event : due) {
    // Checked again because an earlier callback in this pass may have cancelled this event or
    // removed its owner.
    if (event->cancelled || !event->owner.object()) continue;
    // Set before the call, so the event's handle already reads inactive inside the callback.
    event->done = true;
    event->callback();
  }
}

}  // namespace fw
