// Death in the real game on the real content, played by the seeded autopilot on the hardest
// difficulty: without the one-up rune the player is back in the hub with the title menu skipped and
// both shops opened, the runes gone and the orbs and skill levels kept; with the rune the same floor
// is played again instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/settings/data_directory.h"
#include "engine/settings/settings_store.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FreshTempDir;
using testing_support::ProcessResult;
using testing_support::RunProcess;

// UC_BINARY_DIR is a string literal set by the build, so the two literals join into one path.
const std::string kGame = UC_BINARY_DIR "/app/undercroft";

// Each test works in its own temporary directory, which holds the stored settings, the state dump
// and, in the rune test, a copy of the content. Play runs the real program there, and the tests
// then read its output, the settings it stored and the dump it left.
class DeathRunTest : public ::testing::Test {
protected:
  void SetUp() override { FreshStore(); }
  // Kept apart from SetUp so that a test which plays more than one run can seed a new directory
  // before each. It replaces base, so the old directory has to be removed first.
  void FreshStore() {
    base = FreshTempDir("undercroft-death-run-");
    ASSERT_FALSE(base.empty());
    // A player who has played before: Damage 2 and Health 1 bought, the starting loadout.
    auto store = engine::SettingsStore::Open(base / engine::kSettingsFileName);
    for (auto [key, value] : std::initializer_list<std::pair<const char*, int>>{
             {"Difficulty", 4}, {"GameLaunchedFirstTime", 1}, {"GamePlayTutorialPhase", 3}, {"PolicyAccepted", 1},
             {"Damage", 2}, {"Health", 1}, {"Weapon0", 0}, {"Weapon1", 1}, {"Weapon2", 2}, {"Weapon3", 9}, {"Weapon4", 9}}) {
      store->SetInt(key, value);
    }
  }
  void TearDown() override { fs::remove_all(base); }
  // The fixture's flags go after the test's own. The dump is written into base under the name that
  // GameManagerAtExit reads.
  ProcessResult Play(std::vector<std::string> args) {
    args.insert(args.end(), {"--headless", "--data-dir", base.string(), "--dump-state", (base / "state.json").string()});
    return RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY=", "UNDERCROFT_ADVERTS="});
  }
  // Looks through the top-level objects of the dump, not their children, and returns a null value
  // when none carries a GameManager, which the caller has to check.
  nlohmann::json GameManagerAtExit() const {
    std::ifstream in(base / "state.json");
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    for (const auto& object : state["objects"]) {
      for (const auto& component : object["components"]) {
        if (component["type"] == "GameManager") return component;
      }
    }
    return {};
  }
  fs::path base;
};

