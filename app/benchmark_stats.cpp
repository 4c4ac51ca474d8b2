/*
 * Gathers one sample per measured frame into series that run on through all the runs, and turns
 * them into percentiles, shares and run-to-run spread, printed as text or written as JSON.
 * AddFrame appends to the series; EndRun closes a run by summarising what came in since the EndRun
 * before it, so it has to follow the run's last frame. Samples stay in order of run and then
 * frame, which lets the same frame be compared across runs by its offset. Reporting changes no
 * member and sorts copies, so Print and WriteJson may come in either order.
 */
#include "app/benchmark_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/timedemo.h"
#include "engine/files/atomic_file.h"

namespace app {

// Room for all the runs is reserved at once, 3000 entries for 3 runs of 1000 frames, so that
// appending within that count never reallocates between measured frames. A run count below 1 is
// taken as 1, since a negative one would turn into a huge size_t.
BenchmarkStats::BenchmarkStats(size_t framesPerRun, int runs) {
  const size_t frames = framesPerRun * static_cast<size_t>(std::max(runs, 1));
  wallMs_.reserve(frames);
  cpuMs_.reserve(frames);
  allocations_.reserve(frames);
}

// The three series grow together, so one index means the same frame in each. Allocation counts are
// kept as doubles to go through the same Summarise as the times.
void BenchmarkStats::AddFrame(const FrameSample& frame) {
  wallMs_.push_back(frame.wallMs);
  cpuMs_.push_back(frame.cpuMs);
  allocations_.push_back(static_cast<double>(frame.allocations));
  // The parts and the drawing times are only summed over all the runs: the reports need their
  // shares, not their values frame by frame.
  for (size_t i = 0; i < engine::kFramePartCount; ++i) parts_.ns[i] += frame.parts.ns[i];
  drawing_.sceneNs += frame.drawing.sceneNs;
  drawing_.uiNs += frame.drawing.uiNs;
  drawing_.presentNs += frame.drawing.presentNs;
}

// Summarises the samples from runStart_ to the end of the series: after a first run of 100 frames,
// a second one of 100 covers indices 100 to 199.
void BenchmarkStats::EndRun(const std::string& stateHash) {
  const auto from = static_cast<std::ptrdiff_t>(runStart_);
  Run run;
  run.frames = wallMs_.size() - runStart_;
  run.wallMs = Summarise({wallMs_.begin() + from, wallMs_.end()});
  run.cpuMs = Summarise({cpuMs_.begin() + from, cpuMs_.end()});
  run.stateHash = stateHash;
  runs_.push_back(std::move(run));
  // The next run begins where this one ended; otherwise its summary would take in the earlier
  // frames again.
  runStart_ = wallMs_.size();
}

std::vector<std::string> BenchmarkStats::stateHashes() const {
  std::vector<std::string> hashes;
  for (const Run& run : runs_) hashes.push_back(run.stateHash);
  return hashes;
}

// The standard deviation, divided by n and not n - 1, as a percentage of the mean: 9 and 11 have
// mean 10 and deviation 1, which gives 10. Fewer than two values have no spread and give 0, as
// does a mean of zero or less, which could not be divided by.
double BenchmarkStats::CoefficientOfVariation(const std::vector<double>& values) {
  if (values.size() < 2) return 0;
  double mean = 0;
  for (double v : values) mean += v;
  mean /= static_cast<double>(values.size());
  if (mean <= 0) return 0;
  double squares = 0;
  for (double v : values) squares += (v - mean) * (v - mean);
  return 100.0 * std::sqrt(squares / static_cast<double>(values.size())) / mean;
}

// Takes its values by copy because it sorts them, while the callers' series must keep their frame
// order.
BenchmarkStats::Summary BenchmarkStats::Summarise(std::vector<double> values) {
  Summary s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  double total = 0;
  for (double v : values) total += v;
  // The percentile is a value that was really measured, at index q * n rounded down, without
  // interpolation. Of 10 values P50 is sorted index 5, and both P90 and P99 are index 9, the
  // worst. The min keeps the index inside the series.
  auto at = [&](double q) {
    return values[std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())))];
  };
  s.mean = total / static_cast<double>(values.size());
  s.p50 = at(0.5);
  s.p90 = at(0.9);
  s.p99 = at(0.99);
  s.worst = values.back();
  return s;
}

