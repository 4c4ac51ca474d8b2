// The game as a player meets it, on the real content: a fresh install reaches the hub's menu, New
// Game leads to the first floor armed, firing spends rounds, and the stored progress shows on the
// next launch. Each run is the real program, read back through its state dump.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/settings/settings_store.h"
#include "run_process.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::RunProcess;

const std::string kGame = UC_BINARY_DIR "/app/undercroft";

// Starting a new game from the hub's menu (after the first launch's consent, with the fire
// button's control scheme), then holding the fire button for a second.
const char* const kNewGameAndFire =
    "5 click MainMenu/PolicyMenu/Accept\n"
    "10 click MainMenu/ButtonGroup/NEW GAME\n"
    "11 click MainMenu/ControlSchemeMenu/FireButton\n"
    "60 press Attack\n"
    "120 release Attack\n";

// Each test sets up the stored settings if it needs them, runs the game with a script of timed
// inputs, and then looks up objects and components in the state dump of the last run. The settings
// in the data directory survive between runs of one test, which is how a next launch is played.
class HubAndFloorRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = testing_support::FreshTempDir("uc-hub-");
    // Made before the game runs, because several tests write settings.db there first.
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // The script, when there is one, is written to a file with a frame number at the start of each
  // line. The dump of the run replaces the member, so pointers that Object, Component or At gave
  // for an earlier run must not be used afterwards.
  ProcessResult Run(int frames, const std::string& script = "", const std::string& dumpName = "dump.json") {
    std::vector<std::string> args = {"--headless", "--seed", "5", "--frames", std::to_string(frames),
                                     "--data-dir", (dir / "data").string(), "--dump-state",
                                     (dir / dumpName).string()};
    if (!script.empty()) {
      std::ofstream(dir / "inputs.txt") << script;
      args.insert(args.end(), {"--inputs", (dir / "inputs.txt").string()});
    }
    ProcessResult run = RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
    std::ifstream in(dir / dumpName);
    // Parsing without exceptions turns a missing or broken dump into a discarded value, so the
    // test can still report the program's own output.
    dump = json::parse(in, nullptr, false);
    return run;
  }
  // The first object of that name anywhere in the dump, depth first.
  const json* Object(const std::string& name) const { return Find(dump["objects"], name); }
  // An object that is not in the dump counts as inactive, so a test that expects false should
  // first make sure the object exists.
  bool Active(const std::string& name) const {
    const json* o = Object(name);
    return o && (*o)["active"].get<bool>();
  }
  // Returns the first component of that type on the first object of that name, or null when either
  // is absent. Tests check the pointer before they read through it, or rely on an earlier check.
  const json* Component(const std::string& object, const std::string& type) const {
    const json* o = Object(object);
    if (!o) return nullptr;
    for (const json& c : (*o)["components"]) {
      if (c["type"] == type) return &c;
    }
    return nullptr;
  }
  // The object at a path whose first part is found anywhere in the dump ("WeaponShop/WeaponMenu").
  const json* At(const std::string& path) const {
    // For "WeaponShop/WeaponMenu", Object finds WeaponShop at any depth, then WeaponMenu has to be
    // one of its direct children. A part that isn't found makes the result null and ends the loop.
    std::istringstream parts(path);
    std::string part;
    std::getline(parts, part, '/');
    const json* o = Object(part);
    while (o && std::getline(parts, part, '/')) {
      const json* child = nullptr;
      for (const json& c : (*o)["children"]) {
        // Among children of the same name the first wins, as in Find.
        if (c["name"] == part && !child) child = &c;
      }
      o = child;
    }
    return o;
  }
  // Needed beside Active where a bare name might also match an object elsewhere; the path says
  // which shop is meant.
  bool ActiveAt(const std::string& path) const {
    const json* o = At(path);
    return o && (*o)["active"].get<bool>();
  }
  // Checks an object before its children and a whole branch before the next sibling. The pointer
  // leads into the JSON passed in, so it lives as long as that does.
  static const json* Find(const json& objects, const std::string& name) {
    for (const json& o : objects) {
      if (o["name"] == name) return &o;
      if (const json* below = Find(o["children"], name)) return below;
    }
    return nullptr;
  }
  // Searches the standard output and returns an empty string when no hash was printed.
  static std::string Hash(const ProcessResult& run) {
    std::smatch match;
    return std::regex_search(run.out, match, std::regex("state hash: ([0-9a-f]{16})")) ? match[1].str() : "";
  }

  fs::path dir;
  json dump;
};

