#pragma once

// The game's rules inside the framework's player body, installed into the framework's rules of a
// world by the game manager on creation: how much of a hit a damage handler takes (difficulty,
// Defense, heavy armour, invulnerability, armour) and the Damage skill's bonus on every effect
// bullet. The movement rules live in MyFpControler, the preparation of health and armour in
// MyPlayerDamageHandler.

#include "engine/core/world.h"
#include "game/common/enums.h"

namespace fw {
class DamageHandler;
}

namespace game {

// The factor a hit is multiplied by on each difficulty; 1 for a value outside the enumeration.
float DifficultyDamageFactor(Difficulty difficulty);

// The amount a handler loses from its health for a hit of `damage`; the player's armour (on a
// player damage handler) absorbs its share and is changed here.
float PlayerBodyDamageIntake(fw::DamageHandler& handler, float damage);

void InstallPlayerBodyRules(engine::World& world);

}  // namespace game
