/*
 * Applies a pickup to the local player when one of the player's colliders enters its trigger
 * volume. OnTriggerEnter screens the contact, Give picks a branch by pickupType, and the bool that
 * comes back decides whether UseUp runs. Effects land on the GameManager (orbs, rune flags, the
 * power-up) or on the player (ammunition, weapons, health, armour). Rune flags set by one pickup
 * change what later ones give, which is why the ammunition and health handlers read the manager
 * too.
 */
#include "game/loot/pickup.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "game/flow/game_manager.h"
#include "game/flow/rune_description.h"
#include "game/loot/ammo_to_give.h"

namespace game {

namespace {

// Whether the collider is one of the player's own: on the player's object or below it.
bool IsPlayers(const engine::Collider& other, const fw::LocalPlayer& player) {
  // The walk starts at the collider's own transform and climbs parent by parent, so a collider
  // several levels below the player's object still matches. Objects are compared by address, not
  // by name.
  for (const engine::Transform* t = &other.transform(); t; t = t->parent()) {
    if (&t->gameObject() == &player.gameObject()) return true;
  }
  return false;
}

}  // namespace

const char* PowerupMessage(PowerUpTypes kind) {
  // None and values outside the enumeration give an empty string, not null, so the result can be
  // posted unchecked.
  switch (kind) {
    case PowerUpTypes::Speed: return "ULTRASPEED!";
    case PowerUpTypes::Damage: return "INSTAKILL!";
    case PowerUpTypes::Invulnerability: return "INVULNERABILITY!";
    default: return "";
  }
}

bool* RuneFlag(GameManager& manager, RuneType rune) {
  // The pointer leads into the manager itself: writing through it changes the live flag, and it
  // must not outlive the manager. With no default label, a compiler can warn when a new rune kind
  // has no case here.
  switch (rune) {
    case RuneType::PlusDamage: return &manager.hasPlusDamageRune;
    case RuneType::PlusSpeed: return &manager.hasPlusSpeedRune;
    case RuneType::InfiniteAmmoOnFloor: return &manager.hasInfiniteAmmoOnFloor;
    case RuneType::PlusAmmoRoom: return &manager.hasPlusAmmoRoom;
    case RuneType::FastFingers: return &manager.hasFastFingersRune;
    case RuneType::OneUp: return &manager.has1upRune;
    case RuneType::DoubleOrbs: return &manager.hasDoubleOrbsRune;
    case RuneType::HeavyArmor: return &manager.hasHeavyArmorRune;
    case RuneType::BetterHealthkit: return &manager.hasBetterHealthkitRune;
    case RuneType::MoreAmmo: return &manager.hasMoreAmmoRune;
  }
  return nullptr;
}

void Pickup::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("smallAmmo", smallAmmo);
  v("bigAmmo", bigAmmo);
  v("pickupType", pickupType);
  v("weaponToGive", weaponToGive);
  v("ammoToGiveIfWeapon", ammoToGiveIfWeapon, engine::Range(0, 100000));
  // Within this range the doubling for the orb rune reaches at most 200000 per pickup.
  v("orbsToGiveIfOrb", orbsToGiveIfOrb, engine::Range(0, 100000));
  v("armorToGiveIfArmor", armorToGiveIfArmor, engine::Range(0, 100000));
  v("powerUpToGiveIf", powerUpToGiveIf);
  v("runeToGiveIf", runeToGiveIf);
  v("pickupSoundEffect", pickupSoundEffect);
  v("runeName", runeName);
  v("runeDescription", runeDescription);
  v("runeSprite", runeSprite);
  v.State("usedUp", usedUp_);
}

void Pickup::OnTriggerEnter(engine::Collider& other) {
  if (usedUp_) return;
  GameManager* manager = GameManager::instance();
  fw::LocalPlayer* player = fw::LocalPlayer::Of(*world());
  if (!manager || !player || player->isDead() || !IsPlayers(other, *player)) return;
  if (!Give(*manager, *player)) return;  // full: it stays where it lies, silent
  UseUp();
}

bool Pickup::Give(GameManager& manager, fw::LocalPlayer& player) {
  switch (pickupType) {
    // Ammunition boxes return true whatever the banks hold, so a box is used up even when nothing
    // fits. Health, armour and weapons can refuse.
    case PickupType::SmallAmmoBox: GiveAmmo(manager, player, smallAmmo.get()); return true;
    case PickupType::BigAmmoBox: GiveAmmo(manager, player, bigAmmo.get()); return true;
    case PickupType::SmallHealth: return GiveHealth(manager, player, smallAmmo.get());
    case PickupType::BigHealth: return GiveHealth(manager, player, bigAmmo.get());
    case PickupType::Weapons: return GiveWeapon(manager, player);
    case PickupType::Orb:
      // An orb pickup worth 5 adds 5, or 10 once the double-orbs rune is held.
      manager.totalOrbsGathered += manager.hasDoubleOrbsRune ? 2 * orbsToGiveIfOrb : orbsToGiveIfOrb;
      manager.PostMessage("PICKED UP ORBS");
      return true;
    case PickupType::Armor: return GiveArmor(manager, player);
    case PickupType::Powerup: GivePowerup(manager); return true;
    case PickupType::Rune: GiveRune(manager); return true;
  }
  return true;  // a kind outside the enumeration only sounds and goes
}

