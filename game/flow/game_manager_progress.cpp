// The game manager's saved progress: loading it at start, starting it afresh for a new game and
// writing it back. One set of keys holds progress and options alike; there are no save slots.

#include <algorithm>
#include <iostream>

#include "engine/core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/saved_progress.h"
#include "game/flow/settings_x.h"
#include "game/menus/stored_options.h"

namespace game {

namespace {

// The order in which the skills enter the record and are stored.
constexpr Skills kLoadOrder[] = {Skills::Damage, Skills::Health, Skills::Defense, Skills::Armor, Skills::Speed};
constexpr Skills kSaveOrder[] = {Skills::Damage, Skills::Health, Skills::Defense, Skills::Speed, Skills::Armor};
constexpr const char* kBossKeys[] = {"FirstBossBeaten", "SecondBossBeaten", "ThirdBossBeaten", "FourthBossBeaten"};
// New games take these away again; the free weapons and the super shotgun keep what is stored.
constexpr WeaponTypes kWeaponsLostOnNewGame[] = {WeaponTypes::GrenadeLauncher, WeaponTypes::GrenadeThrower,
                                                 WeaponTypes::Machinegun, WeaponTypes::PlasmaRifle,
                                                 WeaponTypes::Revolver};
constexpr std::array<WeaponTypes, kLoadoutSlots> kNewGameLoadout{WeaponTypes::LaserPistol, WeaponTypes::Pistol,
                                                                 WeaponTypes::Shotgun01, WeaponTypes::None,
                                                                 WeaponTypes::None};

}  // namespace

void GameManager::InitializeData() {
  engine::SettingsStore& stored = settings();
  RepairStoredOptions(stored, std::cerr);  // a damaged option is put back to its default first
  gamePlayTutorialPhase = static_cast<GamePlayTutorialPhases>(stored.GetInt("GamePlayTutorialPhase", 3));
  selectedDifficulty = static_cast<Difficulty>(stored.GetInt("Difficulty", 1));
  for (Skills skill : kLoadOrder) {
    skills.emplace(skill, std::clamp(stored.GetInt(SkillKey(skill), 0), 0, kMaxStoredSkillLevel));
  }
  autoFireEnabled = SettingsX::GetBool(stored, "ControlScheme");
  if (stored.HasKey("GameLaunchedFirstTime")) {
    totalOrbsGathered = ClampOrbs(stored.GetInt("TotalOrbsGathered", 0));
    for (int slot = 0; slot < kLoadoutSlots; ++slot) {
      // Kept as stored, even when it names no weapon: every reader of a slot checks it.
      currentSelectedWeapons[slot] = static_cast<WeaponTypes>(stored.GetInt(LoadoutSlotKey(slot), 0));
    }
  } else if (engine::GameObject* continueButton = world()->Find("CONTINUE")) {
    continueButton->SetActive(false);
  }
}

void GameManager::ResetData() {
  engine::SettingsStore& stored = settings();
  gamePlayTutorialPhase = GamePlayTutorialPhases::Spawned;
  stored.SetInt("GamePlayTutorialPhase", 0);
  totalOrbsGathered = 0;
  for (Skills skill : kSaveOrder) stored.SetInt(SkillKey(skill), 0);
  for (WeaponTypes weapon : kWeaponsLostOnNewGame) SettingsX::SetBool(stored, engine::EnumName(weapon), false);
  for (const char* key : kBossKeys) SettingsX::SetBool(stored, key, false);
  for (int slot = 0; slot < kLoadoutSlots; ++slot) {
    stored.SetInt(LoadoutSlotKey(slot), static_cast<int>(kNewGameLoadout[slot]));
  }
  skills.clear();
  currentSelectedWeapons = kNewGameLoadout;
  for (Skills skill : kLoadOrder) skills.emplace(skill, 0);
  stored.SetInt("TotalOrbsGathered", 0);
}

void GameManager::SaveData() {
  engine::SettingsStore& stored = settings();
  for (Skills skill : kSaveOrder) stored.SetInt(SkillKey(skill), SkillLevel(skill));
  for (int slot = 0; slot < kLoadoutSlots; ++slot) {
    stored.SetInt(LoadoutSlotKey(slot), static_cast<int>(currentSelectedWeapons[slot]));
  }
  stored.SetInt("TotalOrbsGathered", totalOrbsGathered);
}

int GameManager::SkillLevel(Skills skill) const {
  auto it = skills.find(skill);
  return it == skills.end() ? 0 : it->second;
}

}  // namespace game
