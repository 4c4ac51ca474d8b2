// Runes and the power-up: the ten rune flags, the list of rune templates still obtainable on this
// floor, and the timed power-up whose screen counts it down.

#include "game/flow/game_manager.h"

namespace game {

namespace {

// Where each rune's template stands in allArtifacts: not the order of RuneType.
constexpr int kFlagCount = 10;

}  // namespace

std::array<bool*, 10> GameManager::RuneFlagsInArtifactOrder() {
  return {&has1upRune,       &hasBetterHealthkitRune, &hasDoubleOrbsRune,      &hasFastFingersRune,
          &hasHeavyArmorRune, &hasMoreAmmoRune,       &hasPlusAmmoRoom,        &hasInfiniteAmmoOnFloor,
          &hasPlusDamageRune, &hasPlusSpeedRune};
}

void GameManager::ReffilArtifacts() {
  availableArtifacts.clear();
  const std::array<bool*, kFlagCount> flags = RuneFlagsInArtifactOrder();
  for (int index = 0; index < kFlagCount && index < static_cast<int>(allArtifacts.size()); ++index) {
    if (!*flags[index]) availableArtifacts.push_back(allArtifacts[index]);
  }
}

bool GameManager::HasRune(RuneType rune) const {
  switch (rune) {
    case RuneType::PlusDamage: return hasPlusDamageRune;
    case RuneType::PlusSpeed: return hasPlusSpeedRune;
    case RuneType::InfiniteAmmoOnFloor: return hasInfiniteAmmoOnFloor;
    case RuneType::PlusAmmoRoom: return hasPlusAmmoRoom;
    case RuneType::FastFingers: return hasFastFingersRune;
    case RuneType::OneUp: return has1upRune;
    case RuneType::DoubleOrbs: return hasDoubleOrbsRune;
    case RuneType::HeavyArmor: return hasHeavyArmorRune;
    case RuneType::BetterHealthkit: return hasBetterHealthkitRune;
    case RuneType::MoreAmmo: return hasMoreAmmoRune;
  }
  return false;
}

void GameManager::DeactivateFloorRunes() { hasInfiniteAmmoOnFloor = false; }

void GameManager::DeactivateAllRunes() {
  for (bool* flag : RuneFlagsInArtifactOrder()) *flag = false;
}

void GameManager::SetCurrentPowerup(PowerUpTypes kind) {
  if (currentPowerup_ == PowerUpTypes::Invulnerability) SetPainFlash(true);
  currentPowerup_ = kind;
  if (kind == PowerUpTypes::Invulnerability) SetPainFlash(false);
  if (kind != PowerUpTypes::None && powerupScreen) powerupScreen->SetActive(true);
}

}  // namespace game
