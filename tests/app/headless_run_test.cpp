/*
 * Runs the real program without a display and checks its command line: the same seed repeats a run
 * exactly, a missing display changes how the run is bounded, and bad flags are refused with a
 * message. The fixture gives each test its own data directory and adds it to the arguments;
 * results are read from the printed output and the exit code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "run_process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

class HeadlessRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    dataDir = testing_support::FreshTempDir("undercroft-headless-");
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // The display variables are emptied, so even a run without --headless finds no screen to open.
  ProcessResult Run(std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back(dataDir.string());
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  // Reads the first hash of 16 lowercase hex digits in the output, or returns an empty string.
  static std::string Hash(const ProcessResult& run) {
    std::smatch match;
    return std::regex_search(run.output, match, std::regex("state hash: ([0-9a-f]{16})")) ? match[1].str() : "";
  }

  std::filesystem::path dataDir;
};

TEST_F(HeadlessRunTest, TheSameSeedReplaysToTheSameState) {
  ProcessResult first = Run({"--headless", "--frames", "120", "--seed", "7"});
  // Both runs share one data directory, so this also needs the first to leave nothing behind that
  // changes the second.
  ProcessResult second = Run({"--headless", "--frames", "120", "--seed", "7"});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_NE(first.output.find("SpawnRoom"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("ran 120 frames"), std::string::npos) << first.output;
  // Two missing hashes would compare as equal, so one has to be known to exist first.
  ASSERT_FALSE(Hash(first).empty()) << first.output;
  EXPECT_EQ(Hash(first), Hash(second));

  ProcessResult otherSeed = Run({"--headless", "--frames", "120", "--seed", "8"});
  ASSERT_EQ(otherSeed.exitCode, 0) << otherSeed.output;
  EXPECT_NE(Hash(otherSeed), Hash(first)) << "the spawn room draws random numbers, so the seed shows";
}

TEST_F(HeadlessRunTest, WithoutADisplayOrFramesItSaysSoAndTheAutopilotPlaysUntilTheRunEnds) {
  // A hub whose new game leads nowhere ends the bot's run soon after its click.
  ProcessResult run = Run({"--seed", "1", "--content", UC_SOURCE_DIR "/tests/app/data/menu_and_rig"});
  ASSERT_EQ(run.exitCode, 3) << "a run with no way on fails: " << run.output;
  EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("at most (the autopilot plays until the run ends)"), std::string::npos) << run.output;
  // The click comes at frame 61 and the bot gives up at frame 662, 601 frames later, so 661 frames
  // have been run when it stops.
  EXPECT_NE(run.out.find("autopilot: frame 61: clicks NEW GAME"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("autopilot: frame 662: no way on from the hub"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ran 661 frames"), std::string::npos) << run.out;
  EXPECT_FALSE(Hash(run).empty());

  // Neither run sets --frames: the earlier one, which found no display, was left to the bot, while
  // --headless gives a fixed 600 frames.
  ProcessResult demo = Run({"--seed", "1", "--headless"});
  EXPECT_NE(demo.output.find("ran 600 frames"), std::string::npos) << "asked for headless, it runs the bounded demo: " << demo.output;
}

TEST_F(HeadlessRunTest, BadFlagsGetAClearMessageAndANonZeroExit) {
  struct Case {
    std::vector<std::string> args;
    const char* expected;
  };
  // The second case leaves out the quoted value at the end, since the check looks for the text
  // anywhere in the output. The scene case names a well-formed flag whose value matches nothing.
  for (const Case& c : std::vector<Case>{{{"--frames", "ten"}, "--frames expects a whole number from 1 to 2147483647, got \"ten\""},
                                         {{"--frames", "0"}, "--frames expects a whole number from 1 to 2147483647"},
                                         {{"--seed"}, "--seed needs a number"},
                                         {{"--speed", "2"}, "unknown flag \"--speed\""},
                                         {{"--scene", "Nowhere", "--headless"}, "no scene named \"Nowhere\""},
                                         {{"--windowed", "--fullscreen"}, "cannot both be given"}}) {
    ProcessResult run = Run(c.args);
    EXPECT_NE(run.exitCode, 0) << c.expected;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
  }
}

}  // namespace
