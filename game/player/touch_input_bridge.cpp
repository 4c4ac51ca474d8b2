/*
 * Turns the touch rig's state into the framework's input answers and adds the game's own firing
 * rules. Each Update first switches the on-screen controls, then lets the base class run its input
 * pass, and last casts the aim ray. The ray leaves its result in shouldFire_, which InputAttack
 * uses up on the following frame. The settings and the loadout come from GameManager, and where it
 * is absent the rules that depend on it are skipped.
 */
#include "game/player/touch_input_bridge.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/render_data/camera.h"
#include "framework/input/input_names.h"
#include "framework/player/activity.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "framework/weapons/weapon_handler.h"
#include "game/flow/game_manager.h"
#include "rig/control_names.h"
#include "rig/controls.h"

namespace game {

namespace control = rig::control;

// The framework's input base asks by its own names and this bridge answers from the rig: the two
// lists must name the same controls.
static_assert(fw::input::kHorizontal == control::kHorizontal && fw::input::kVertical == control::kVertical &&
              fw::input::kLookX == control::kLookX && fw::input::kLookY == control::kLookY &&
              fw::input::kAttack == control::kAttack && fw::input::kZoom == control::kZoom &&
              fw::input::kReload == control::kReload && fw::input::kInteract == control::kInteract &&
              fw::input::kJump == control::kJump && fw::input::kRun == control::kRun &&
              fw::input::kCrouch == control::kCrouch && fw::input::kPreviousWeapon == control::kPreviousWeapon &&
              fw::input::kNextWeapon == control::kNextWeapon && fw::input::kClearWeapon == control::kClearWeapon &&
              fw::input::kPause == control::kPause,
              "the framework's input names are the rig's control names");

namespace {
// The reach of the aim ray: an enemy farther away neither reddens the crosshair nor sets off
// auto-fire.
constexpr float kAimRayLength = 100;

// A weapon is carried once the inventory holds its bank of rounds.
bool CarriesWeapon(fw::LocalPlayer& local, std::string_view name) {
  fw::Inventory* inventory = local.inventory();
  if (!inventory) return false;
  for (fw::ItemInstance* bank : inventory->UnitBanks()) {
    if (bank->name() == name) return true;
  }
  return false;
}
}  // namespace

void TouchInputBridge::Fields(engine::FieldVisitor& v) {
  PlayerInput::Fields(v);
  v.State("shouldFire", shouldFire_);
  v.State("thingsToFire", thingsToFire_);
}

// Null while the object has no world, so the queries below then answer "not pressed" and a zero
// axis.
rig::Controls* TouchInputBridge::rig() const { return world() ? &rig::Controls::Of(*world()) : nullptr; }

void TouchInputBridge::Start() {
  const int enemy = world()->project().NameToLayer("Enemy");
  // The mask has one bit per layer: an Enemy layer numbered 8 gives 256. With no such layer it is
  // 0, which leaves the ray nothing to hit.
  thingsToFire_.value = enemy >= 0 ? 1 << enemy : 0;
  PlayerInput::Start();
  mouseCursorBlocksMouseLook = false;
  // The first pass skips the animation, so the controls start out in their proper state.
  SyncControlVisibility(true);
}

void TouchInputBridge::Update() {
  SyncControlVisibility(false);
  // This runs before the aim ray below, which is why a hit found in this frame fires in the next.
  PlayerInput::Update();
  const bool grenadeWeapon = HoldsGrenadeWeapon();
  GameManager* manager = GameManager::instance();
  // During the change away from an empty weapon, the fire button and the crosshair keep their last
  // state and no new auto-fire is requested.
  if (manager && manager->isChangingWeaponOutOfAmmo) return;
  ShowFireButtonWhenNeeded(grenadeWeapon);
  CastAimRay(grenadeWeapon);
}

// These two weapons are fired by hand only: they keep the fire button on screen and are left out
// of auto-fire.
bool TouchInputBridge::HoldsGrenadeWeapon() const {
  fw::LocalPlayer* local = player();
  if (!local) return false;
  const std::string weapon = local->currentWeaponName();
  return weapon == "GrenadeLauncher" || weapon == "GrenadeThrower";
}

void TouchInputBridge::ShowFireButtonWhenNeeded(bool grenadeWeapon) {
  GameManager* manager = GameManager::instance();
  if (!manager || !manager->fireButton) return;
  engine::GameObject& button = *manager->fireButton;
  // With auto-fire on, a pistol hides the button and a GrenadeLauncher shows it; with auto-fire
  // off it is shown for every weapon.
  const bool wanted = grenadeWeapon || !manager->autoFireEnabled;
  if (wanted && !button.activeSelf()) button.SetActive(true);
  if (!wanted && button.activeSelf()) button.SetActive(false);
}

void TouchInputBridge::CastAimRay(bool grenadeWeapon) {
  GameManager* manager = GameManager::instance();
  const bool autoFire = manager && manager->autoFireEnabled && !grenadeWeapon;
  engine::Camera* camera = engine::Camera::main(*world());
  bool hit = false;
  if (camera) {
    engine::Transform& eye = camera->transform();
    // Only the Enemy layer's bit is in the mask, so the ray reports nothing else. Without a main
    // camera the frame counts as a miss.
    hit = engine::Physics::Raycast(*world(), eye.position(), eye.forward(), kAimRayLength, thingsToFire_.value);
  }
  engine::Image* crosshair = manager ? manager->crosshair.get() : nullptr;
  if (hit) {
    if (crosshair) crosshair->SetColor(engine::Color(1, 0, 0, 1));
    // The request stays set until InputAttack consumes it; while the enemy stays under the
    // crosshair it is renewed every frame, which keeps the attack going.
    if (autoFire) shouldFire_ = true;
  } else {
    // Under auto-fire, losing the target ends the attack in this same frame instead of waiting for
    // the next input pass.
    if (autoFire && player()) player()->attack.TryStop(true);
    if (crosshair) crosshair->SetColor(engine::Color(1, 1, 1, 1));
  }
}

void TouchInputBridge::SyncControlVisibility(bool skipAnimation) {
  rig::Controls* controls = rig();
  fw::LocalPlayer* local = player();
  if (!controls || !local) return;
  const bool notClimbing = !local->climb.active();
  // Index 0 stands for empty hands, so the attack, zoom and reload controls need an index above
  // it.
  const bool armed = local->currentWeaponIndex() > 0;
  // This looks at the capacity and not at the rounds left, so an empty gun keeps its reload
  // control while a weapon without ammunition has none.
  const bool hasAmmoSlot = local->currentWeaponMaxAmmoCount() > 0;
  controls->SetSwitch(control::kGameplay, allowGameplayInput && !local->paused());
  controls->SetSwitch(control::kZoom, armed && hasAmmoSlot && notClimbing);
  controls->SetSwitch(control::kReload, armed && hasAmmoSlot && notClimbing);
  controls->SetSwitch(control::kInteract, local->canInteract());
  controls->SetSwitch(control::kRun, notClimbing);
  controls->SetSwitch(control::kAttack, armed);
  controls->SetSwitch(control::kWeaponSelect, true);
  // Applied once, after every switch has its new value.
  controls->ApplySwitches(skipAnimation);
}

// --- queries, answered by the rig ---------------------------------------------------------------

bool TouchInputBridge::GetButton(std::string_view name) const { return rig() && rig()->GetButton(name); }
bool TouchInputBridge::GetButtonDown(std::string_view name) const { return rig() && rig()->GetButtonDown(name); }
bool TouchInputBridge::GetButtonUp(std::string_view name) const { return rig() && rig()->GetButtonUp(name); }
float TouchInputBridge::GetAxisRaw(std::string_view name) const { return rig() ? rig()->GetAxis(name) : 0.0f; }

// --- the steps of the input pass ------------------------------------------------------------------

void TouchInputBridge::UpdateCursorLock() {
  // The cursor is never locked: the touch rig needs it free.
  if (mouseCursorLocked) mouseCursorLocked = false;
}

void TouchInputBridge::InputSetWeapon() {
  PlayerInput::InputSetWeapon();
  GameManager* manager = GameManager::instance();
  fw::LocalPlayer* local = player();
  if (!manager || !local) return;
  // The first pressed slot decides and the loop ends there: if slots 1 and 3 go down together,
  // slot 3 is ignored even when slot 1 is empty or its weapon is not carried.
  for (int slot = 0; slot < kLoadoutSlots; ++slot) {
    if (!GetButtonDown(control::kLoadoutSlot[slot])) continue;
    const WeaponTypes weapon = manager->currentSelectedWeapons[static_cast<size_t>(slot)];
    if (weapon == WeaponTypes::None || !CarriesWeapon(*local, engine::EnumName(weapon))) return;
    fw::WeaponHandler* handler = local->weaponHandler();
    const int index = handler ? handler->WeaponIndex(engine::EnumName(weapon)) : 0;
    // A missing handler or an index of 0 starts nothing, and neither does the weapon already in
    // hand.
    if (index > 0 && index != local->currentWeaponIndex()) local->setWeapon.TryStart(true, index);
    return;
  }
}

void TouchInputBridge::InputAttack() {
  GameManager* manager = GameManager::instance();
  fw::LocalPlayer* local = player();
  // While the weapon is being changed the attack is neither started nor stopped here.
  if (!local || (manager && manager->isChangingWeaponOutOfAmmo)) return;
  if (GetButton(control::kAttack) || shouldFire_) {
    // Cleared before the ammunition check, so one hit of the ray asks for one attempt, even on an
    // empty weapon.
    shouldFire_ = false;
    // Just a count of exactly 0 is treated as empty.
    if (local->currentWeaponAmmoCount() != 0) {
      local->attack.TryStart(true);
      return;
    }
    if (manager) {
      manager->ChangeWeaponOutOfAmmo();
      manager->PostMessage("OUT OF AMMO");
    }
  }
  // Reached when nothing asks for fire, and also after an empty weapon has triggered the change,
  // so the old attack does not run on.
  local->attack.TryStop(true);
}

}  // namespace game