void Pickup::GiveAmmo(GameManager& manager, fw::LocalPlayer& player, const AmmoToGive* table) {
  fw::Inventory* inventory = player.inventory();
  if (table && inventory) {
    // One box serves all the carried banks: each is looked up by its item type, and a bank the
    // table does not list is left alone.
    for (fw::ItemInstance* bank : inventory->UnitBanks()) {
      const int* amount = table->AmmoFor(bank->itemType.get());
      if (!amount) continue;
      const int d = *amount;
      if (manager.hasPlusAmmoRoom) {
        // The rune's larger room: the count may rise past the capacity up to 1.2 times it.
        const int ceiling = static_cast<int>(std::floor(1.2 * bank->capacity()));
        // With capacity 30 the ceiling is 36: a count of 28 and an entry of 5, doubled to 10,
        // would make 38 and is held to 36. A capacity of 7 gives 8.4, floored to 8.
        const int added = manager.hasMoreAmmoRune ? 2 * d : d;
        bank->count = std::clamp(bank->count + added, 0, std::max(ceiling, 0));
      } else {
        // Without the room rune the bank takes the units through its own method, and the result
        // does not affect whether the box is used up.
        bank->TryGiveUnits(manager.hasMoreAmmoRune ? 2 * d : d);
      }
    }
  }
  manager.PostMessage("PICKED UP AMMO");
}

bool Pickup::GiveHealth(GameManager& manager, fw::LocalPlayer& player, const AmmoToGive* table) {
  // At or above the maximum counts as full: healing then could only lower the health.
  if (player.health() >= player.maxHealth()) {
    manager.PostMessage("HEALTH FULL");
    return false;
  }
  const float h = table ? static_cast<float>(table->health) : 0.0f;
  // At health 90 of 100, a pack of 15 doubled by the rune would make 120, and the clamp below
  // stores 100. A missing table heals 0, yet the pickup still counts as taken.
  const float healed = player.health() + (manager.hasBetterHealthkitRune ? 2 * h : h);
  player.SetHealth(std::clamp(healed, 0.0f, player.maxHealth()));
  manager.PostMessage("PICKED UP HEALTH");
  return true;
}

bool Pickup::GiveWeapon(GameManager& manager, fw::LocalPlayer& player) {
  fw::Inventory* inventory = player.inventory();
  if (!inventory || !weaponToGive) return true;
  bool carried = false;
  for (fw::ItemInstance* bank : inventory->UnitBanks()) {
    if (bank->itemType.get() != weaponToGive.get()) continue;
    carried = true;
    // The full check comes before the units are given, so a refused pickup has added nothing to
    // this bank and can be tried again later.
    if (bank->count >= bank->capacity()) {
      manager.PostMessage("WEAPON FULL");
      return false;
    }
    manager.PostMessage("PICKED UP AMMO");
    // Neither the more-ammo nor the plus-room rune applies here: the amount goes in as configured.
    bank->TryGiveUnits(ammoToGiveIfWeapon);
  }
  if (carried) return true;
  if (inventory->TryGiveUnitBank(weaponToGive, ammoToGiveIfWeapon, 0)) {
    manager.PostMessage("PICKED UP WEAPON");
    // Only a newly gained weapon is brought to hand, looked up by its item type's name. Topping up
    // a carried one leaves the player's current weapon selected.
    player.SetWeaponByName(weaponToGive->name());
  }
  return true;  // a refused bank posts nothing, and the pickup is still used up
}

bool Pickup::GiveArmor(GameManager& manager, fw::LocalPlayer& player) {
  fw::PlayerDamageHandler* body = player.damageHandler();
  if (!body) return true;
  // At or above the capacity counts as full: adding then could only lower the armour.
  if (body->armor >= body->maxArmor) {
    manager.PostMessage("ARMOR FULL");
    return false;
  }
  manager.PostMessage("PICKED UP ARMOR");
  // Armour 80 of 100 with a gift of 50 ends at 100, and the surplus is lost.
  body->armor = std::clamp(body->armor + static_cast<float>(armorToGiveIfArmor), 0.0f, body->maxArmor);
  return true;
}

void Pickup::GivePowerup(GameManager& manager) {
  // The power-up is set before the screen is messaged, so the manager already holds the new kind
  // when the screen initializes.
  manager.SetCurrentPowerup(powerUpToGiveIf);
  manager.PostMessage(PowerupMessage(powerUpToGiveIf));
  // By name, so a screen that does not answer it (or none at all) is no error.
  if (manager.powerupScreen) manager.powerupScreen->SendMessage("InitializeScreen");
}

void Pickup::GiveRune(GameManager& manager) {
  // The flag is set before the panel is looked for, so the rune takes effect even when there is no
  // panel to explain it.
  if (bool* flag = RuneFlag(manager, runeToGiveIf)) *flag = true;
  RuneDescription* panel = manager.runeDescription.get();
  // The panel's own control resumes the game; without a panel there is nothing to close, so the
  // game is not paused.
  if (!panel) return;
  // The texts and image are filled in before the panel is activated, so it never appears with the
  // previous rune's content.
  panel->UpdateRuneDescription(runeName, runeDescription, runeSprite);
  manager.PauseGame();
  panel->gameObject().SetActive(true);
}

void Pickup::UseUp() {
  // Marked first, because a second contact may still arrive before the destroyed object is gone.
  usedUp_ = true;
  engine::World& w = *world();
  if (pickupSoundEffect) engine::AudioSystem::Of(w).PlayClipAtPoint(pickupSoundEffect, transform().position());
  // The root is destroyed, not just this object, so a pickup must not be parented under anything
  // that should survive it.
  w.Destroy(transform().root().gameObject());
}

}  // namespace game