// Until a run has ended this counts the samples so far; afterwards the first run's length stands
// for all, even if a later run was shorter.
size_t BenchmarkStats::framesPerRun() const { return runs_.empty() ? wallMs_.size() : runs_.front().frames; }

// A fraction of the summed parts, or 0 when no time has been recorded.
double BenchmarkStats::Share(int64_t ns) const {
  int64_t total = 0;
  for (int64_t part : parts_.ns) total += part;
  return total > 0 ? static_cast<double>(ns) / static_cast<double>(total) : 0.0;
}

// Two member pointers choose the figure: `of` picks the wall or CPU summary of a run, `figure` the
// percentile in it. The result has one value per run, in run order.
std::vector<double> BenchmarkStats::RunFigures(double Summary::*figure, Summary Run::*of) const {
  std::vector<double> figures;
  for (const Run& run : runs_) figures.push_back(run.*of.*figure);
  return figures;
}

// Takes the smallest time of each frame over the runs, which drops delays that struck only some of
// them. Two runs of three frames, 5 4 9 and 6 3 7, give 5 3 7. The result is empty when there are
// fewer than two runs or their lengths differ.
std::vector<double> BenchmarkStats::BestRunOfEachFrame(const std::vector<double>& series) const {
  const size_t frames = framesPerRun();
  // The total alone would not prove equal lengths: runs of 3, 2 and 4 frames also make 9 samples,
  // so each run is checked too. A total that differs also shows samples not yet closed by EndRun.
  if (runs_.size() < 2 || frames * runs_.size() != series.size() ||
      std::any_of(runs_.begin(), runs_.end(), [&](const Run& run) { return run.frames != frames; })) {
    return {};
  }
  std::vector<double> best(series.begin(), series.begin() + static_cast<std::ptrdiff_t>(frames));
  for (size_t run = 1; run < runs_.size(); ++run) {
    // Frame i of a run lies at run * frames + i, which holds only because the lengths were found
    // equal.
    for (size_t i = 0; i < frames; ++i) best[i] = std::min(best[i], series[run * frames + i]);
  }
  return best;
}

namespace {

// The format must take doubles only, four at most; a line longer than 159 characters is cut.
std::string Format(const char* format, double a, double b, double c, double d) {
  char line[160];
  std::snprintf(line, sizeof line, format, a, b, c, d);
  return line;
}

std::string Join(const std::vector<double>& values, const char* format) {
  std::string text;
  char number[32];
  for (double v : values) {
    std::snprintf(number, sizeof number, format, v);
    text += (text.empty() ? "" : ", ") + std::string(number);
  }
  return text;
}

}  // namespace

void BenchmarkStats::PrintSplit(const BenchmarkSetting& setting, std::ostream& out) const {
  out << "share of frame time:";
  char part[96];
  for (size_t i = 0; i < engine::kFramePartCount; ++i) {
    const auto which = static_cast<engine::FramePart>(i);
    std::snprintf(part, sizeof part, "%s %s %.1f%%", i ? "," : "", engine::FramePartName(which), 100 * Share(parts_.ns[i]));
    out << part;
    // The drawing times are divided by the same total as the parts, so these percentages are of
    // the whole frame and not of the drawing.
    if (which == engine::FramePart::Drawing && !setting.glRenderer.empty()) {
      std::snprintf(part, sizeof part, " (scene %.1f%%, UI %.1f%%, showing the picture %.1f%%)", 100 * Share(drawing_.sceneNs),
                    100 * Share(drawing_.uiNs), 100 * Share(drawing_.presentNs));
      out << part;
    }
  }
  out << "\n";
}

