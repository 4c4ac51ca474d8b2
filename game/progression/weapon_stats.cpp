/*
 * Reads a weapon's numbers from its objects and writes them into a description. StatsOf collects
 * them from the shooter, the projectile it fires and the bank; FillWeaponStats then swaps the
 * placeholders in a text for those values.
 */
#include "game/progression/weapon_stats.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "framework/inventory/item_type.h"
#include "framework/weapons/effect_bullet.h"
#include "framework/weapons/explosion.h"
#include "framework/weapons/weapon_shooter.h"
#include "game/player/grenade.h"
#include "game/player/player_projectile.h"

namespace game {

namespace {

// A bullet's damage, else that of the blast the projectile leaves where it strikes.
float ProjectileDamage(const engine::GameObject& projectile) {
  // A bullet settles the damage at once, even when it is 0; the blast is looked at only when there
  // is no bullet.
  if (const auto* bullet = projectile.GetComponentInChildren<fw::EffectBullet>(true)) return bullet->damage;
  const engine::GameObject* blast = nullptr;
  if (const auto* flying = projectile.GetComponent<PlayerProjectile>()) blast = flying->explosion.get();
  // Tested after PlayerProjectile, so on an object with both components the grenade's template
  // wins.
  if (const auto* grenade = projectile.GetComponent<Grenade>()) blast = grenade->explosionTemplate.get();
  if (!blast) return 0;
  const auto* explosion = blast->GetComponentInChildren<fw::Explosion>(true);
  return explosion ? explosion->damage : 0;
}

std::string Number(float value) {
  char text[32];
  // Whole values lose their decimals: 12.003 is within 0.005 of 12 and prints "12", while 12.5
  // prints "12.5".
  if (std::fabs(value - std::round(value)) < 0.005f) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(std::round(value)));
  } else {
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  }
  return text;
}

}  // namespace

std::optional<WeaponStats> StatsOf(const engine::GameObject& weapon, const fw::UnitBankType* bank) {
  const auto* shooter = weapon.GetComponent<fw::WeaponShooter>();
  if (!shooter) return std::nullopt;
  WeaponStats stats;
  stats.pellets = shooter->projectileCount;
  if (const engine::GameObject* projectile = shooter->projectileTemplate.get()) stats.damage = ProjectileDamage(*projectile);
  // Without a bank, rounds stays 0 and endless false, so {rounds} is written as "0".
  if (bank) {
    stats.rounds = bank->capacity;
    stats.endless = bank->endless;
  }
  return stats;
}

std::string FillWeaponStats(std::string_view text, const WeaponStats& stats) {
  const std::pair<std::string_view, std::string> values[] = {
      {"{damage}", Number(stats.damage)},
      {"{pellets}", std::to_string(stats.pellets)},
      {"{rounds}", stats.endless ? std::string("unlimited") : std::to_string(stats.rounds)},
  };
  std::string filled;
  filled.reserve(text.size());
  size_t at = 0;
  // Copies the text one character at a time, except where a placeholder starts. With 8 pellets,
  // "{pellets} pellets" matches at 0, adds "8", moves on 9 characters and copies the rest, giving
  // "8 pellets". Inserted values are not scanned again.
  while (at < text.size()) {
    bool replaced = false;
    if (text[at] == '{') {
      for (const auto& [name, value] : values) {
        if (text.substr(at, name.size()) != name) continue;
        filled += value;
        at += name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) filled += text[at++];
  }
  return filled;
}

}  // namespace game
