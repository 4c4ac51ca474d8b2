#pragma once

// The on-screen picture of the weapon in hand: a panel of the touch rig whose children are one
// icon each, named after the weapon it shows. When a weapon change ends the icon of the new weapon
// is shown and the last one hidden; a weapon without an icon of its name shows none. It listens to
// the player's announcements, so it is a behaviour beside the panel's widgets rather than a control
// that takes fingers.

#include <map>
#include <string>

#include "engine/core/behaviour.h"

namespace game {

class MyWeaponSwitcher : public engine::Behaviour {
  UC_COMPONENT(MyWeaponSwitcher, engine::Behaviour)

public:
  std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> weaponIcons;  // by child name

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;

  // The end of a weapon change, announced by the player.
  void OnStop_SetWeapon();

private:
  void ListenToThePlayer();

  engine::Ref<engine::GameObject> currentEnabledWeapon_;
};

}  // namespace game