void BenchmarkStats::PrintRuns(const BenchmarkSetting& setting, std::ostream& out) const {
  out << "runs: " << std::max<size_t>(runs_.size(), 1) << " in this process, after a warm-up of " << setting.warmUpFrames
      << " frames";
  if (runs_.size() < 2) {
    out << " (--benchmark-runs N plays it N times and gives the runs' spread)\n";
    return;
  }
  // The spread is taken over each run's median, which a few slow frames hardly move.
  const std::vector<double> cpuP50 = RunFigures(&Summary::p50, &Run::cpuMs);
  const std::vector<double> wallP50 = RunFigures(&Summary::p50, &Run::wallMs);
  char spread[160];
  std::snprintf(spread, sizeof spread, "; P50 thread CPU time CV %.1f %%, P50 wall time CV %.1f %%\n",
                CoefficientOfVariation(cpuP50), CoefficientOfVariation(wallP50));
  out << spread;
  out << "runs: P50 thread CPU time " << Join(cpuP50, "%.4f") << " ms; P50 wall time " << Join(wallP50, "%.4f")
      << " ms\n";
  const std::vector<double> bestCpuMs = BestRunOfEachFrame(cpuMs_);
  // With at least two runs here, an empty result means that their lengths differ.
  if (bestCpuMs.empty()) {
    out << "best run of each frame: none, the last run was cut short\n";
    return;
  }
  // Headless the game thread does all the work; in the window a renderer's own threads count too.
  const bool inWindow = !setting.glRenderer.empty();
  // These are percentiles of the per-frame minima, so they can be lower than those of any single
  // run.
  const Summary cpu = Summarise(bestCpuMs);
  const Summary wall = Summarise(BestRunOfEachFrame(wallMs_));
  out << Format("best run of each frame (thread CPU time): P50 %.4f ms, P90 %.4f ms, P99 %.4f ms, worst %.4f ms",
                cpu.p50, cpu.p90, cpu.p99, cpu.worst)
      << (inWindow ? "\n" : " (the figure to compare builds by)\n");
  out << Format("best run of each frame (wall time): P50 %.4f ms, P90 %.4f ms, P99 %.4f ms, worst %.4f ms", wall.p50,
                wall.p90, wall.p99, wall.worst)
      << (inWindow ? " (the figure to compare builds by in the window)\n" : "\n");
}

// The percentiles pool the frames of all the runs instead of averaging the runs' own: 3 runs of
// 1000 frames are ranked as 3000 samples, though the line names 1000 frames in each of 3 runs.
void BenchmarkStats::Print(const BenchmarkSetting& setting, std::ostream& out) const {
  const Summary wall = Summarise(wallMs_);
  const Summary cpu = Summarise(cpuMs_);
  const Summary allocs = Summarise(allocations_);
  const size_t runCount = std::max<size_t>(runs_.size(), 1);
  out << Format("frame time: mean %.4f ms, median %.4f ms, 99th percentile %.4f ms, worst %.4f ms\n", wall.mean,
                wall.p50, wall.p99, wall.worst);
  out << Format("frame time: P50 %.4f ms, P90 %.4f ms, P99 %.4f ms, worst %.4f ms", wall.p50, wall.p90, wall.p99,
                wall.worst)
      << " over " << framesPerRun() << " frames" << (runCount > 1 ? " in each of " + std::to_string(runCount) + " runs" : "")
      << "\n";
  out << Format("thread CPU time: P50 %.4f ms, P90 %.4f ms, P99 %.4f ms, worst %.4f ms", cpu.p50, cpu.p90, cpu.p99,
                cpu.worst)
      << " (the game thread's own processor time, without the time it waited)\n";
  PrintSplit(setting, out);
  if (setting.allocationsCounted) {
    out << Format("heap allocations a frame: mean %.1f, P50 %.0f, P99 %.0f, worst %.0f\n", allocs.mean, allocs.p50,
                  allocs.p99, allocs.worst);
  } else {
    out << "heap allocations a frame: not counted by this program\n";
  }
  out << "machine: " << MachineLine()
      << ", GL renderer: " << (setting.glRenderer.empty() ? "none (headless)" : setting.glRenderer) << "\n";
  PrintRuns(setting, out);
  const std::vector<std::string> hashes = stateHashes();
  const std::string stateHash = hashes.empty() ? "" : hashes.front();
  out << "state hash: " << stateHash << "\n";
  // The first run's hash is the reference, so a single run always counts as alike.
  const bool runsAlike = std::all_of(hashes.begin(), hashes.end(), [&](const std::string& h) { return h == stateHash; });
  if (!runsAlike) {
    out << "timedemo: the runs ended on different state hashes (";
    for (size_t i = 0; i < hashes.size(); ++i) out << (i ? ", " : "") << hashes[i];
    out << "): the game does not replay exactly\n";
  }
  // A match needs the runs to agree among themselves as well as with the recording; one run that
  // drifts is enough to report a difference.
  if (setting.recordedHash.empty()) {
    out << "timedemo: played short of the recording's end (or it has none): no state hash to compare\n";
  } else if (runsAlike && setting.recordedHash == stateHash) {
    out << "timedemo: the state hash is the recording's: the game plays as when it was recorded\n";
  } else {
    out << "timedemo: the recording ended on " << setting.recordedHash << ": the game now plays differently\n";
  }
}

