#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Keeps a weapon's muzzle flash ("<weapon>MuzzleFlash") attached to the weapon: every time the
// weapon is drawn again after its first time, the flash is made its child once more, at its own
// local place, so a flash something carried off comes back to the muzzle.
class MuzzleFlashFix : public engine::Behaviour {
  UC_COMPONENT(MuzzleFlashFix, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;

private:
  bool initialized_ = false;
};

}  // namespace game