TEST_F(HubAndFloorRunTest, AFreshInstallShowsTheMenuWithoutContinueAndHidesThePlayer) {
  ProcessResult run = Run(30);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_FALSE(dump.is_discarded()) << run.output;
  EXPECT_EQ(dump["scene"], "SpawnRoom");
  EXPECT_TRUE(Active("MainMenu"));
  EXPECT_TRUE(Active("NEW GAME"));
  // Active is also false for an object that is missing, so the button has to be found before its
  // being hidden means anything.
  ASSERT_NE(Object("CONTINUE"), nullptr);
  EXPECT_FALSE(Active("CONTINUE")) << "no game was ever started";
  EXPECT_FALSE(Active("Player"));
  EXPECT_FALSE(Active("TouchRig"));
  EXPECT_FALSE(Active("OtherUI")) << "the HUD's counters stay off the menu";
}

TEST_F(HubAndFloorRunTest, NewGameArmsThePlayerOnTheFloorAndFiringSpendsRounds) {
  // The script releases the fire button at frame 120, and the remaining frames let the state
  // settle before the dump.
  ProcessResult run = Run(200, kNewGameAndFire);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(dump["scene"], "Floor");
  EXPECT_TRUE(Active("Player"));
  EXPECT_TRUE(Active("TouchRig"));
  const json* weapons = Component("Player", "WeaponHandler");
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ((*weapons)["currentWeaponIndex"], 3) << "the last filled slot of a new game's loadout: Shotgun01";
  const json* inventory = Component("Player", "Inventory");
  ASSERT_NE(inventory, nullptr);
  std::map<std::string, int> loaded;
  for (const json& item : (*inventory)["items"]) loaded[item["itemType"]] = item["count"];
  // The size is checked before the lookups, because reading a missing type through the map's
  // brackets would add it with a count of 0.
  EXPECT_EQ(loaded.size(), 3u) << "armed from the new game's loadout: LaserPistol, Pistol, Shotgun01";
  EXPECT_EQ(loaded["Pistol"], 12);
  EXPECT_LT(loaded["Shotgun01"], 8) << "a second of holding fire spends shotgun shells";
  // The upper bound alone would pass with 0, even for a weapon that isn't there. Together the two
  // allow one or two shells spent out of 8 in the 60 frames of holding fire.
  EXPECT_GE(loaded["Shotgun01"], 6);
}

TEST_F(HubAndFloorRunTest, TheNextLaunchOffersContinue) {
  // Sixty frames cover the clicks that start the new game; this run matters for what it stores,
  // not for its dump.
  ASSERT_EQ(Run(60, kNewGameAndFire).exitCode, 0);
  // A dump name of its own makes sure that a launch which wrote nothing can't be judged by the
  // first run's dump.
  ProcessResult second = Run(30, "", "second.json");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(dump["scene"], "SpawnRoom");
  EXPECT_TRUE(Active("CONTINUE")) << "a floor was entered once, so the stored progress is offered";
}

