/*
 * Switches off a weapon's two companion objects, found in the world by names built from the
 * weapon's name.
 */
#include "game/player/weapon_parts.h"

#include <string>

#include "engine/core/world.h"

namespace game {

void HideFlashAndTransform(engine::World& world, std::string_view weaponName) {
  // Without a weapon name the search would be for objects called just "MuzzleFlash" and
  // "Transform".
  if (weaponName.empty()) return;
  for (const char* part : {"MuzzleFlash", "Transform"}) {
    if (engine::GameObject* shown = world.Find(std::string(weaponName) + part)) shown->SetActive(false);
  }
}

}  // namespace game
