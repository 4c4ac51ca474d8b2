#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routines/routine.h"

namespace engine {

class Behaviour;
class Time;

// Keeps the routines of one world and resumes those whose wait is over, once per frame.
class RoutineRunner {
public:
  explicit RoutineRunner(const Time& time);
  ~RoutineRunner();

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(RoutineHandle handle);
  // Stops every routine the behaviour started (on deactivation or destruction of its object).
  void StopAll(const Behaviour& owner);
  // The routine pass of a frame.
  void ResumeDue();
  size_t runningCount() const;
  bool IsRunning(RoutineHandle handle) const;

private:
  struct Entry;
  using Handle = std::coroutine_handle<Routine::promise_type>;

  Entry* Find(uint64_t id) const;
  bool IsDue(const Entry& entry) const;
  void Resume(Entry& entry);
  void Finish(Entry& entry);
  void Compact();

  friend struct Routine::promise_type;
  static RoutineRunner* resuming_;  // the runner whose routine is executing, for its waits
  static Entry* resumingEntry_;

  const Time& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> spare_;  // entries of finished routines, to be used again
  uint64_t lastId_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
