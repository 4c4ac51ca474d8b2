#pragma once

// The stored keys the game reads in more than one place, and safe readers for them. The stored
// settings are outside input: a hand-edited or damaged file may hold any number, so every reader
// here returns a value the game can play with.

#include <string>

#include "engine/settings/settings_store.h"
#include "game/common/enums.h"

namespace game {

// Skill levels above this are taken as this many: the shops stop at 30, and a level of a billion
// would overflow prices and fling the player across the map.
inline constexpr int kMaxStoredSkillLevel = 1000;
// Orbs are held between 0 and this, so adding a reward never overflows.
inline constexpr int kMaxOrbs = 1'000'000'000;

// The key of a skill's level: its name, "Health", "Damage", ...
std::string SkillKey(Skills skill);
// The key of loadout slot 0..4: "Weapon0" ...
std::string LoadoutSlotKey(int slot);

// "Sensitivity", default 2; a stored value that is not a number, or outside 0.01..100, reads as
// the nearest sound value (NaN as the default).
float StoredSensitivity(const engine::SettingsStore& settings);
// "Volume", default 0.5, held to 0..1.
float StoredVolume(const engine::SettingsStore& settings);
// A count of orbs held to 0..kMaxOrbs.
int ClampOrbs(long long orbs);

}  // namespace game
