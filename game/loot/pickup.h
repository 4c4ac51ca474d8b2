#pragma once

// A pickup lying in a room: a trigger volume and this behaviour. When the player walks into it,
// it gives its kind's effect (ammunition, health, a weapon, orbs, armour, a power-up or a rune),
// posts a line on the HUD, plays its sound where it lies and removes its whole hierarchy. When the
// player has no use for it (health, armour or that weapon's rounds already full) it only posts
// the "full" line and stays, silent, for the player to come back to.
//
// Only the local player's own colliders use a pickup: enemies, projectiles and gore that pass
// through the volume leave it lying. While the player is dead nothing reacts, and a pickup is
// used up at most once, even when two of the player's colliders enter it in one step.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/render_data/texture.h"
#include "framework/inventory/item_type.h"
#include "game/common/enums.h"

namespace fw {
class LocalPlayer;
}

namespace game {

class AmmoToGive;
class GameManager;

class Pickup : public engine::Behaviour {
  UC_COMPONENT(Pickup, engine::Behaviour)

public:
  engine::AssetRef<AmmoToGive> smallAmmo;  // the small box's rounds, and the small pack's health
  engine::AssetRef<AmmoToGive> bigAmmo;    // the same for the big box and the big pack
  PickupType pickupType = PickupType::SmallAmmoBox;
  engine::AssetRef<fw::ItemType> weaponToGive;  // a weapon's unit bank type
  int ammoToGiveIfWeapon = 0;
  int orbsToGiveIfOrb = 0;
  int armorToGiveIfArmor = 0;
  PowerUpTypes powerUpToGiveIf = PowerUpTypes::None;
  RuneType runeToGiveIf = RuneType::PlusDamage;
  engine::AssetRef<engine::AudioClip> pickupSoundEffect;
  std::string runeName;
  std::string runeDescription;
  engine::AssetRef<engine::Texture> runeSprite;

  void Fields(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

  bool usedUp() const { return usedUp_; }

private:
  // Gives the effect; false when the player had no use for it and the pickup stays.
  bool Give(GameManager& manager, fw::LocalPlayer& player);
  void GiveAmmo(GameManager& manager, fw::LocalPlayer& player, const AmmoToGive* table);
  bool GiveHealth(GameManager& manager, fw::LocalPlayer& player, const AmmoToGive* table);
  bool GiveWeapon(GameManager& manager, fw::LocalPlayer& player);
  bool GiveArmor(GameManager& manager, fw::LocalPlayer& player);
  void GivePowerup(GameManager& manager);
  void GiveRune(GameManager& manager);
  void UseUp();

  bool usedUp_ = false;
};

// The HUD line of a power-up pickup: "ULTRASPEED!", "INSTAKILL!", "INVULNERABILITY!", or empty.
const char* PowerupMessage(PowerUpTypes kind);
// The game manager's flag of a rune kind; none for a value outside the enumeration.
bool* RuneFlag(GameManager& manager, RuneType rune);

}  // namespace game
