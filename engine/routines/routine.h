#pragma once

// Resumable routines: C++20 coroutines a behaviour starts and the world resumes once per frame,
// after Update.
//
//   Routine GameManager::MusicFadeIn() {
//     for (float v = 0; v <= 1; v += 0.1f) {
//       music->SetVolume(v);
//       co_await WaitForSeconds(0.4f);   // game time: stalls while timeScale is 0
//     }
//   }
//
// Write routines as member or free functions: a capturing lambda used as a coroutine keeps
// dangling captures. A wait never completes in the frame it was started in, so a zero wait loops
// once per frame, not forever.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Routine;

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until, Child };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  int64_t untilNs = 0;          // GameTime / RealTime
  uint64_t startFrame = 0;      // the frame the wait began in
  std::function<bool()> until;  // Until
  uint64_t childId = 0;         // Child: the routine being awaited
};

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> predicate;
};

class Routine {
public:
  struct promise_type {
    // A routine's frame comes from the engine's free lists (small_blocks.h), so starting one
    // allocates nothing once the lists have grown to what the game needs.
    static void* operator new(size_t size);
    static void operator delete(void* frame, size_t size);

    RoutineWait wait;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitForSeconds w);
    Awaiter await_transform(WaitForSecondsRealtime w);
    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitUntil w);
    // Awaiting another routine starts it and resumes when it has finished.
    Awaiter await_transform(Routine child);
  };

  Routine() = default;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

  bool valid() const { return static_cast<bool>(handle_); }
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Names a running routine so it can be stopped; empty when the routine did not start.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
