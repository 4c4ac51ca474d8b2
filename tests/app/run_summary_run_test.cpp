// The run summary of the real game on the real content: a seeded autopilot run that ends in a
// death prints what the run came to with the seed that replays it, and leaves it stored as
// "LastRunSummary"; the next launch prints the stored one; a damaged stored one is reported and
// the game plays on.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <regex>

#include "engine/settings/data_directory.h"
#include "engine/settings/settings_store.h"
#include "game/flow/run_summary_record.h"
#include "run_process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

class RunSummaryRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    dataDir = testing_support::FreshTempDir("undercroft-run-summary-");
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }
  ProcessResult Play(std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--data-dir", dataDir.string()});
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  std::unique_ptr<engine::SettingsStore> Store() const {
    return engine::SettingsStore::Open(dataDir / engine::kSettingsFileName);
  }
  std::filesystem::path dataDir;
};

TEST_F(RunSummaryRunTest, ARunThatEndsInDeathPrintsItsSummaryWithItsSeedAndStoresIt) {
  // On the hardest difficulty the bot falls on the first floor within a few rooms.
  Store()->SetInt("Difficulty", 4);
  ProcessResult run = Play({"--autopilot", "--seed", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_NE(run.out.find("the player dies"), std::string::npos) << "the bot is meant to die here:\n" << run.out;
  const size_t hash = run.out.find("state hash: ");
  const size_t summary = run.out.find("run summary: YOU DIED ON FLOOR 1, seed 2 (--seed 2 replays it)\n");
  ASSERT_NE(summary, std::string::npos) << run.out;
  EXPECT_GT(summary, hash) << "the summary follows the state hash";
  std::smatch kills;
  ASSERT_TRUE(std::regex_search(run.out, kills, std::regex("run summary: enemies killed (\\d+): ([^\n]*)\n"))) << run.out;
  EXPECT_NE(run.out.find("run summary: floors reached 1 (FLOOR 1), rooms cleared "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("run summary: orbs gathered "), std::string::npos) << run.out;

  std::string problem;
  std::optional<game::RunRecord> stored = game::LoadLastRun(*Store(), problem);
  ASSERT_TRUE(stored) << "the key is in the data folder's store: " << problem;
  EXPECT_EQ(stored->outcome, game::RunOutcome::Died);
  EXPECT_EQ(stored->seed, 2u);
  EXPECT_EQ(std::to_string(stored->totalKills()), kills[1].str()) << "what is printed is what is stored";
  EXPECT_EQ(game::KillsByKindText(*stored), kills[2].str());

  ProcessResult next = Play({"--frames", "2", "--seed", "9"});
  ASSERT_EQ(next.exitCode, 0) << next.output;
  EXPECT_NE(next.out.find("last stored run summary: YOU DIED ON FLOOR 1, seed 2 (--seed 2 replays it)"), std::string::npos)
      << "a launch that plays no run shows the stored one:\n" << next.out;
}

TEST_F(RunSummaryRunTest, ADamagedStoredSummaryIsReportedAndTheGamePlaysOn) {
  Store()->SetString(game::kLastRunSummaryKey, "{\"outcome\": \"Died\", \"seed\": \"seven\"");
  ProcessResult run = Play({"--frames", "2", "--seed", "9"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.err.find("undercroft: the stored \"LastRunSummary\" cannot be read (it is not JSON text)"), std::string::npos)
      << run.err;
  EXPECT_NE(run.out.find("run summary: no run was played"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("state hash: "), std::string::npos) << run.out;
}

}  // namespace
