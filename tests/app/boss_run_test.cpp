#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "run_process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

// The shipped game played by the bot alone on Easy (a new game's difficulty), with every enemy
// fighting back: down through the first two floors and into the first boss room, whose fight must
// come to an end, the boss fallen or the player dead. The run is seeded, so it replays exactly; a
// change to the floors or the enemies may need another seed that reaches the boss (any seed whose
// run shows "fights ... in BossRoom1" will do).
TEST(BossRun, TheBotFightsDownTwoFloorsAndTheFirstBossFightEnds) {
  const std::filesystem::path dataDir = testing_support::FreshTempDir("undercroft-boss-run-");
  ProcessResult run = RunProcess(kGame, {"--autopilot", "4", "--seed", "2", "--headless", "--data-dir", dataDir.string()},
                                 {"DISPLAY=", "WAYLAND_DISPLAY="});
  std::filesystem::remove_all(dataDir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  for (const char* floor : {"FLOOR 1 begins", "FLOOR 2 begins", "FLOOR 3 begins"}) {
    EXPECT_NE(run.out.find(floor), std::string::npos) << floor << ":\n" << run.out;
  }
  // The health the player walks into each room with: the enemies have drawn blood on the way.
  int lowest = 100;
  const std::regex entering("with (\\d+) health");
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), entering); it != std::sregex_iterator(); ++it) {
    lowest = std::min(lowest, std::stoi((*it)[1].str()));
  }
  EXPECT_LT(lowest, 100) << "the enemies fight back:\n" << run.out;
  ASSERT_NE(run.out.find("fights Cyclops in BossRoom1"), std::string::npos) << run.out;
  const bool won = run.out.find("the boss of BossRoom1 falls") != std::string::npos;
  const bool lost = run.out.find("the player dies") != std::string::npos;
  EXPECT_TRUE(won || lost) << "the boss fight ends one way or the other:\n" << run.out;
  if (won) {
    EXPECT_NE(run.out.find("FLOOR 4 begins"), std::string::npos) << "the beaten boss leaves a way on:\n" << run.out;
  }
  std::cout << (won ? "the bot beat the Cyclops\n" : "the Cyclops beat the bot\n");
}

}  // namespace
