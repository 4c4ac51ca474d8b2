#pragma once

#include <cstdint>

namespace engine {

// Game time and frame time. Time is kept in integer nanoseconds, since summed float frame times
// drift; the float views are what behaviours read.
class Time {
public:
  static constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
  static constexpr int64_t kDefaultFixedStepNs = 20'000'000;       // 0.02 s of game time
  static constexpr int64_t kDefaultMaximumDeltaNs = 333'333'333;   // frame time cap, 1/3 s
  // However long a frame and however small the step, a frame runs at most this many fixed steps;
  // game time beyond them is dropped from the physics clock, so a slow frame cannot snowball.
  static constexpr int kMaxFixedStepsPerFrame = 64;
  static constexpr float kMaxTimeScale = 100;
  // Times are held within ±kMaxSeconds (about three years), so sums of them never overflow.
  static constexpr double kMaxSeconds = 1e8;

  // The scaled frame time; during a fixed step it is the fixed step length.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime() : ToSeconds(deltaNs_); }
  float unscaledDeltaTime() const { return ToSeconds(unscaledDeltaNs_); }
  float fixedDeltaTime() const { return ToSeconds(fixedStepNs_); }
  // Game time since the world started, and real time since then.
  float time() const { return ToSeconds(timeNs_); }
  float unscaledTime() const { return ToSeconds(unscaledTimeNs_); }
  int64_t timeNs() const { return timeNs_; }
  int64_t unscaledTimeNs() const { return unscaledTimeNs_; }
  uint64_t frameCount() const { return frameCount_; }

  float timeScale() const { return timeScale_; }
  // 0 stops game time, fixed steps and game-time waits; negative values (and NaN) are taken as 0,
  // values above kMaxTimeScale as kMaxTimeScale.
  void SetTimeScale(float scale) { timeScale_ = scale > 0 ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0; }

  // Frames per second the window paces itself to; 0 or less means as fast as possible.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  int64_t fixedStepNs() const { return fixedStepNs_; }
  int64_t maximumDeltaNs() const { return maximumDeltaNs_; }
  void SetFixedStepNs(int64_t ns) { fixedStepNs_ = ns > 0 ? ns : kDefaultFixedStepNs; }
  // At most a minute, so a scaled frame time always fits the clock.
  void SetMaximumDeltaNs(int64_t ns) {
    maximumDeltaNs_ = ns > 0 ? (ns < 60 * kNanosecondsPerSecond ? ns : 60 * kNanosecondsPerSecond) : kDefaultMaximumDeltaNs;
  }
  bool inFixedStep() const { return inFixedStep_; }

  static float ToSeconds(int64_t ns) { return static_cast<float>(static_cast<double>(ns) / kNanosecondsPerSecond); }
  // NaN is 0 seconds.
  static int64_t ToNanoseconds(float seconds) {
    double s = static_cast<double>(seconds);
    if (!(s == s)) return 0;
    s = s < -kMaxSeconds ? -kMaxSeconds : (s > kMaxSeconds ? kMaxSeconds : s);
    return static_cast<int64_t>(s * kNanosecondsPerSecond + (s >= 0 ? 0.5 : -0.5));
  }

private:
  friend class World;

  int64_t deltaNs_ = 0;
  int64_t unscaledDeltaNs_ = 0;
  int64_t timeNs_ = 0;
  int64_t unscaledTimeNs_ = 0;
  int64_t fixedAccumulatorNs_ = 0;
  int64_t fixedStepNs_ = kDefaultFixedStepNs;
  int64_t maximumDeltaNs_ = kDefaultMaximumDeltaNs;
  uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
};

}  // namespace engine
