#include "app/timedemo.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "app/content_digest.h"
#include "app/game_start.h"

namespace app {

std::optional<Demo> OpenTimedemo(const RunContent& content, std::ostream& err) {
  const std::filesystem::path file = std::filesystem::path(content.dir) / kTimedemoFile;
  std::string problem;
  std::optional<Demo> demo = LoadDemo(file, problem);
  if (!demo) {
    err << "undercroft: the benchmark replays " << file.string() << ": " << problem << "\n";
    return std::nullopt;
  }
  const std::string digest = ContentDigest(content.folders(), problem);
  if (demo->start.version != UC_VERSION || demo->start.contentDigest != digest) {
    err << "undercroft: warning: the timedemo was recorded by version " << demo->start.version << " on content "
        << demo->start.contentDigest << ", this is " << UC_VERSION << " on " << digest
        << ": it plays as a workload, but expect another state hash (bench/README.md says how to record it anew)\n";
  }
  return demo;
}

BenchmarkStats::BenchmarkStats(size_t frames) {
  frameMs_.reserve(frames);
  allocations_.reserve(frames);
}

void BenchmarkStats::AddFrame(double ms, uint64_t allocations, const engine::FrameProfile& parts) {
  frameMs_.push_back(ms);
  allocations_.push_back(static_cast<double>(allocations));
  for (size_t i = 0; i < engine::kFramePartCount; ++i) parts_.ns[i] += parts.ns[i];
}

BenchmarkStats::Summary BenchmarkStats::Summarise(std::vector<double> values) {
  Summary s;
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  double total = 0;
  for (double v : values) total += v;
  auto at = [&](double q) { return values[std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())))]; };
  s.mean = total / static_cast<double>(values.size());
  s.p50 = at(0.5);
  s.p90 = at(0.9);
  s.p99 = at(0.99);
  s.worst = values.back();
  return s;
}

void BenchmarkStats::Print(const std::string& stateHash, const std::string& recordedHash, bool allocationsCounted,
                           std::ostream& out) const {
  const Summary ms = Summarise(frameMs_);
  const Summary allocs = Summarise(allocations_);
  char line[256];
  std::snprintf(line, sizeof line, "frame time: mean %.4f ms, median %.4f ms, 99th percentile %.4f ms, worst %.4f ms\n",
                ms.mean, ms.p50, ms.p99, ms.worst);
  out << line;
  std::snprintf(line, sizeof line, "frame time: P50 %.4f ms, P90 %.4f ms, P99 %.4f ms, worst %.4f ms over %zu frames\n",
                ms.p50, ms.p90, ms.p99, ms.worst, frameMs_.size());
  out << line;
  int64_t total = 0;
  for (int64_t ns : parts_.ns) total += ns;
  out << "share of frame time:";
  for (size_t i = 0; i < engine::kFramePartCount; ++i) {
    std::snprintf(line, sizeof line, "%s %s %.1f%%", i ? "," : "", engine::FramePartName(static_cast<engine::FramePart>(i)),
                  total > 0 ? 100.0 * static_cast<double>(parts_.ns[i]) / static_cast<double>(total) : 0.0);
    out << line;
  }
  out << "\n";
  std::snprintf(line, sizeof line, "heap allocations a frame: mean %.1f, P50 %.0f, P99 %.0f, worst %.0f\n", allocs.mean,
                allocs.p50, allocs.p99, allocs.worst);
  out << (allocationsCounted ? line : "heap allocations a frame: not counted by this program\n");
  out << "machine: " << MachineLine() << ", GL renderer: none (headless)\n";
  out << "state hash: " << stateHash << "\n";
  if (recordedHash.empty()) {
    out << "timedemo: played short of the recording's end (or it has none): no state hash to compare\n";
  } else if (recordedHash == stateHash) {
    out << "timedemo: the state hash is the recording's: the game plays as when it was recorded\n";
  } else {
    out << "timedemo: the recording ended on " << recordedHash << ": the game now plays differently\n";
  }
}

bool BenchmarkStats::WriteJson(const std::string& file, const std::string& stateHash, const std::string& recordedHash,
                               bool allocationsCounted, std::string& problem) const {
  auto summary = [](const Summary& s) {
    return nlohmann::json{{"mean", s.mean}, {"p50", s.p50}, {"p90", s.p90}, {"p99", s.p99}, {"worst", s.worst}};
  };
  int64_t total = 0;
  for (int64_t ns : parts_.ns) total += ns;
  nlohmann::json split = nlohmann::json::object();
  for (size_t i = 0; i < engine::kFramePartCount; ++i) {
    split[engine::FramePartName(static_cast<engine::FramePart>(i))] =
        total > 0 ? static_cast<double>(parts_.ns[i]) / static_cast<double>(total) : 0.0;
  }
  const nlohmann::json report = {
      {"frames", frameMs_.size()},
      {"frameMs", summary(Summarise(frameMs_))},
      {"split", split},
      {"allocationsPerFrame", allocationsCounted ? summary(Summarise(allocations_)) : nlohmann::json(nullptr)},
      {"machine", MachineLine()},
      {"glRenderer", "none (headless)"},
      {"stateHash", stateHash},
      {"recordedStateHash", recordedHash},
      {"matchesRecording", !recordedHash.empty() && recordedHash == stateHash},
  };
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << report.dump(2) << "\n";
  out.flush();
  if (!out) {
    problem = "cannot write " + file;
    return false;
  }
  return true;
}

std::string MachineLine() {
  std::string cpu = "an unknown processor";
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("model name")) {
      const size_t colon = line.find(':');
      if (colon != std::string::npos && colon + 2 <= line.size()) cpu = line.substr(colon + 2);
      break;
    }
  }
  return cpu + ", " + std::to_string(std::thread::hardware_concurrency()) + " cores";
}

}  // namespace app
