#include "game/player/muzzle_flash_fix.h"

#include "engine/core/world.h"

namespace game {

void MuzzleFlashFix::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("initialized", initialized_);
}

void MuzzleFlashFix::OnEnable() {
  if (!initialized_) {
    initialized_ = true;
    return;
  }
  const std::string wanted = gameObject().name() + "MuzzleFlash";
  engine::GameObject* flash = nullptr;
  // A flash is hidden between shots, so hidden objects are looked through too.
  world()->VisitObjects([&](engine::GameObject& o) {
    if (o.name() != wanted || o.isMarkedForDestroy()) return true;
    flash = &o;
    return false;
  });
  if (flash && flash->transform().parent() != &transform()) flash->transform().SetParent(&transform(), false);
}

}  // namespace game
