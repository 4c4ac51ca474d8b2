/*
 * Wires the rules between the player's activities and passes questions about the player to the
 * components that know the answer. Awake registers the conditions and reactions, so they apply to
 * attempts made after it. An interaction runs from the interact activity through a ray cast to the
 * climbable it hits, which in turn tries to start the climb. The other components are looked up on
 * each call, and a missing one yields zero, an empty name, null or false, or falls back to the
 * plain transform. Starts and stops leave through Announce.
 */
#include "framework/player/local_player.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/input/player_input.h"
#include "framework/inventory/inventory.h"
#include "framework/player/climbable.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/player_controller.h"
#include "framework/weapons/weapon.h"
#include "framework/weapons/weapon_handler.h"

namespace fw {

namespace {

// The world's local player: the first one woken that still exists. A copy that a scene brings
// while one lives (and that its keeper then removes) does not take over.
struct PlayerRegistry final : engine::WorldSystem {
  // A Ref, so a player that is gone tests as empty and the next one can take its place.
  engine::Ref<LocalPlayer> player;
};

}  // namespace

// This list drives the announcements, the stopping on death and the controller's movement factors.
// An activity left out of it would take part in none of them.
LocalPlayer::LocalPlayer()
    : activities_{&run, &jump, &crouch, &zoom, &interact, &attack, &reload, &setWeapon, &climb, &dead} {}

// Before any Awake has run there may be no registry or no entry yet, so the world is searched,
// inactive objects included, and a result is kept when there is a registry to hold it.
LocalPlayer* LocalPlayer::Of(const engine::World& world) {
  PlayerRegistry* registry = world.system<PlayerRegistry>();
  if (registry && registry->player) return registry->player.get();
  LocalPlayer* found = world.FindObjectOfType<LocalPlayer>(true);
  if (registry) registry->player = found;
  return found;
}

void LocalPlayer::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("interactDistance", interactDistance, engine::Range(0, 100));
  v.State("moveInput", moveInput);
  v.State("climbInput", climbInput);
  v.State("paused", paused_);
  v.State("running", run.active_);
  v.State("jumping", jump.active_);
  v.State("crouching", crouch.active_);
  v.State("zooming", zoom.active_);
  v.State("interacting", interact.active_);
  v.State("attacking", attack.active_);
  v.State("reloading", reload.active_);
  v.State("settingWeapon", setWeapon.active_);
  // The only argument kept as state: it tells which weapon a change in progress leads to.
  v.State("settingWeaponTo", setWeapon.argument_);
  v.State("climbing", climb.active_);
  v.State("dead", dead.active_);
}

void LocalPlayer::Awake() {
  engine::World& w = *world();
  PlayerRegistry* registry = w.system<PlayerRegistry>();
  if (!registry) registry = w.AddSystem(std::make_unique<PlayerRegistry>());
  if (!registry->player) registry->player = this;

  // Each handler names this player as its owner, as the conditions below do.
  for (Activity* activity : activities_) {
    activity->started.Add([this](Activity& a) { Announce(a, "OnStart_"); }, this);
    activity->stopped.Add([this](Activity& a) { Announce(a, "OnStop_"); }, this);
  }
  auto alive = [this](int) { return !dead.active(); };
  // Together with the crouch handler below this keeps run and crouch apart: crouching refuses a
  // new run and ends a current one. Start skips conditions, so a forced run is not held back.
  run.AddStartCondition([this](int) { return !dead.active() && !crouch.active(); }, this);
  crouch.AddStartCondition(alive, this);
  zoom.AddStartCondition(alive, this);
  crouch.started.Add([this](Activity&) { run.Stop(); }, this);
  interact.AddStartCondition([this](int) { return !dead.active() && canInteract(); }, this);
  interact.started.Add(
      [this](Activity&) {
        // The start condition only proved that a target exists and kept nothing, so the ray is
        // cast again to get it. The target may still refuse, and interact stays active either way.
        if (Climbable* target = InteractTarget()) target->Interact(*this);
      },
      this);
  // Climbable::Interact sets climbable_ just before it tries to start the climb; any other attempt
  // without a ladder fails here.
  climb.AddStartCondition([this](int) { return !dead.active() && climbable_; }, this);
  // Letting go of the ladder on every stop means a later climb has to set one anew.
  climb.stopped.Add([this](Activity&) { climbable_ = nullptr; }, this);
  // The dead do nothing else.
  dead.started.Add(
      [this](Activity&) {
        // Cleared here so that input from before the death does not linger in the fields.
        moveInput = {0, 0};
        climbInput = 0;
        for (Activity* activity : activities_) {
          // Stop asks no stop conditions, so nothing can keep an activity going past death. Dead
          // itself is skipped, or it would end as soon as it began.
          if (activity != &dead) activity->Stop();
        }
      },
      this);
}

