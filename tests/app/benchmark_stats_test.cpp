/*
 * Feeds hand-made frame times to app::BenchmarkStats and checks the figures it works out, both in
 * its JSON file and in its printed text. Frames are added one by one, EndRun closes each run with
 * its state hash, and the figures are read only after that. The times are small enough to check
 * each percentile, spread and best run by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/benchmark_stats.h"
#include "support/fresh_temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Wall time is kept 0.5 ms above CPU time so that a figure taken from the wrong clock shows up.
// Physics gets the whole CPU time in nanoseconds: 3.0 ms becomes 3000000.
app::FrameSample Frame(double cpuMs) {
  app::FrameSample frame;
  frame.cpuMs = cpuMs;
  frame.wallMs = cpuMs + 0.5;  // a core shared with another program: the frame waited
  frame.parts[engine::FramePart::Physics] = static_cast<int64_t>(cpuMs * 1e6);
  return frame;
}

// Goes through a real file, so the tests see what a reader of the JSON would. Text that does not
// parse comes back as a discarded value, not an exception.
nlohmann::json Report(const app::BenchmarkStats& stats, const app::BenchmarkSetting& setting) {
  testing_support::ScopedTempDir dir("uc-bench-stats-");
  const fs::path file = dir.path / "figures.json";
  std::string problem;
  EXPECT_TRUE(stats.WriteJson(file.string(), setting, problem)) << problem;
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Two runs of the same three frames: each run's P50 makes the spread; each frame's least time
// over the runs makes the figure to compare builds by.
TEST(BenchmarkStats, TheRunsSpreadIsTheCvOfTheirP50sAndTheBestRunIsTakenFrameByFrame) {
  // Three frames in each of two runs; the frames added between EndRun calls match that shape.
  app::BenchmarkStats stats(3, 2);
  // The times are out of order on purpose: P50 is 3.0 only if they are sorted first, as the middle
  // one here is 5.0.
  for (double ms : {1.0, 5.0, 3.0}) stats.AddFrame(Frame(ms));
  stats.EndRun("aaaa");
  for (double ms : {2.0, 4.0, 6.0}) stats.AddFrame(Frame(ms));
  stats.EndRun("aaaa");

  const nlohmann::json report = Report(stats, {});
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(report["frames"], 3) << "frames of one run";
  EXPECT_EQ(report["runs"][0]["threadCpuMs"]["p50"], 3.0);
  EXPECT_EQ(report["runs"][1]["threadCpuMs"]["p50"], 4.0);
  EXPECT_EQ(report["runs"][1]["frameMs"]["p50"], 4.5);
  // P50s 3 and 4: mean 3.5, population deviation 0.5.
  EXPECT_NEAR(report["cv"]["p50ThreadCpuMs"].get<double>(), 100 * 0.5 / 3.5, 1e-9);
  // Wall P50s are 3.5 and 4.5: mean 4.0, deviation 0.5, so 12.5 %.
  EXPECT_NEAR(report["cv"]["p50FrameMs"].get<double>(), 100 * 0.5 / 4.0, 1e-9);
  // The best of each frame: 1, 4, 3.
  EXPECT_EQ(report["bestRunOfEachFrameCpuMs"]["p50"], 3.0);
  // The 4.0 comes from the second run and the 3.0 above from the first, so neither run alone gives
  // these figures.
  EXPECT_EQ(report["bestRunOfEachFrameCpuMs"]["worst"], 4.0);
  EXPECT_NEAR(report["bestRunOfEachFrameCpuMs"]["mean"].get<double>(), 8.0 / 3, 1e-9);
  EXPECT_EQ(report["bestRunOfEachFrameMs"]["worst"], 4.5) << "wall time's best, frame by frame, the same way";
  EXPECT_EQ(report["threadCpuMs"]["worst"], 6.0) << "the pooled figures keep every frame";
  EXPECT_EQ(report["stateHash"], "aaaa");

  std::ostringstream out;
  stats.Print({}, out);
  EXPECT_NE(out.str().find("over 3 frames in each of 2 runs"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("P50 thread CPU time CV 14.3 %, P50 wall time CV 12.5 %"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("best run of each frame (thread CPU time): P50 3.0000 ms"), std::string::npos) << out.str();
}

TEST(BenchmarkStats, OneRunHasNoSpreadAndRunsEndingApartAreSaid) {
  app::BenchmarkStats one(2, 1);
  for (double ms : {1.0, 2.0}) one.AddFrame(Frame(ms));
  one.EndRun("aaaa");
  const nlohmann::json report = Report(one, {});
  // With a single run the spread is null, not 0, which would read as perfectly steady runs.
  EXPECT_TRUE(report["cv"].is_null());
  EXPECT_TRUE(report["bestRunOfEachFrameCpuMs"].is_null());

  app::BenchmarkStats apart(1, 2);
  apart.AddFrame(Frame(1));
  apart.EndRun("aaaa");
  apart.AddFrame(Frame(1));
  apart.EndRun("bbbb");
  app::BenchmarkSetting setting;
  // The recorded hash equals the first run's, so a check of that run alone would wrongly report a
  // match.
  setting.recordedHash = "aaaa";
  std::ostringstream out;
  apart.Print(setting, out);
  EXPECT_NE(out.str().find("the runs ended on different state hashes (aaaa, bbbb)"), std::string::npos) << out.str();
  EXPECT_FALSE(Report(apart, setting)["matchesRecording"].get<bool>()) << "every run must end as recorded";
}

TEST(BenchmarkStats, AJsonFileThatCannotBeWrittenIsSaid) {
  app::BenchmarkStats stats(1, 1);
  stats.AddFrame(Frame(1));
  stats.EndRun("aaaa");
  testing_support::ScopedTempDir dir("uc-bench-stats-");
  std::string problem;
  // The directory "missing" is never made, so the file cannot be opened.
  EXPECT_FALSE(stats.WriteJson((dir.path / "missing" / "figures.json").string(), {}, problem));
  EXPECT_NE(problem.find("figures.json"), std::string::npos) << problem;
}

}  // namespace
