#pragma once

// The local player: the hub on the player's root object through which the game and the
// framework's own pieces reach the player. It holds the activities, the input of the frame and
// the paused flag, and answers for the pieces beside and below it: where the player stands and
// looks (controller, camera), its health (damage handler), its weapon (weapon handler, inventory).
//
// Every start and stop of an activity is also sent as the named message "OnStart_<Name>" or
// "OnStop_<Name>" (for instance "OnStop_SetWeapon" when a weapon change ends) to the objects of
// the behaviours registered with AddListener, so a HUD element can follow the player by name.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "framework/player/activity.h"

namespace fw {

class Climbable;
class FirstPersonCamera;
class Inventory;
class PlayerController;
class PlayerDamageHandler;
class PlayerInput;
class Weapon;
class WeaponHandler;

class LocalPlayer : public engine::Behaviour {
  UC_COMPONENT(LocalPlayer, engine::Behaviour)

public:
  LocalPlayer();

  // The world's local player (also while its object is hidden), or none.
  static LocalPlayer* Of(const engine::World& world);

  Activity run{"Run"};
  Activity jump{"Jump"};
  Activity crouch{"Crouch"};
  Activity zoom{"Zoom"};
  Activity interact{"Interact"};
  Activity attack{"Attack"};
  Activity reload{"Reload"};
  Activity setWeapon{"SetWeapon"};  // argument: the weapon index, 0 for none
  Activity climb{"Climb"};
  Activity dead{"Dead"};

  // The input of this frame, written by the input base and read by the controller.
  engine::Vector2 moveInput{0, 0};  // x right, y forward, each -1..1
  float climbInput = 0;             // up, -1..1

  float interactDistance = 2;  // metres in front of the camera

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  // --- where the player is ---------------------------------------------------------------------
  engine::Vector3 position() const;
  // Teleports: the player is put there without a sweep and all its motion stops.
  void SetPosition(engine::Vector3 position);
  // (pitch, yaw) in degrees; positive pitch looks down.
  engine::Vector2 rotation() const;
  void SetRotation(engine::Vector2 pitchYaw);

  // --- health ----------------------------------------------------------------------------------
  float health() const;
  // Kept at most at the maximum health.
  void SetHealth(float health);
  float maxHealth() const;
  void SetMaxHealth(float maxHealth);
  bool isDead() const { return dead.active(); }

  // --- weapons ---------------------------------------------------------------------------------
  std::string currentWeaponName() const;     // empty with no weapon in hand
  int currentWeaponIndex() const;            // 1-based; 0 = none
  int currentWeaponAmmoCount() const;        // units loaded in the weapon's unit bank; 0 without one
  int currentWeaponMaxAmmoCount() const;     // the bank's capacity; 0 without one
  Weapon* currentWeapon() const;
  // Puts the named weapon in hand now; false when the player carries no weapon of that name.
  bool SetWeaponByName(std::string_view name);
  // The next or previous carried weapon in inventory order, wrapping around.
  bool TrySetNextWeapon(bool fromPlayerInput = false);
  bool TrySetPrevWeapon(bool fromPlayerInput = false);

  // --- interaction -----------------------------------------------------------------------------
  bool canInteract() const { return InteractTarget() != nullptr; }
  // The climbable the player is on while climbing.
  Climbable* climbable() const;
  void SetClimbable(Climbable* climbable);

  // --- pause -----------------------------------------------------------------------------------
  bool paused() const { return paused_; }
  // Pausing sets the time scale to 0; resuming restores the scale it had. A plain flag: pausing
  // twice and resuming once runs again.
  void SetPaused(bool paused);

  // --- the other pieces ------------------------------------------------------------------------
  PlayerController* controller() const;
  FirstPersonCamera* camera() const;
  PlayerInput* input() const;
  PlayerDamageHandler* damageHandler() const;
  Inventory* inventory() const;
  WeaponHandler* weaponHandler() const;

  // Receivers of the named messages "OnStart_<Activity>" and "OnStop_<Activity>".
  void AddListener(engine::Behaviour& listener);
  void RemoveListener(engine::Behaviour& listener);

  // Every activity, in declaration order.
  const std::vector<Activity*>& activities() const { return activities_; }

private:
  Climbable* InteractTarget() const;
  void Announce(const Activity& activity, const char* prefix);

  std::vector<Activity*> activities_;
  std::vector<engine::Ref<engine::Behaviour>> listeners_;
  engine::Ref<Climbable> climbable_;
  bool paused_ = false;
  float timeScaleBeforePause_ = 1;
};

}  // namespace fw
