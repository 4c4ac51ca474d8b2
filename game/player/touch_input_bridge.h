#pragma once

// The player's input: it answers the framework's input queries from the touch-control rig's named
// axes and buttons, and adds the game's own rules on top of the plain mapping: auto-fire at an
// enemy under the crosshair (one frame behind the aim ray), the crosshair's colour, the fire
// button shown only when it is needed, the on-screen controls shown only when they can act, and
// the automatic change away from an empty weapon.

#include <string_view>

#include "engine/reflect/type_desc.h"
#include "framework/input/player_input.h"

namespace rig {
class Controls;
}

namespace game {

class TouchInputBridge : public fw::PlayerInput {
  UC_COMPONENT(TouchInputBridge, fw::PlayerInput)

public:
  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  bool GetButton(std::string_view name) const override;
  bool GetButtonDown(std::string_view name) const override;
  bool GetButtonUp(std::string_view name) const override;
  float GetAxisRaw(std::string_view name) const override;

  // Shows or hides the on-screen controls by what the player can do now.
  void SyncControlVisibility(bool skipAnimation);

protected:
  // The input base maps every other control as the rig names it; these two carry the game's rules.
  void UpdateCursorLock() override;
  void InputAttack() override;
  // Besides the previous and next weapon: a loadout slot's button puts that slot's weapon in
  // hand, when the player carries it.
  void InputSetWeapon() override;

private:
  rig::Controls* rig() const;
  bool HoldsGrenadeWeapon() const;
  void ShowFireButtonWhenNeeded(bool grenadeWeapon);
  void CastAimRay(bool grenadeWeapon);

  bool shouldFire_ = false;
  engine::LayerMask thingsToFire_;
};

}  // namespace game
