#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/settings/settings_store.h"
#include "run_process.h"

namespace {

using testing_support::FreshTempDir;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

class AutopilotTest : public ::testing::Test {
protected:
  void SetUp() override {
    scratch = FreshTempDir("undercroft-autopilot-");
    ASSERT_FALSE(scratch.empty());
    dataDir = scratch / "data";
  }
  void TearDown() override { std::filesystem::remove_all(scratch); }
  // A stored game: the keys given, and a loadout of the new game's three weapons.
  void Store(const std::map<std::string, int>& keys) {
    std::filesystem::create_directories(dataDir);
    auto stored = engine::SettingsStore::Open(dataDir / "settings.db");
    const int loadout[] = {0, 1, 2, 9, 9};
    for (int slot = 0; slot < 5; ++slot) stored->SetInt("Weapon" + std::to_string(slot), loadout[slot]);
    for (const auto& [key, value] : keys) stored->SetInt(key, value);
    ASSERT_TRUE(stored->Commit());
  }
  std::filesystem::path scratch;
  ProcessResult Play(std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--data-dir", dataDir.string()});
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  }
  std::filesystem::path dataDir;
};

// The lines of the run that tell how it ended.
bool EndsStuck(const std::string& out) {
  return out.find("the run is stuck") != std::string::npos || out.find("no way on") != std::string::npos;
}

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

// Fresh stores, seeds once seen stalling on the first floor (the offering dialog stopped the game
// and nothing answered it; a room fight began with the player slipping back out): they play on
// through the tutorial, the offering and every fight to the second floor.
class AutopilotSeeds : public AutopilotTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutopilotSeeds, PlayToTheSecondFloorWithoutStalling) {
  ProcessResult run = Play({"--autopilot", "2", "--seed", std::to_string(GetParam())});
  EXPECT_FALSE(EndsStuck(run.out)) << run.out;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.out.find("the run is over: FLOOR 2 is reached"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("takes the offering: \""), std::string::npos) << "each of these floors makes an offering:\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Autopilot, AutopilotSeeds, ::testing::Values(26, 1, 3));

// Every skill at its top level and orbs to spare: whatever the bot says it bought is what the
// store holds afterwards, level for level, and a skill it names no purchase of is untouched.
TEST_F(AutopilotTest, ItReportsAPurchaseOnlyAsTheShopMadeIt) {
  std::map<std::string, int> keys{{"GameLaunchedFirstTime", 1}, {"GamePlayTutorialPhase", 3}, {"TotalOrbsGathered", 100000}};
  const char* const skills[] = {"Health", "Damage", "Speed", "Defense", "Armor"};
  for (const char* skill : skills) keys[skill] = 30;
  Store(keys);
  ProcessResult run = Play({"--autopilot", "1", "--seed", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::map<std::string, int> reported;
  const std::regex bought("buys a level of (\\w+) \\(level (\\d+)\\), (\\d+) orbs left");
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), bought); it != std::sregex_iterator(); ++it) {
    reported[(*it)[1].str()] = std::stoi((*it)[2].str());
  }
  EXPECT_EQ(std::regex_search(run.out, std::regex("buys a level of \\w+\n")), false)
      << "every purchase line says the level and orbs the shop showed after it:\n" << run.out;
  auto stored = engine::SettingsStore::Open(dataDir / "settings.db");
  for (const char* skill : skills) {
    const int expected = reported.count(skill) ? reported[skill] : 30;
    EXPECT_EQ(stored->GetInt(skill, 0), expected) << skill << "\n" << run.out;
  }
}

// The floors' bullets, pellets and bolts made harmless: the first fight can never be won. The bot
// calls the run stuck a minute after the last headway, names the fight, and the run fails.
TEST_F(AutopilotTest, AFightThatCannotBeWonEndsTheRunAsStuck) {
  const std::filesystem::path content = scratch / "content";
  std::filesystem::copy(UC_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const std::regex damage("\"damage\": [0-9.]+");
  for (const char* name : {"bullet", "laser_bolt", "magnum_round", "pellet", "rifle_round"}) {
    const std::filesystem::path file = content / "templates" / "projectiles" / (std::string(name) + ".json");
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    const std::string harmless = std::regex_replace(text.str(), damage, "\"damage\": 0");
    ASSERT_NE(harmless, text.str()) << file;
    std::ofstream(file, std::ios::trunc) << harmless;
  }
  // Tough enough to outlast a minute of the fight.
  Store({{"GameLaunchedFirstTime", 1}, {"GamePlayTutorialPhase", 3}, {"Health", 30}, {"Defense", 30}, {"Armor", 30}});
  ProcessResult run = Play({"--autopilot", "--seed", "6", "--content", content.string()});
  EXPECT_EQ(run.exitCode, 3) << run.output;
  std::smatch stuck;
  ASSERT_TRUE(std::regex_search(run.out, stuck, std::regex("frame (\\d+): the run is stuck: no headway for 60 s of play fighting in (\\w+)")))
      << run.out;
  EXPECT_EQ(run.out.find("the player dies"), std::string::npos) << run.out;
  EXPECT_LT(std::stoi(stuck[1].str()), 60 * 60 * 2) << "long before the hour's frame cap";
}

// A floor scene with no rooms at all: nowhere to go, said at once.
TEST_F(AutopilotTest, OnAFloorWithNoRoomsThereIsNoWayOnAtOnce) {
  const std::filesystem::path content = scratch / "content";
  std::filesystem::copy(UC_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  const std::filesystem::path scene = content / "scenes" / "floor.json";
  nlohmann::json floor = nlohmann::json::parse(std::ifstream(scene));
  std::function<void(nlohmann::json&)> emptyRoomGroups = [&](nlohmann::json& node) {
    if (node.is_object()) {
      const std::string name = node.value("name", "");
      if ((name == "Rooms" || name == "FinalRooms" || name == "BossRooms") && node.contains("children")) node["children"] = nlohmann::json::array();
      for (auto& [key, value] : node.items()) emptyRoomGroups(value);
    } else if (node.is_array()) {
      for (auto& value : node) emptyRoomGroups(value);
    }
  };
  emptyRoomGroups(floor);
  std::ofstream(scene, std::ios::trunc) << floor.dump(1);

  ProcessResult run = Play({"--autopilot", "--seed", "1", "--scene", "Floor", "--content", content.string()});
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.out.find("autopilot: frame 1: no way on: the floor has no rooms"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ran 0 frames"), std::string::npos) << "it does not wander: " << run.out;
}

}  // namespace
