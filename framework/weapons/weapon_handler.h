#pragma once

// Which weapon the player holds. The player's weapons are the Weapons below its root, in
// hierarchy order (index 1 is the first; 0 means none); the player carries a weapon while its
// inventory holds an item type of the weapon's name (every weapon, when it has no inventory).
//
// A weapon change is the player's setWeapon activity, its argument the new index: the old weapon
// object is hidden and the new one shown at once, the activity lasts changeDuration seconds (no
// attacking or reloading meanwhile) and then stops, which marks the end of the change. A weapon
// the inventory no longer holds is put away.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "framework/timer.h"

namespace fw {

class LocalPlayer;
class Weapon;

class WeaponHandler : public engine::Behaviour {
  UC_COMPONENT(WeaponHandler, engine::Behaviour)

public:
  float changeDuration = 0.3f;  // seconds
  int startWeapon = 0;          // the index put in hand on the first frame, when carried

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  const std::vector<engine::Ref<Weapon>>& weapons() const { return weapons_; }
  Weapon* currentWeapon() const;
  int currentWeaponIndex() const { return currentIndex_; }
  std::string currentWeaponName() const;
  // 0 when the player has no weapon of that name.
  int WeaponIndex(std::string_view name) const;
  bool Carries(int index) const;

  // Puts the weapon in hand now (a weapon change that asks nothing); false when not carried.
  bool SetWeapon(int index);
  bool TrySetNextWeapon(bool fromPlayerInput);
  bool TrySetPrevWeapon(bool fromPlayerInput);

private:
  void OnChangeStarted(int index);
  // The carried weapon indices in inventory order.
  std::vector<int> CarriedInOrder() const;
  bool TryCycle(int step, bool fromPlayerInput);

  engine::Ref<LocalPlayer> player_;
  std::vector<engine::Ref<Weapon>> weapons_;
  int currentIndex_ = 0;
  TimerHandle changeTimer_;
};

}  // namespace fw
