#pragma once

// The numbers a weapon's own data gives it, for the texts that state them: a shop page writes
// "{pellets} pellets" and "Damage {damage}" and they are filled from the weapon, so the text and
// the weapon can never disagree.
//
//   {damage}   damage of one projectile: its bullet's, else its blast's at the centre
//   {pellets}  projectiles a shot fires
//   {rounds}   rounds a full bank holds ("unlimited" for an endless one)

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
namespace fw {
class UnitBankType;
}

namespace game {

struct WeaponStats {
  float damage = 0;
  int pellets = 1;
  int rounds = 0;
  bool endless = false;
};

// The stats of a weapon object (its shooter, the projectile it fires) and of its bank; none when
// the object has no shooter.
std::optional<WeaponStats> StatsOf(const engine::GameObject& weapon, const fw::UnitBankType* bank);

// `text` with each placeholder above replaced; other braces are left as they are.
std::string FillWeaponStats(std::string_view text, const WeaponStats& stats);

}  // namespace game
