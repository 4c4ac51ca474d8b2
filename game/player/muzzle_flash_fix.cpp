#include "game/player/muzzle_flash_fix.h"

#include "engine/core/world.h"
#include "game/common/find_including_hidden.h"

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
  // A flash is hidden between shots, so hidden objects are looked through too.
  engine::GameObject* flash = FindIncludingHidden(*world(), gameObject().name() + "MuzzleFlash");
  if (flash && flash->transform().parent() != &transform()) flash->transform().SetParent(&transform());
}

}  // namespace game