// Seeds whose bot gathers orbs and falls on the first floor; the second holds a rune when it dies.
TEST_F(DeathRunTest, WithoutTheOneUpRuneTheHubOpensItsShopsAndKeepsOrbsAndSkillsButNoRunes) {
  for (const char* seed : {"5", "65"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    // FreshStore overwrites base and TearDown removes just the current one, so the directory of
    // the previous seed has to go here. A new store also keeps the first seed's purchases out of
    // the second run.
    fs::remove_all(base);
    FreshStore();
    ProcessResult run = Play({"--autopilot", "--seed", seed});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t death = run.out.find("the player dies");
    ASSERT_NE(death, std::string::npos) << "the bot is meant to die here:\n" << run.out;
    // Only the output from the death on is kept. The run also begins its first floor and clicks
    // the menu before that point, so searching the whole output would make the absence checks
    // below fail.
    const std::string after = run.out.substr(death);
    EXPECT_NE(after.find("is back in the hub after the death"), std::string::npos) << run.out;
    EXPECT_EQ(after.find("FLOOR 1 begins"), std::string::npos) << "no floor again without the rune:\n" << run.out;
    EXPECT_EQ(after.find("clicks"), std::string::npos) << "the title menu is skipped after a death:\n" << run.out;
    const size_t upgrades = after.find("leaves the upgrade shop");
    const size_t armory = after.find("leaves the armory");
    ASSERT_NE(upgrades, std::string::npos) << run.out;
    ASSERT_NE(armory, std::string::npos) << run.out;
    EXPECT_LT(upgrades, armory) << "the spawn room opens the upgrade shop, then the weapon shop";

    std::smatch bought;
    // The groups are the skill's settings key, its new level and the orbs left: "buys a level of
    // Health (level 2), 40 orbs left" means the store must hold Health 2 and TotalOrbsGathered 40.
    // The match points into the text of after, which therefore has to outlive it.
    ASSERT_TRUE(std::regex_search(after, bought, std::regex("buys a level of (\\w+) \\(level (\\d+)\\), (\\d+) orbs left")))
        << "the orbs of the run pay for a level in the hub:\n" << run.out;
    auto store = engine::SettingsStore::Open(base / engine::kSettingsFileName);
    EXPECT_EQ(store->GetInt("TotalOrbsGathered"), std::stoi(bought[3])) << "the orbs left are kept";
    EXPECT_EQ(store->GetInt(bought[1].str()), std::stoi(bought[2]));
    // The skill just bought has risen and was compared with its new level above, so its old level
    // is checked only when the bot chose another one.
    if (bought[1] != "Damage") {
      EXPECT_EQ(store->GetInt("Damage"), 2) << "skill levels bought before are kept";
    }
    if (bought[1] != "Health") {
      EXPECT_EQ(store->GetInt("Health"), 1);
    }

    const nlohmann::json manager = GameManagerAtExit();
    ASSERT_FALSE(manager.is_null()) << "the state dump holds the game manager";
    EXPECT_EQ(manager["currentFloorIndex"], 0);
    EXPECT_EQ(manager["skipMainMenu"], true);
    // Rune flags are picked by the shape of their name, so a new field that starts with "has" and
    // contains "Rune" is covered without a change here.
    for (const auto& [field, value] : manager.items()) {
      if (field.rfind("has", 0) == 0 && field.find("Rune") != std::string::npos) {
        EXPECT_EQ(value, false) << field << " after the death";
      }
    }
    // Proves that the flag check above means something: without a rune held in at least one run,
    // all flags could be false simply because nothing was picked up.
    if (std::string(seed) == "65") {
      EXPECT_NE(run.out.find("runes held: FastFingers"), std::string::npos) << "a rune was held at the death:\n" << run.out;
    }
  }
}

// A copy of the content with the one-up rune lying where the first floor's player stands.
TEST_F(DeathRunTest, TheOneUpRuneHeldAtDeathPlaysTheSameFloorAgainAlive) {
  // The copy lies under base, so TearDown removes it and the shipped content is never edited.
  const fs::path content = base / "content";
  fs::copy(UC_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path floor = content / "scenes" / "floor.json";
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(floor));
  scene["objects"].push_back({{"template", "pickups/rune_one_up"}, {"name", "OneUpAtTheStart"}, {"position", {0, 0.3, -3}}});
  // The temporary stream closes at the end of this statement, so the scene is fully written before
  // the game reads it.
  std::ofstream(floor) << scene.dump(1);

  ProcessResult run = Play({"--autopilot", "--frames", "2000", "--seed", "7", "--content", content.string()});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const size_t rune = run.out.find("closes the rune's description");
  const size_t death = run.out.find("the player dies");
  ASSERT_NE(rune, std::string::npos) << run.out;
  ASSERT_NE(death, std::string::npos) << "the bot is meant to die here:\n" << run.out;
  // The rune must be taken before the first death, or the repeated floor would not be its doing.
  EXPECT_LT(rune, death);
  const std::string after = run.out.substr(death);
  EXPECT_EQ(after.find("back in the hub"), std::string::npos) << run.out;
  EXPECT_NE(after.find("FLOOR 1 begins in \"Floor\""), std::string::npos) << "the same floor again:\n" << run.out;
  // The pattern wants a first digit from 1 to 9, so "0 health" does not match.
  EXPECT_TRUE(std::regex_search(after, std::regex("enters StartingRoom with [1-9][0-9]* health"))) << "played alive:\n" << run.out;
  EXPECT_NE(after.find("RUN IN PROGRESS ON FLOOR 1"), std::string::npos) << "the death did not end the run:\n" << run.out;
}

}  // namespace
