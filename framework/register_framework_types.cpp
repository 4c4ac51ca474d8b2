/*
 * Hands the framework's components and assets to the registry, grouped by the area they serve. A
 * new component or asset that content should be able to name needs its own line here as well as
 * its include. Timer and Rules are included but get no entry, because they are world systems that
 * their own Of functions add to a world on first use.
 */
#include "framework/register_framework_types.h"

#include "engine/core/type_registry.h"
#include "framework/damage/damage_handler.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/input/player_input.h"
#include "framework/inventory/inventory.h"
#include "framework/inventory/item_type.h"
#include "framework/player/climbable.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "framework/player/pain_display.h"
#include "framework/player/player_controller.h"
#include "framework/player/simple_crosshair.h"
#include "framework/rules.h"
#include "framework/timer.h"
#include "framework/weapons/effect_bullet.h"
#include "framework/weapons/explosion.h"
#include "framework/weapons/muzzle_flash.h"
#include "framework/weapons/weapon.h"
#include "framework/weapons/weapon_handler.h"
#include "framework/weapons/weapon_reloader.h"
#include "framework/weapons/weapon_shooter.h"

namespace fw {

void RegisterFrameworkTypes(engine::TypeRegistry& registry) {
  // The player
  registry.AddComponent<LocalPlayer>();
  registry.AddComponent<PlayerController>();
  registry.AddComponent<FirstPersonCamera>();
  registry.AddComponent<PlayerInput>();
  registry.AddComponent<PainDisplay>();
  registry.AddComponent<SimpleCrosshair>();
  registry.AddComponent<Climbable>();
  // Damage
  registry.AddComponent<DamageHandler>();
  registry.AddComponent<PlayerDamageHandler>();
  // Inventory
  registry.AddComponent<Inventory>();
  // The three inventory types go in as assets, not components, so they are registered through the
  // other call. WeaponState has no entry below either: it is a plain struct, visited as part of a
  // weapon's states.
  registry.AddAsset<ItemType>();
  registry.AddAsset<UnitType>();
  registry.AddAsset<UnitBankType>();
  // Weapons
  registry.AddComponent<WeaponHandler>();
  registry.AddComponent<Weapon>();
  registry.AddComponent<WeaponShooter>();
  registry.AddComponent<WeaponReloader>();
  registry.AddComponent<EffectBullet>();
  registry.AddComponent<MuzzleFlash>();
  registry.AddComponent<Explosion>();
}

}  // namespace fw
