// Loading, resetting and writing the stored progress, as a game manager does on creation, on New
// Game and on a save.

#include <cmath>
#include <limits>

#include "game/flow/saved_progress.h"
#include "game/flow/settings_x.h"
#include "game_fixture.h"

namespace {

using namespace gametest;
using game::GameManager;
using game::Skills;
using game::WeaponTypes;

// A world whose first scene holds a game manager and the menu's Continue button.
class SavedProgressTest : public ::testing::Test {
protected:
  // Hands the store to a new world and loads a scene built in code. Values meant to be found at
  // loading must be stored before this call, and a test that boots again first puts a fresh store
  // in stored_.
  GameWorld& Boot() {
    game_.reset();  // one game manager at a time
    game_ = std::make_unique<GameWorld>(std::move(stored_));
    game_->scenes().code["Boot"] = [](World& w) {
      w.CreateObject("GameManager")->AddComponent<GameManager>();
      w.CreateObject("CONTINUE");
    };
    game_->Load("Boot");
    return *game_;
  }
  // The store wherever it now lives: in the fixture until Boot moves it, in the world afterwards.
  // The tests can thus use one call on both sides of a boot.
  SettingsStore& Stored() { return stored_ ? *stored_ : game_->world.settings(); }
  bool ContinueShown() { return game_->world.Find("CONTINUE") != nullptr; }