// Recomputes the figures from the series, so it does not depend on Print. Figures that do not
// apply, such as the drawing split of a headless run or the spread of a single one, are written as
// null, so a reader cannot take them for a measured 0.
bool BenchmarkStats::WriteJson(const std::string& file, const BenchmarkSetting& setting, std::string& problem) const {
  auto summary = [](const Summary& s) {
    return nlohmann::json{{"mean", s.mean}, {"p50", s.p50}, {"p90", s.p90}, {"p99", s.p99}, {"worst", s.worst}};
  };
  auto best = [&](const std::vector<double>& series) {
    const std::vector<double> frames = BestRunOfEachFrame(series);
    return frames.empty() ? nlohmann::json(nullptr) : summary(Summarise(frames));
  };
  nlohmann::json split = nlohmann::json::object();
  for (size_t i = 0; i < engine::kFramePartCount; ++i) {
    // Shares are written as fractions: 0.25 here is 25.0% in the printed line.
    split[engine::FramePartName(static_cast<engine::FramePart>(i))] = Share(parts_.ns[i]);
  }
  // Starts as an explicit array, so that without runs the report holds [] and not null.
  nlohmann::json runs = nlohmann::json::array();
  for (const Run& run : runs_) {
    runs.push_back({{"frameMs", summary(run.wallMs)}, {"threadCpuMs", summary(run.cpuMs)}, {"stateHash", run.stateHash}});
  }
  const std::vector<std::string> hashes = stateHashes();
  const std::string stateHash = hashes.empty() ? "" : hashes.front();
  const nlohmann::json report = {
      {"frames", framesPerRun()},
      {"frameMs", summary(Summarise(wallMs_))},
      {"threadCpuMs", summary(Summarise(cpuMs_))},
      {"split", split},
      {"drawingSplit", setting.glRenderer.empty() ? nlohmann::json(nullptr)
                                                  : nlohmann::json{{"scene", Share(drawing_.sceneNs)},
                                                                   {"ui", Share(drawing_.uiNs)},
                                                                   {"present", Share(drawing_.presentNs)}}},
      {"allocationsPerFrame", setting.allocationsCounted ? summary(Summarise(allocations_)) : nlohmann::json(nullptr)},
      {"machine", MachineLine()},
      {"glRenderer", setting.glRenderer.empty() ? "none (headless)" : setting.glRenderer},
      {"warmUpFrames", setting.warmUpFrames},
      {"runs", runs},
      {"bestRunOfEachFrameCpuMs", best(cpuMs_)},
      {"bestRunOfEachFrameMs", best(wallMs_)},
      {"cv", runs_.size() < 2 ? nlohmann::json(nullptr)
                              : nlohmann::json{{"p50ThreadCpuMs", CoefficientOfVariation(RunFigures(&Summary::p50, &Run::cpuMs))},
                                               {"p50FrameMs", CoefficientOfVariation(RunFigures(&Summary::p50, &Run::wallMs))}}},
      {"stateHash", stateHash},
      {"recordedStateHash", setting.recordedHash},
      {"matchesRecording", !setting.recordedHash.empty() &&
                               std::all_of(hashes.begin(), hashes.end(), [&](const std::string& h) { return h == setting.recordedHash; })},
  };
  // The result and the problem text are those of the file write.
  return engine::WriteFileAtomically(file, report.dump(2) + "\n", problem);
}

}  // namespace app
