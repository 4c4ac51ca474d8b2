#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/settings/settings_store.h"
#include "run_process.h"

namespace {

using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

class AutopilotTest : public ::testing::Test {
protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() /
              ("undercroft-autopilot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }
  ProcessResult Play(std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--data-dir", dataDir.string()});
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  std::filesystem::path dataDir;
};

// The shipped game played from the hub's menu by the bot alone: through the first floor's rooms and
// out through its portal onto the second floor.
TEST_F(AutopilotTest, ItLeavesTheFirstFloorThroughItsPortalAndReachesTheSecond) {
  ProcessResult run = Play({"--autopilot", "2", "--seed", "6"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.out.find("autopilot: frame 61: clicks NEW GAME"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("FLOOR 1 begins in \"Floor\""), std::string::npos) << run.out;
  std::smatch reached;
  ASSERT_TRUE(std::regex_search(run.out, reached, std::regex("autopilot: frame (\\d+): FLOOR 2 begins in \"Floor 2\"")))
      << "the first floor's portal leads to the second floor's scene:\n" << run.out;
  EXPECT_NE(run.out.find("the run is over: FLOOR 2 is reached"), std::string::npos) << run.out;
  RecordProperty("framesToTheSecondFloor", reached[1].str());
  std::cout << "the autopilot reached FLOOR 2 after " << reached[1].str() << " frames\n";
}

// A stored game with orbs to spend: the bot continues it, buys a skill level and a weapon it can pay
// for in the spawn room's shops, puts the weapon in the loadout and walks into the hub's portal.
TEST_F(AutopilotTest, InTheHubItSpendsItsOrbsOnASkillAndAWeaponThenTakesThePortal) {
  std::filesystem::create_directories(dataDir);
  {
    auto stored = engine::SettingsStore::Open(dataDir / "settings.db");
    stored->SetInt("GameLaunchedFirstTime", 1);
    stored->SetInt("TotalOrbsGathered", 700);
    const int loadout[] = {0, 1, 2, 9, 9};
    for (int slot = 0; slot < 5; ++slot) stored->SetInt("Weapon" + std::to_string(slot), loadout[slot]);
    ASSERT_TRUE(stored->Commit());
  }
  ProcessResult run = Play({"--autopilot", "1", "--seed", "4"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.out.find("clicks CONTINUE"), std::string::npos) << run.out;
  std::smatch skill, weapon;
  ASSERT_TRUE(std::regex_search(run.out, skill, std::regex("buys a level of (\\w+)"))) << run.out;
  ASSERT_TRUE(std::regex_search(run.out, weapon, std::regex("buys the (\\w+)"))) << run.out;
  EXPECT_NE(run.out.find("FLOOR 1 begins in \"Floor\""), std::string::npos) << "through the hub's portal:\n" << run.out;

  auto stored = engine::SettingsStore::Open(dataDir / "settings.db");
  EXPECT_EQ(stored->GetInt(skill[1].str(), 0), 1) << skill[1];
  EXPECT_EQ(stored->GetInt(weapon[1].str(), 0), 1) << "bought: " << weapon[1];
  EXPECT_NE(stored->GetInt("Weapon3", 9), 9) << "the new weapon fills the fourth slot";
  const int left = stored->GetInt("TotalOrbsGathered", -1);
  EXPECT_GE(left, 0);
  EXPECT_LT(left, 700 - 150) << "a level and a weapon (the cheapest costs 150) were paid for";
}

TEST_F(AutopilotTest, TheSameSeedReplaysTheSameRun) {
  ProcessResult first = Play({"--autopilot", "--seed", "3", "--frames", "1500"});
  std::filesystem::remove_all(dataDir);  // the first run's new game would let the second continue it
  ProcessResult second = Play({"--autopilot", "--seed", "3", "--frames", "1500"});
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.out.find("enters "), std::string::npos) << "the bot walks from room to room: " << first.out;
  EXPECT_EQ(first.out, second.out) << "the same choices, frame for frame, and the same state hash";
}

}  // namespace