  std::unique_ptr<SettingsStore> stored_ = SettingsStore::OpenInMemory();
  std::unique_ptr<GameWorld> game_;
};

TEST_F(SavedProgressTest, AFirstLaunchPlaysWithTheDefaultsAndHidesContinue) {
  Boot();
  GameManager& m = GameWorld::Manager();
  EXPECT_EQ(m.gamePlayTutorialPhase, game::GamePlayTutorialPhases::Finished);
  EXPECT_EQ(m.selectedDifficulty, game::Difficulty::Easy);
  EXPECT_FALSE(m.autoFireEnabled);
  EXPECT_EQ(m.totalOrbsGathered, 0);
  // Without this count the loop below would pass on an empty map.
  EXPECT_EQ(m.skills.size(), 5u);
  for (auto [skill, level] : m.skills) EXPECT_EQ(level, 0) << engine::EnumName(skill);
  for (WeaponTypes slot : m.currentSelectedWeapons) EXPECT_EQ(slot, WeaponTypes::LaserPistol);
  EXPECT_FALSE(ContinueShown());
}

// Boots twice, first without and then with the "GameLaunchedFirstTime" key, to show which values
// wait for it.
TEST_F(SavedProgressTest, OrbsAndLoadoutLoadOnlyOnceAGameWasLaunched) {
  Stored().SetInt("TotalOrbsGathered", 300);
  Stored().SetInt("Weapon0", 4);
  Stored().SetInt("Damage", 3);
  Boot();
  EXPECT_EQ(GameWorld::Manager().totalOrbsGathered, 0) << "no game was launched: stored orbs wait";
  EXPECT_EQ(GameWorld::Manager().currentSelectedWeapons[0], WeaponTypes::LaserPistol);
  EXPECT_EQ(GameWorld::Manager().SkillLevel(Skills::Damage), 3) << "skill levels load regardless";
  EXPECT_FALSE(ContinueShown());

  // The first store went into the first world, so this one starts empty and the skill level set
  // above is not in it.
  stored_ = SettingsStore::OpenInMemory();
  Stored().SetInt("GameLaunchedFirstTime", 0);  // presence is what counts, not the value
  Stored().SetInt("TotalOrbsGathered", 300);
  Stored().SetInt("Weapon0", 4);
  Boot();
  EXPECT_EQ(GameWorld::Manager().totalOrbsGathered, 300);
  EXPECT_EQ(GameWorld::Manager().currentSelectedWeapons[0], WeaponTypes::Machinegun);
  EXPECT_EQ(GameWorld::Manager().currentSelectedWeapons[1], WeaponTypes::LaserPistol) << "absent slots read 0";
  EXPECT_TRUE(ContinueShown());
}

// Bad values are treated in different ways: an option falls back to its default, a skill level or
// orb count is held to its nearest limit, and a weapon slot is left as it is.
TEST_F(SavedProgressTest, StoredValuesOutsideTheirRangeReadAsValuesTheGameCanPlayWith) {
  Stored().SetInt("GameLaunchedFirstTime", 1);
  Stored().SetInt("Difficulty", 99);
  Stored().SetInt("Speed", std::numeric_limits<int>::max());
  Stored().SetInt("Health", -40);
  Stored().SetInt("TotalOrbsGathered", -5);
  Stored().SetString("Weapon1", "pistol");
  Stored().SetInt("Weapon2", 77);
  Stored().SetFloat("Volume", 9);
  Stored().SetFloat("Sensitivity", 1e30f);
  Boot();
  GameManager& m = GameWorld::Manager();
  EXPECT_EQ(m.selectedDifficulty, game::Difficulty::Easy) << "an option out of range goes back to its default";
  EXPECT_EQ(m.SkillLevel(Skills::Speed), game::kMaxStoredSkillLevel);
  EXPECT_EQ(m.SkillLevel(Skills::Health), 0);
  EXPECT_EQ(m.totalOrbsGathered, 0);
  EXPECT_EQ(m.currentSelectedWeapons[1], WeaponTypes::LaserPistol) << "a text where an int belongs reads as absent";
  EXPECT_EQ(static_cast<int>(m.currentSelectedWeapons[2]), 77) << "a slot outside the weapons is kept, uncorrected";
  EXPECT_FLOAT_EQ(game::StoredVolume(Stored()), 0.5f) << "options out of range go back to their defaults";
  EXPECT_FLOAT_EQ(game::StoredSensitivity(Stored()), 2);
  // Booting replaced the bad options with defaults, so they are written again to reach the getters
  // raw. This time they are held to the nearest limit: 9 reads as 1, and 1e30 as 100.
  Stored().SetFloat("Volume", 9);
  Stored().SetFloat("Sensitivity", 1e30f);
  EXPECT_FLOAT_EQ(game::StoredVolume(Stored()), 1) << "read later, they are still held to their ranges";
  EXPECT_FLOAT_EQ(game::StoredSensitivity(Stored()), 100);
  // NaN compares false with both limits, so a plain clamp would let it through. Only a finite
  // result is asked for, not a particular value.
  Stored().SetFloat("Sensitivity", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isfinite(game::StoredSensitivity(Stored())));
}

// Fills the store with bought weapons, a beaten boss, options and progress, then checks after the
// reset which of them survive, both in the store and in the manager.
TEST_F(SavedProgressTest, NewGameResetsTheProgressButKeepsFreeWeaponsAndOptions) {
  for (const char* weapon : {"SuperShotgun", "LaserPistol", "Pistol", "Shotgun01", "Revolver", "PlasmaRifle"}) {
    game::SettingsX::SetBool(Stored(), weapon, true);
  }
  game::SettingsX::SetBool(Stored(), "FirstBossBeaten", true);
  Stored().SetInt("Difficulty", 3);
  Stored().SetFloat("Sensitivity", 4);
  Stored().SetInt("GameLaunchedFirstTime", 1);
  Stored().SetInt("TotalOrbsGathered", 900);
  Stored().SetInt("Armor", 6);
  Boot();
  GameManager& m = GameWorld::Manager();
  // Set before the reset so that the last check can show it was not touched.
  m.hasPlusDamageRune = true;
  m.ResetData();

  SettingsStore& s = Stored();
  for (const char* kept : {"SuperShotgun", "LaserPistol", "Pistol", "Shotgun01"}) {
    EXPECT_TRUE(game::SettingsX::GetBool(s, kept)) << kept << " keeps its bought state";
  }
  for (const char* lost : {"Revolver", "PlasmaRifle", "FirstBossBeaten"}) {
    EXPECT_FALSE(game::SettingsX::GetBool(s, lost)) << lost;
    // A missing key might read as false too, so its presence is checked separately.
    EXPECT_TRUE(s.HasKey(lost)) << lost << " is written as false";
  }
  // A new game's loadout differs from a first launch, where all five slots hold 0.
  const int slots[] = {0, 1, 2, 9, 9};
  for (int slot = 0; slot < 5; ++slot) {
    // The fallback of -1 tells a missing key from a stored 0, here and in the checks below.
    EXPECT_EQ(s.GetInt("Weapon" + std::to_string(slot), -1), slots[slot]);
    EXPECT_EQ(static_cast<int>(m.currentSelectedWeapons[slot]), slots[slot]);
  }
  EXPECT_EQ(s.GetInt("Armor", -1), 0);
  EXPECT_EQ(s.GetInt("TotalOrbsGathered", -1), 0);
  EXPECT_EQ(s.GetInt("GamePlayTutorialPhase", -1), 0);
  // Stored as 0, this phase differs from a first launch with nothing stored, which counts as
  // Finished.
  EXPECT_EQ(m.gamePlayTutorialPhase, game::GamePlayTutorialPhases::Spawned);
  EXPECT_EQ(m.skills.size(), 5u);
  EXPECT_EQ(s.GetInt("Difficulty", -1), 3) << "options are left alone";
  EXPECT_FLOAT_EQ(s.GetFloat("Sensitivity", -1), 4);
  EXPECT_TRUE(s.HasKey("GameLaunchedFirstTime"));
  EXPECT_TRUE(m.hasPlusDamageRune) << "the run's runes are not progress";
}

// Nothing was stored before the boot, so each 0 read back, with -1 as the fallback, must have been
// written by the save.
TEST_F(SavedProgressTest, SavingRightAfterAFirstLaunchWritesTheStartingProgress) {
  Boot();
  GameWorld::Manager().SaveData();
  SettingsStore& s = Stored();
  for (const char* skill : {"Health", "Damage", "Speed", "Defense", "Armor"}) EXPECT_EQ(s.GetInt(skill, -1), 0) << skill;
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(s.GetInt("Weapon" + std::to_string(slot), -1), 0);
  EXPECT_EQ(s.GetInt("TotalOrbsGathered", -1), 0);
}

}  // namespace