void LocalPlayer::OnDestroy() {
  // Only the registered player clears the entry; a removed copy must leave the living one in
  // place.
  if (PlayerRegistry* registry = world()->system<PlayerRegistry>(); registry && registry->player == this) {
    registry->player = nullptr;
  }
}

// --- where the player is ---------------------------------------------------------------------

engine::Vector3 LocalPlayer::position() const { return transform().position(); }

void LocalPlayer::SetPosition(engine::Vector3 position) {
  if (PlayerController* body = controller()) {
    // The controller also clears its throttle and fall speed, which would otherwise carry on from
    // the new place.
    body->SetPosition(position);
  } else {
    transform().SetPosition(position);
  }
}

engine::Vector2 LocalPlayer::rotation() const {
  // The camera's stored angles are used rather than its transform, whose rotation includes the
  // sway.
  if (FirstPersonCamera* eye = camera()) return {eye->pitch(), eye->yaw()};
  return {0, transform().eulerAngles().y};
}

void LocalPlayer::SetRotation(engine::Vector2 pitchYaw) {
  if (FirstPersonCamera* eye = camera()) {
    eye->SetRotation(pitchYaw.x, pitchYaw.y);
  } else {
    transform().SetEulerAngles({0, pitchYaw.y, 0});
  }
}

// --- health ----------------------------------------------------------------------------------

float LocalPlayer::health() const {
  PlayerDamageHandler* handler = damageHandler();
  return handler ? handler->currentHealth : 0;
}

void LocalPlayer::SetHealth(float health) {
  // Capped from above only: with a maximum of 100, a value of 150 is stored as 100.
  if (PlayerDamageHandler* handler = damageHandler()) handler->currentHealth = std::min(health, handler->maxHealth);
}

float LocalPlayer::maxHealth() const {
  PlayerDamageHandler* handler = damageHandler();
  return handler ? handler->maxHealth : 0;
}

void LocalPlayer::SetMaxHealth(float maxHealth) {
  if (PlayerDamageHandler* handler = damageHandler()) handler->maxHealth = maxHealth;
}

// --- weapons ---------------------------------------------------------------------------------

std::string LocalPlayer::currentWeaponName() const {
  WeaponHandler* handler = weaponHandler();
  return handler ? handler->currentWeaponName() : std::string();
}

int LocalPlayer::currentWeaponIndex() const {
  WeaponHandler* handler = weaponHandler();
  return handler ? handler->currentWeaponIndex() : 0;
}

Weapon* LocalPlayer::currentWeapon() const {
  WeaponHandler* handler = weaponHandler();
  return handler ? handler->currentWeapon() : nullptr;
}

int LocalPlayer::currentWeaponAmmoCount() const {
  Inventory* carried = inventory();
  // The unit bank is found by the weapon's name, so the ammo count depends on both the weapon
  // handler and the inventory.
  ItemInstance* bank = carried && currentWeapon() ? carried->GetUnitBank(currentWeaponName()) : nullptr;
  return bank ? bank->count : 0;
}

int LocalPlayer::currentWeaponMaxAmmoCount() const {
  Inventory* carried = inventory();
  ItemInstance* bank = carried && currentWeapon() ? carried->GetUnitBank(currentWeaponName()) : nullptr;
  return bank ? bank->capacity() : 0;
}

bool LocalPlayer::SetWeaponByName(std::string_view name) {
  WeaponHandler* handler = weaponHandler();
  if (!handler) return false;
  const int index = handler->WeaponIndex(name);
  // Weapon indices start at 1, so an index of 0 or less counts as not found and must not reach
  // SetWeapon, where it would not name a weapon.
  return index > 0 && handler->SetWeapon(index);
}

bool LocalPlayer::TrySetNextWeapon(bool fromPlayerInput) {
  WeaponHandler* handler = weaponHandler();
  return handler && handler->TrySetNextWeapon(fromPlayerInput);
}

