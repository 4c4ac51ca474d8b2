#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

class BenchmarkTest : public ::testing::Test {
protected:
  void SetUp() override { dir = testing_support::FreshTempDir("uc-bench-"); }
  void TearDown() override { fs::remove_all(dir); }
  ProcessResult Run(std::vector<std::string> args) {
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=" + dir.string(), "XDG_DATA_HOME="});
  }
  fs::path dir;
};

TEST_F(BenchmarkTest, TheTimedemoPrintsPercentilesTheSplitAllocationsTheMachineAndJson) {
  const fs::path json = dir / "bench.json";
  const ProcessResult run = Run({"--benchmark", "--frames", "300", "--benchmark-json", json.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* line : {"frame time: P50 ", "P90 ", "P99 ", "worst ", "over 300 frames",
                           "share of frame time: behaviours ", "physics ", "navigation ", "animation ", "audio ",
                           "heap allocations a frame: mean ", "machine: ", " cores", "state hash: "}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << " missing from\n" << run.out;
  }
  // The seed the timedemo was recorded with, as its header says.
  std::ifstream demo(fs::path(UC_CONTENT_DIR) / "demos" / "timedemo.demo");
  std::string seedLine;
  while (std::getline(demo, seedLine) && seedLine.rfind("# seed ", 0) != 0) {
  }
  ASSERT_EQ(seedLine.rfind("# seed ", 0), 0u) << "the timedemo names its seed";
  EXPECT_NE(run.out.find(", seed " + seedLine.substr(7) + "\n"), std::string::npos) << "the timedemo's own seed\n" << run.out;
  EXPECT_EQ(run.out.find("autopilot:"), std::string::npos) << "the recording plays, not the bot";

  std::ifstream in(json);
  const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(report.is_object()) << "the JSON file parses";
  EXPECT_EQ(report["frames"], 300);
  for (const char* key : {"mean", "p50", "p90", "p99", "worst"}) {
    EXPECT_TRUE(report["frameMs"][key].is_number()) << key;
    EXPECT_TRUE(report["allocationsPerFrame"][key].is_number()) << key;
  }
  EXPECT_LE(report["frameMs"]["p50"].get<double>(), report["frameMs"]["p99"].get<double>());
  double shares = 0;
  for (const auto& [part, share] : report["split"].items()) shares += share.get<double>();
  EXPECT_NEAR(shares, 1.0, 1e-6) << "the parts cover the frame";
  EXPECT_GT(report["split"]["behaviours"].get<double>(), 0);
  EXPECT_GT(report["split"]["physics"].get<double>(), 0);
  EXPECT_EQ(report["stateHash"], run.out.substr(run.out.find("state hash: ") + 12, 16));
  EXPECT_FALSE(fs::exists(dir / ".local")) << "the benchmark never opens the player's settings";
}

TEST_F(BenchmarkTest, OtherContentStillPlaysTheTimedemoWithAWarningAndNoTimedemoIsAnError) {
  const fs::path content = dir / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  std::ofstream(content / "README.md", std::ios::app) << "\nedited\n";
  const ProcessResult changed = Run({"--benchmark", "--frames", "60", "--content", content.string()});
  EXPECT_EQ(changed.exitCode, 0) << changed.output;
  EXPECT_NE(changed.err.find("warning: the timedemo was recorded by version"), std::string::npos) << changed.err;

  fs::remove(content / "demos" / "timedemo.demo");
  const ProcessResult missing = Run({"--benchmark", "--content", content.string()});
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  EXPECT_NE(missing.err.find("the benchmark replays"), std::string::npos) << missing.err;

  const ProcessResult seeded = Run({"--benchmark", "--seed", "4"});
  EXPECT_EQ(seeded.exitCode, 64);
  EXPECT_NE(seeded.err.find("--benchmark replays the recorded timedemo: --seed cannot be given"), std::string::npos)
      << seeded.err;
  const ProcessResult json = Run({"--benchmark-json", "x.json"});
  EXPECT_EQ(json.exitCode, 64);
}

}  // namespace
