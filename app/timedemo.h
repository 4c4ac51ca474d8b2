#pragma once

// The benchmark: a timedemo. It replays the recorded run shipped in the content's demos/ folder
// (the hub's menus, a shop visit, the fights of three floors and a boss room, played by the
// autopilot), so every machine and every build whose game rules are unchanged runs the same
// frames; and it measures each frame: its time, each part's share (engine/core/frame_profile.h)
// and its heap allocations. It prints percentiles, the split, the allocations, the machine and
// the final state hash beside the recorded one, and with --benchmark-json writes the same as JSON.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/demo_file.h"
#include "engine/core/frame_profile.h"

namespace app {

struct RunContent;

// Where the timedemo lies in the content folder.
inline constexpr const char* kTimedemoFile = "demos/timedemo.demo";

// The timedemo of `content`; none (said on `err`) when it is missing or unreadable. One recorded by
// another version or on other content still plays (it is a workload), after a line saying so.
std::optional<Demo> OpenTimedemo(const RunContent& content, std::ostream& err);

class BenchmarkStats {
public:
  explicit BenchmarkStats(size_t frames);
  // One frame: its time, the heap allocations made during it and its parts' times.
  void AddFrame(double ms, uint64_t allocations, const engine::FrameProfile& parts);

  // The figures, on `out`; `recordedHash` is empty when the demo has no end.
  // `allocationsCounted`: the program counts its allocations (else they are said to be unknown).
  void Print(const std::string& stateHash, const std::string& recordedHash, bool allocationsCounted,
             std::ostream& out) const;
  // The same as JSON; false (with the reason in `problem`) when the file cannot be written.
  bool WriteJson(const std::string& file, const std::string& stateHash, const std::string& recordedHash,
                 bool allocationsCounted, std::string& problem) const;

private:
  struct Summary {
    double mean = 0, p50 = 0, p90 = 0, p99 = 0, worst = 0;
  };
  static Summary Summarise(std::vector<double> values);

  std::vector<double> frameMs_;
  std::vector<double> allocations_;
  engine::FrameProfile parts_;
};

// "Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz, 8 cores": the processor as /proc/cpuinfo names it.
std::string MachineLine();

}  // namespace app