TEST_F(HubAndFloorRunTest, StoredSettingsOutOfEveryRangeStillReachTheHub) {
  {
    // The block ends the store's scope before the game opens the same database.
    auto stored = engine::SettingsStore::Open(dir / "data" / "settings.db");
    // Marks the game as started before, without which the menu would not offer the CONTINUE that
    // the script clicks.
    stored->SetInt("GameLaunchedFirstTime", 1);
    stored->SetInt("Difficulty", 77);
    stored->SetInt("GamePlayTutorialPhase", -4);
    stored->SetInt("Weapon0", 2147483647);
    stored->SetInt("Weapon4", -9);
    // A text where the other slots hold numbers: the wrong type has to be survived as well as the
    // wrong range.
    stored->SetString("Weapon2", "shotgun");
    stored->SetInt("Speed", 2147483647);
    stored->SetInt("Health", -2147483647);
    stored->SetInt("TotalOrbsGathered", -50);
    stored->SetFloat("Sensitivity", 3e38f);
    stored->SetFloat("Volume", -8);
    stored->SetString("SoundOn", "yes");
    // Checked because the run would prove nothing if these values had not reached the database.
    ASSERT_TRUE(stored->Commit());
  }
  // Continue the stored game: the spawn room arms the player from that loadout, with that speed,
  // and the player walks, turns and fires there, where every one of these values is read.
  ProcessResult run = Run(320,
                          "5 click MainMenu/PolicyMenu/Accept\n"
                          "10 click MainMenu/ButtonGroup/CONTINUE\n"
                          "200 axis Vertical 1\n"
                          "200 motion Mouse X 3\n"
                          "220 press Attack\n"
                          "260 release Attack\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The undefined behaviour sanitizer prints "runtime error" for things such as signed overflow,
  // which the extreme speed could cause. In a build without it this line has nothing to find.
  EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
  EXPECT_EQ(dump["scene"], "SpawnRoom");
  EXPECT_TRUE(Active("Player")) << "the spawn-room routine shows the player";
}

TEST_F(HubAndFloorRunTest, TheSameSeedAndScriptGiveTheSameState) {
  ProcessResult first = Run(200, kNewGameAndFire);
  // The first run stored a started game, so its data is wiped to give the second the same fresh
  // install.
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data");
  ProcessResult second = Run(200, kNewGameAndFire);
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // An empty hash on both sides would pass the comparison below.
  ASSERT_FALSE(Hash(first).empty()) << first.out;
  EXPECT_EQ(Hash(first), Hash(second));
}

// A player with orbs comes back to the hub: buys a Health level in the upgrade shop, buys the
// Revolver in the armory and puts it in slot 4, and leaves the shops armed with it; the next launch
// on the first floor arms with the same loadout and skill.
TEST_F(HubAndFloorRunTest, ShoppingInTheHubArmsTheNextRunAndIsStored) {
  {
    auto stored = engine::SettingsStore::Open(dir / "data" / "settings.db");
    stored->SetInt("GameLaunchedFirstTime", 1);
    stored->SetInt("TotalOrbsGathered", 500);
    // Slots 0, 1 and 2 get the values 0, 1 and 2, and slots 3 and 4 get 9.
    for (int slot = 0; slot < 5; ++slot) stored->SetInt("Weapon" + std::to_string(slot), slot < 3 ? slot : 9);
    ASSERT_TRUE(stored->Commit());
  }
  // The frames leave room for each menu to appear before its button is clicked, so a change in the
  // shops' timing may need new numbers here. Three clicks on Next lead from the first weapon of
  // the armory to the Revolver.
  ProcessResult shop = Run(420,
                           "5 click MainMenu/PolicyMenu/Accept\n"
                           "10 click MainMenu/ButtonGroup/CONTINUE\n"
                           // the upgrade shop opens two seconds after the chamber starts to rise
                           "150 click UpgradeShop/MainUpgradeShop/Health/Buy\n"
                           "160 click UpgradeShop/ConfirmationMenu/Yes\n"
                           "170 click UpgradeShop/MainUpgradeShop/Done\n"
                           "180 click WeaponShop/WeaponMenu/Next\n"
                           "181 click WeaponShop/WeaponMenu/Next\n"
                           "182 click WeaponShop/WeaponMenu/Next\n"
                           "190 click WeaponShop/WeaponMenu/Main\n"
                           "200 click WeaponShop/BuyConfirmation/Yes\n"
                           "210 click WeaponShop/EquipMenu/Slot4\n"
                           "270 click WeaponShop/WeaponMenu/Done\n");
  ASSERT_EQ(shop.exitCode, 0) << shop.output;
  // A click that misses its button is reported on the error output, so silence there shows that
  // the whole path through both shops was open.
  EXPECT_EQ(shop.err.find("click"), std::string::npos) << "every click reached its button: " << shop.err;
  EXPECT_EQ(dump["scene"], "SpawnRoom");
  EXPECT_FALSE(Active("WeaponShop"));
  const json* inventory = Component("Player", "Inventory");
  ASSERT_NE(inventory, nullptr);
  std::set<std::string> carried;
  for (const json& item : (*inventory)["items"]) carried.insert(item["itemType"]);
  // Comparing sets ignores the order of the items but still fails on an extra weapon.
  EXPECT_EQ(carried, (std::set<std::string>{"LaserPistol", "Pistol", "Shotgun01", "Revolver"})) << "armed in the hub";
  // The index is one above the number in the settings key: Weapon2 was the last filled slot at
  // index 3, and the Revolver in Weapon3 is at 4.
  EXPECT_EQ((*Component("Player", "WeaponHandler"))["currentWeaponIndex"], 4) << "the Revolver, the last filled slot";

  {
    auto stored = engine::SettingsStore::Open(dir / "data" / "settings.db");
    // The default of -1 tells a key that was never written from one that holds 0.
    EXPECT_EQ(stored->GetInt("Health", -1), 1);
    EXPECT_EQ(stored->GetInt("Revolver", -1), 1);
    // The two purchases cost 15 and 150, which leaves 335, the sum the next launch must still
    // find.
    EXPECT_EQ(stored->GetInt("TotalOrbsGathered", -1), 500 - 15 - 150);
    // Slot4 in the menu is Weapon3 in the store, since the keys count from 0.
    EXPECT_EQ(stored->GetInt("Weapon3", -1), 3);
  }

  // Built by hand because Run has no way to name a scene. Starting on the floor skips the hub, so
  // the weapons and health seen there can come only from what was stored.
  std::vector<std::string> args = {"--headless", "--seed", "5", "--frames", "60", "--scene", "Floor",
                                   "--data-dir", (dir / "data").string(), "--dump-state", (dir / "floor.json").string()};
  ProcessResult floor = RunProcess(kGame, args, {"DISPLAY=", "WAYLAND_DISPLAY="});
  ASSERT_EQ(floor.exitCode, 0) << floor.output;
  std::ifstream in(dir / "floor.json");
  // From here on the lookups read the floor run's dump, and the pointers into the shop's dump are
  // no longer valid.
  dump = json::parse(in, nullptr, false);
  EXPECT_EQ(dump["scene"], "Floor");
  EXPECT_EQ((*Component("Player", "WeaponHandler"))["currentWeaponIndex"], 4) << "the next run holds the Revolver";
  EXPECT_FLOAT_EQ((*Component("Player", "MyPlayerDamageHandler"))["maxHealth"].get<float>(), 105) << "and has its Health level";
  // Opened again after the second launch, to show that starting on the floor neither spent nor
  // reset anything.
  auto stored = engine::SettingsStore::Open(dir / "data" / "settings.db");
  EXPECT_EQ(stored->GetInt("TotalOrbsGathered", -1), 335) << "the purse holds after the restart";
  EXPECT_EQ(stored->GetInt("Weapon3", -1), 3);
  EXPECT_EQ(stored->GetInt("Revolver", -1), 1);
}

// A player without orbs tries each shop: each says so, and its OK leads back to that shop's own
// menu (a click on a hidden button would be reported), with nothing bought.
TEST_F(HubAndFloorRunTest, WithoutOrbsEachShopSaysSoAndItsOkLeadsBackToThatShop) {
  {
    auto stored = engine::SettingsStore::Open(dir / "data" / "settings.db");
    stored->SetInt("GameLaunchedFirstTime", 1);
    stored->SetInt("TotalOrbsGathered", 0);
    for (int slot = 0; slot < 5; ++slot) stored->SetInt("Weapon" + std::to_string(slot), slot < 3 ? slot : 9);
    ASSERT_TRUE(stored->Commit());
  }
  // Each shop is taken through buy, confirm, refusal and OK. The upgrade shop's Done then works
  // only if its own menu has come back, and the run ends nine frames after the last OK to let the
  // armory's list return.
  ProcessResult run = Run(225,
                          "5 click MainMenu/PolicyMenu/Accept\n"
                          "10 click MainMenu/ButtonGroup/CONTINUE\n"
                          "150 click UpgradeShop/MainUpgradeShop/Health/Buy\n"
                          "156 click UpgradeShop/ConfirmationMenu/Yes\n"
                          "162 click UpgradeShop/InsuficientOrbsMenu/Ok\n"
                          "168 click UpgradeShop/MainUpgradeShop/Done\n"
                          "178 click WeaponShop/WeaponMenu/Next\n"
                          "179 click WeaponShop/WeaponMenu/Next\n"
                          "180 click WeaponShop/WeaponMenu/Next\n"
                          "200 click WeaponShop/WeaponMenu/Main\n"
                          "208 click WeaponShop/BuyConfirmation/Yes\n"
                          "216 click WeaponShop/NotEnoughOrbs/Ok\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.err.find("click"), std::string::npos) << "every click reached its button: " << run.err;
  // A missing object would also give false here, but the clicks on the OK buttons of both menus
  // have already shown that they exist.
  EXPECT_FALSE(ActiveAt("UpgradeShop/InsuficientOrbsMenu"));
  EXPECT_FALSE(ActiveAt("WeaponShop/NotEnoughOrbs"));
  EXPECT_TRUE(ActiveAt("WeaponShop/WeaponMenu")) << "the armory's list is back";
  auto stored = engine::SettingsStore::Open(dir / "data" / "settings.db");
  EXPECT_EQ(stored->GetInt("TotalOrbsGathered", -1), 0);
  // With 0 as the default, a level that was never written and a stored level of 0 both pass:
  // either way nothing was bought.
  EXPECT_EQ(stored->GetInt("Health", 0), 0);
  // Stricter than the level check: a refused purchase must not write the weapon's key at all.
  EXPECT_FALSE(stored->HasKey("Revolver"));
}

}  // namespace
