#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace game {

// Before a change away from a weapon, its muzzle flash ("<weapon>MuzzleFlash") and its
// "<weapon>Transform" object are hidden; either may be missing, which never stops a change.
void HideFlashAndTransform(engine::World& world, std::string_view weaponName);

}  // namespace game
