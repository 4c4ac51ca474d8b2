#pragma once

#include "engine/core/behaviour.h"

namespace game {

// Keeps a weapon's muzzle flash ("<weapon>MuzzleFlash") attached to the weapon: every time the
// weapon is drawn again after its first time, the flash is made its child once more (where it
// stands), so a flash something took away moves with the weapon again.
class MuzzleFlashFix : public engine::Behaviour {
  UC_COMPONENT(MuzzleFlashFix, engine::Behaviour)

public:
  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;

private:
  bool initialized_ = false;
};

}  // namespace game