bool LocalPlayer::TrySetPrevWeapon(bool fromPlayerInput) {
  WeaponHandler* handler = weaponHandler();
  return handler && handler->TrySetPrevWeapon(fromPlayerInput);
}

// --- interaction -----------------------------------------------------------------------------

Climbable* LocalPlayer::climbable() const { return climbable_.get(); }
void LocalPlayer::SetClimbable(Climbable* climbable) { climbable_ = climbable; }

Climbable* LocalPlayer::InteractTarget() const {
  engine::World* w = world();
  if (!w || dead.active()) return nullptr;
  FirstPersonCamera* eye = camera();
  const engine::Vector3 origin = eye ? eye->position() : transform().position();
  const engine::Vector3 direction = eye ? eye->forward() : transform().forward();
  engine::RaycastHit hit;
  // The player's own layer is left out: the ray starts inside the player's capsule.
  int mask = engine::Physics::kDefaultMask;
  // On layer 8, for example, bit 8 is cleared from the mask. A player on layer 0 leaves the mask
  // whole.
  if (gameObject().layer() != 0) mask &= ~(1 << gameObject().layer());
  if (!engine::Physics::Raycast(*w, origin, direction, hit, interactDistance, mask)) return nullptr;
  // The collider may sit on a child of the climbable, hence the search upwards. The nearest hit
  // decides, so a wall in front hides a ladder behind it.
  Climbable* target = hit.collider->GetComponentInParent<Climbable>();
  return target && target->isActiveAndEnabled() ? target : nullptr;
}

// --- pause -----------------------------------------------------------------------------------

void LocalPlayer::SetPaused(bool paused) {
  // A second pause must not get through: it would save the scale of 0 as the one to restore.
  if (paused == paused_) return;
  paused_ = paused;
  engine::Time& time = world()->time();
  if (paused) {
    timeScaleBeforePause_ = time.timeScale();
    time.SetTimeScale(0);
  } else {
    // A game slowed to 0.5 resumes at 0.5. If the scale was already 0 when the pause began, it
    // resumes at 1, so that time runs again.
    time.SetTimeScale(timeScaleBeforePause_ > 0 ? timeScaleBeforePause_ : 1);
  }
}

// --- the other pieces ------------------------------------------------------------------------

PlayerController* LocalPlayer::controller() const { return GetComponent<PlayerController>(); }
// Inactive children count too, so a hidden camera object is still found.
FirstPersonCamera* LocalPlayer::camera() const { return GetComponentInChildren<FirstPersonCamera>(true); }
PlayerInput* LocalPlayer::input() const { return GetComponent<PlayerInput>(); }
PlayerDamageHandler* LocalPlayer::damageHandler() const { return GetComponent<PlayerDamageHandler>(); }
Inventory* LocalPlayer::inventory() const { return GetComponent<Inventory>(); }
WeaponHandler* LocalPlayer::weaponHandler() const { return GetComponent<WeaponHandler>(); }

void LocalPlayer::AddListener(engine::Behaviour& listener) {
  for (const auto& l : listeners_) {
    // Registering twice has no effect, so one RemoveListener is enough to undo it.
    if (l.get() == &listener) return;
  }
  listeners_.emplace_back(&listener);
}

void LocalPlayer::RemoveListener(engine::Behaviour& listener) {
  // Entries whose behaviour no longer exists are swept out in the same pass.
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                  [&](const engine::Ref<engine::Behaviour>& l) { return !l || l.get() == &listener; }),
                   listeners_.end());
}

void LocalPlayer::Announce(const Activity& activity, const char* prefix) {
  if (listeners_.empty()) return;
  // For example "OnStart_" and "Run" give "OnStart_Run"; renaming an activity changes the messages
  // its listeners must handle.
  const std::string message = prefix + activity.name();
  // Each listening object once, even when several of its behaviours listen.
  std::vector<engine::Ref<engine::GameObject>> receivers;
  // The receivers are collected before anything is sent, so a listener that adds or removes itself
  // while handling the message does not disturb this loop.
  for (const auto& l : listeners_) {
    if (!l) continue;
    engine::GameObject* object = &l->gameObject();
    if (std::none_of(receivers.begin(), receivers.end(), [&](const auto& r) { return r.get() == object; })) {
      receivers.emplace_back(object);
    }
  }
  for (const auto& receiver : receivers) {
    // Checked again because an earlier receiver may have destroyed this one.
    if (receiver) receiver->SendMessage(message);
  }
}

}  // namespace fw
