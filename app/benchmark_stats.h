#pragma once

// The benchmark's figures: every measured frame of every run (frame_meter.h), summed up as
// percentiles of wall time and of the game thread's processor time, each part's share of the
// frame (the drawing's split into the scene, the UI and showing the picture when played in the
// window), heap allocations a frame, and, over several runs, the spread of each run's P50 as a
// coefficient of variation and the percentiles of each frame's best run. Printed for people, or
// written as JSON for tools.
//
// Why the best run of each frame: every run plays the same frames, doing the same work, so what
// differs between them is what the rest of the machine did meanwhile, and other programs only ever
// add time (a shared core's caches, its other hardware thread, the clock it is given). The least
// processor time each frame took over the runs is the closest to what the game alone costs, and
// it stays steady where one run's figures swing with the machine's load.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/core/frame_profile.h"

namespace app {

// Where the window's drawing of a frame went, in nanoseconds.
struct FrameDrawing {
  int64_t sceneNs = 0;    // issuing the scene's drawing
  int64_t uiNs = 0;       // issuing the UI's
  int64_t presentNs = 0;  // showing the picture, where the graphics device finishes the frame
};

struct FrameSample {
  double wallMs = 0;
  double cpuMs = 0;  // the game thread's processor time
  uint64_t allocations = 0;
  engine::FrameProfile parts;  // the drawing part holds the picture's showing too
  FrameDrawing drawing;
};

// What the figures were measured on, beside the frames themselves.
struct BenchmarkSetting {
  std::string glRenderer;    // empty: headless
  int warmUpFrames = 0;      // played, unmeasured, before the first run
  std::string recordedHash;  // empty when the runs stopped short of the recording's end, or it has none
  bool allocationsCounted = false;
};

class BenchmarkStats {
public:
  BenchmarkStats(size_t framesPerRun, int runs);
  void AddFrame(const FrameSample& frame);
  // Closes the run of the frames added since the last one: it ended on `stateHash`.
  void EndRun(const std::string& stateHash);

  void Print(const BenchmarkSetting& setting, std::ostream& out) const;
  // The same as JSON; false (with the reason in `problem`) when the file cannot be written.
  bool WriteJson(const std::string& file, const BenchmarkSetting& setting, std::string& problem) const;

  // The runs' final state hashes, in order.
  std::vector<std::string> stateHashes() const;
  // The population coefficient of variation of `values` in percent; 0 for fewer than two.
  static double CoefficientOfVariation(const std::vector<double>& values);

private:
  struct Summary {
    double mean = 0, p50 = 0, p90 = 0, p99 = 0, worst = 0;
  };
  struct Run {
    size_t frames = 0;
    Summary wallMs, cpuMs;
    std::string stateHash;
  };
  static Summary Summarise(std::vector<double> values);
  void PrintSplit(const BenchmarkSetting& setting, std::ostream& out) const;
  void PrintRuns(const BenchmarkSetting& setting, std::ostream& out) const;
  size_t framesPerRun() const;
  double Share(int64_t ns) const;
  std::vector<double> RunFigures(double Summary::*figure, Summary Run::*of) const;
  // Each frame's least time in `series` (wall or thread CPU) over the runs; empty for fewer than
  // two runs, or runs of other lengths (one cut short).
  std::vector<double> BestRunOfEachFrame(const std::vector<double>& series) const;

  std::vector<double> wallMs_, cpuMs_, allocations_;
  engine::FrameProfile parts_;
  FrameDrawing drawing_;
  size_t runStart_ = 0;
  std::vector<Run> runs_;
};

}  // namespace app
