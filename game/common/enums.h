#pragma once

// The game's enumerations. Their numbers are stored in the settings (skills, loadout, difficulty,
// tutorial phase) and written in content by name or number, so a value never changes its number.

#include "engine/reflect/enum_desc.h"

namespace game {

UC_ENUM(Skills, Health, Damage, Speed, Defense, Armor)
UC_ENUM(WeaponTypes, LaserPistol, Pistol, Shotgun01, Revolver, Machinegun, PlasmaRifle, GrenadeThrower,
        GrenadeLauncher, SuperShotgun, None)
UC_ENUM(PickupType, SmallAmmoBox, BigAmmoBox, SmallHealth, BigHealth, Weapons, Orb, Armor, Powerup, Rune)
UC_ENUM(EnemyType, Ground, Stationary, Aerial)
UC_ENUM(Difficulty, VeryEasy, Easy, Normal, Hard, Nightmare)
UC_ENUM(Offerings, Health, Armor, Bullets, Runes, Weapon, Orbs)
UC_ENUM(PowerUpTypes, None, Speed, Damage, Invulnerability)
UC_ENUM(RuneType, PlusDamage, PlusSpeed, InfiniteAmmoOnFloor, PlusAmmoRoom, FastFingers, OneUp, DoubleOrbs,
        HeavyArmor, BetterHealthkit, MoreAmmo)
UC_ENUM(DoorStates, Closed, Opening, Open, Closing, PrepareToClose)
UC_ENUM(DoorPosition, Front, Back, Left, Right)
UC_ENUM(GamePlayTutorialPhases, Spawned, EnteredFight, AfterFightExplanation, Finished)

inline constexpr int kSkillCount = 5;
inline constexpr int kWeaponTypeCount = 10;  // None included
inline constexpr int kLoadoutSlots = 5;

// A stored or content-given int is a weapon type only when it names one; the loadout keeps such an
// int uncorrected, so every reader asks before it indexes by it.
inline bool IsWeaponType(int value) { return value >= 0 && value < kWeaponTypeCount; }

}  // namespace game
