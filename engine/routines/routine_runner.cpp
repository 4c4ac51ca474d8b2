#include "engine/routines/routine_runner.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/behaviour.h"
#include "engine/core/small_blocks.h"
#include "engine/core/time.h"

namespace engine {

struct RoutineRunner::Entry {
  uint64_t id;
  const Behaviour* owner;
  Handle handle;
  bool running = false;        // executing right now
  bool stopRequested = false;  // stopped while running: destroyed once it suspends
  bool finished = false;
};

RoutineRunner* RoutineRunner::resuming_ = nullptr;
RoutineRunner::Entry* RoutineRunner::resumingEntry_ = nullptr;

// Keeps a reference to the clock, which must outlive the runner.
RoutineRunner::RoutineRunner(const Time& time) : time_(time) {}

RoutineRunner::~RoutineRunner() {
  for (auto& entry : entries_) {
    if (entry->handle) entry->handle.destroy();
  }
}

RoutineHandle RoutineRunner::Start(Behaviour& owner, Routine routine) {
  if (!routine.valid()) return {};
  // An entry of a finished routine is used again: starting a routine allocates nothing once the
  // game has had as many running at once as it ever has.
  std::unique_ptr<Entry> entry;
  if (spare_.empty()) {
    entry = std::make_unique<Entry>();
  } else {
    entry = std::move(spare_.back());
    spare_.pop_back();
    *entry = Entry{};
  }
  entry->id = ++lastId_;
  entry->owner = &owner;
  entry->handle = routine.Release();
  Entry* raw = entry.get();
  entries_.push_back(std::move(entry));
  // The routine runs at once up to its first wait.
  Resume(*raw);
  return RoutineHandle{raw->id};
}

RoutineRunner::Entry* RoutineRunner::Find(uint64_t id) const {
  for (const auto& entry : entries_) {
    // Finished entries are hidden, so stopping an old handle does nothing.
    if (entry->id == id && !entry->finished) return entry.get();
  }
  return nullptr;
}

void RoutineRunner::Stop(RoutineHandle handle) {
  if (Entry* entry = Find(handle.id)) Finish(*entry);
}

void RoutineRunner::StopAll(const Behaviour& owner) {
  for (auto& entry : entries_) {
    if (entry->owner == &owner && !entry->finished) Finish(*entry);
  }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const { return Find(handle.id) != nullptr; }

size_t RoutineRunner::runningCount() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

bool RoutineRunner::IsDue(const Entry& entry) const {
  const RoutineWait& wait = entry.handle.promise().wait;
  // A wait never ends in the frame it began, or a zero wait would spin forever.
  if (time_.frameCount() <= wait.startFrame) return false;
  switch (wait.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return time_.timeNs() >= wait.untilNs;
    case WaitKind::RealTime: return time_.unscaledTimeNs() >= wait.untilNs;
    case WaitKind::Until: return wait.until();
    // A child that ended, was stopped or never started is not found, and each case releases the
    // parent.
    case WaitKind::Child: return Find(wait.childId) == nullptr;
  }
  return true;
}

void RoutineRunner::Resume(Entry& entry) {
  // Saved and restored because a routine can start another: the inner Resume() must give the outer
  // routine its context back for its next wait.
  RoutineRunner* outerRunner = std::exchange(resuming_, this);
  Entry* outerEntry = std::exchange(resumingEntry_, &entry);
  entry.running = true;
  entry.handle.resume();
  entry.running = false;
  resuming_ = outerRunner;
  resumingEntry_ = outerEntry;
  // The final suspend leaves a completed frame alive, so it has to be destroyed here.
  if (entry.stopRequested || entry.handle.done()) Finish(entry);
}

void RoutineRunner::Finish(Entry& entry) {
  if (entry.running) {
    // A routine that stops itself (say, by deactivating its own object) is torn down only once
    // it has suspended; destroying a running coroutine frame is undefined.
    entry.stopRequested = true;
    return;
  }
  if (entry.handle) entry.handle.destroy();
  // Cleared so the destructor does not destroy the frame a second time.
  entry.handle = {};
  entry.finished = true;
  needsCompact_ = true;
}

void RoutineRunner::ResumeDue() {
  // Routines started during this pass already ran their first part; their waits began this frame.
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Starting a routine may reallocate the vector, but entries are held by pointer, so this
    // reference and the index stay good.
    Entry& entry = *entries_[i];
    if (entry.finished || entry.running || !IsDue(entry)) continue;
    Resume(entry);
  }
  Compact();
}

void RoutineRunner::Compact() {
  if (!needsCompact_) return;
  // The running keep their order; the finished go to the spares.
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i]->finished) {
      spare_.push_back(std::move(entries_[i]));
    } else if (kept++ != i) {
      entries_[kept - 1] = std::move(entries_[i]);
    }
  }
  entries_.resize(kept);
  needsCompact_ = false;
}

// --- waits -----------------------------------------------------------------------------------

void* Routine::promise_type::operator new(size_t size) { return TakeSmallBlock(size); }

void Routine::promise_type::operator delete(void* frame, size_t size) { GiveBackSmallBlock(frame, size); }

void Routine::promise_type::unhandled_exception() {
  std::fprintf(stderr, "a routine threw; routines must not throw\n");
  std::terminate();
}

namespace {
RoutineWait MakeWait(WaitKind kind, const Time& time) {
  RoutineWait wait;
  wait.kind = kind;
  // IsDue() compares this with the current frame: a wait begun in frame 10 can end in frame 11 at
  // the earliest.
  wait.startFrame = time.frameCount();
  return wait;
}
}  // namespace

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
  const Time& time = RoutineRunner::resuming_->time_;
  wait = MakeWait(WaitKind::GameTime, time);
  // The deadline is absolute game time: half a second begun at 2 s is due from 2.5 s.
  wait.untilNs = time.timeNs() + Time::ToNanoseconds(w.seconds);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  const Time& time = RoutineRunner::resuming_->time_;
  wait = MakeWait(WaitKind::RealTime, time);
  // Measured on the unscaled clock, the same one IsDue() reads for RealTime.
  wait.untilNs = time.unscaledTimeNs() + Time::ToNanoseconds(w.seconds);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(NextFrame) {
  wait = MakeWait(WaitKind::NextFrame, RoutineRunner::resuming_->time_);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
  wait = MakeWait(WaitKind::Until, RoutineRunner::resuming_->time_);
  wait.until = std::move(w.predicate);
  return {};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
  RoutineRunner* runner = RoutineRunner::resuming_;
  wait = MakeWait(WaitKind::Child, runner->time_);
  // The child belongs to the same behaviour, so it stops with it.
  const Behaviour* owner = RoutineRunner::resumingEntry_->owner;
  // Runs the child at once, nested in the parent's Resume(). Its entry comes after the parent's,
  // so a child that ends during a pass releases the parent in the next one. The cast is sound
  // because Start() received the owner as non-const.
  RoutineHandle handle = runner->Start(const_cast<Behaviour&>(*owner), std::move(child));
  wait.childId = handle.id;
  return {};
}

}  // namespace engine
