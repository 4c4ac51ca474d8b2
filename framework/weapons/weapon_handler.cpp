/*
 * Ties the weapons below the player to the player's activities, so that attacking, reloading and
 * changing weapons obey one set of conditions. Awake hides the weapons and installs those
 * conditions and the listeners, which read currentIndex_ as their shared state. SetWeapon and
 * TryCycle only start the setWeapon activity; its started listener, OnChangeStarted, makes the
 * switch and sets the timer that ends it. Reload events are handed to the reloader of whichever
 * weapon is in hand at that moment.
 */
#include "framework/weapons/weapon_handler.h"

#include <algorithm>

#include "engine/core/world.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "framework/weapons/weapon.h"
#include "framework/weapons/weapon_reloader.h"

namespace fw {

void WeaponHandler::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("changeDuration", changeDuration, engine::Range(0, 10));
  v("startWeapon", startWeapon, engine::Range(0, 100));
  v.State("currentWeaponIndex", currentIndex_);
}

void WeaponHandler::Awake() {
  player_ = GetComponentInParent<LocalPlayer>();
  std::vector<Weapon*> found;
  gameObject().GetComponentsInChildren<Weapon>(found, true);
  for (Weapon* weapon : found) {
    weapons_.emplace_back(weapon);
    // Only the weapon in hand is out.
    weapon->gameObject().SetActive(false);
  }
  currentIndex_ = 0;
  // Without a player the weapons stay listed and hidden, but no activity is hooked up and
  // SetWeapon returns false.
  if (!player_) return;
  LocalPlayer& p = *player_;

  // Index 0 needs its own clause: Carries(0) is false, yet empty hands must remain a valid choice.
  p.setWeapon.AddStartCondition(
      [this](int index) { return !player_->isDead() && index != currentIndex_ && (index == 0 || Carries(index)); }, this);
  p.setWeapon.started.Add([this](Activity& a) { OnChangeStarted(a.argument()); }, this);

  // The conditions below copy this lambda, since the local itself is gone once Awake returns.
  auto ready = [this] { return currentWeapon() && !player_->setWeapon.active() && !player_->isDead(); };
  p.attack.AddStartCondition([this, ready](int) { return ready() && !player_->reload.active(); }, this);
  p.reload.AddStartCondition(
      [this, ready](int) {
        WeaponReloader* reloader = ready() ? currentWeapon()->GetComponent<WeaponReloader>() : nullptr;
        return reloader && reloader->CanReload();
      },
      this);
  p.reload.started.Add(
      [this](Activity&) {
        player_->attack.Stop();
        if (WeaponReloader* reloader = currentWeapon() ? currentWeapon()->GetComponent<WeaponReloader>() : nullptr) {
          reloader->OnStart_Reload();
        }
      },
      this);
  // The reloader is looked up when the event arrives, so the index must still name the reloading
  // weapon; OnChangeStarted therefore stops the reload before it moves currentIndex_.
  p.reload.stopped.Add(
      [this](Activity&) {
        if (WeaponReloader* reloader = currentWeapon() ? currentWeapon()->GetComponent<WeaponReloader>() : nullptr) {
          reloader->OnStop_Reload();
        }
      },
      this);
}

void WeaponHandler::Start() {
  if (startWeapon > 0 && currentIndex_ == 0 && Carries(startWeapon)) SetWeapon(startWeapon);
}

void WeaponHandler::Update() {
  // A weapon the inventory gave up (cleared, taken) is put away.
  if (currentIndex_ > 0 && !Carries(currentIndex_)) SetWeapon(0);
}

Weapon* WeaponHandler::currentWeapon() const {
  if (currentIndex_ < 1 || currentIndex_ > static_cast<int>(weapons_.size())) return nullptr;
  return weapons_[static_cast<size_t>(currentIndex_ - 1)].get();
}

std::string WeaponHandler::currentWeaponName() const {
  Weapon* weapon = currentWeapon();
  return weapon ? weapon->gameObject().name() : std::string();
}

// Slot i answers to index i + 1, which leaves 0 free for "not found"; of two weapons with the same
// name the first wins.
int WeaponHandler::WeaponIndex(std::string_view name) const {
  for (size_t i = 0; i < weapons_.size(); ++i) {
    if (weapons_[i] && weapons_[i]->gameObject().name() == name) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool WeaponHandler::Carries(int index) const {
  if (index < 1 || index > static_cast<int>(weapons_.size()) || !weapons_[static_cast<size_t>(index - 1)]) return false;
  Inventory* inventory = player_ ? player_->inventory() : nullptr;
  return !inventory || inventory->HaveItem(weapons_[static_cast<size_t>(index - 1)]->gameObject().name());
}

bool WeaponHandler::SetWeapon(int index) {
  if (!player_ || index < 0 || (index > 0 && !Carries(index))) return false;
  // The weapon already in hand counts as success with nothing to start, unless a change is still
  // running.
  if (index == currentIndex_ && !player_->setWeapon.active()) return true;
  player_->setWeapon.Start(index);
  return true;
}

void WeaponHandler::OnChangeStarted(int index) {
  // These stops and the hiding come before currentIndex_ moves, because currentWeapon() must still
  // return the old weapon here.
  player_->reload.Stop();
  player_->attack.Stop();
  player_->zoom.Stop();
  if (Weapon* old = currentWeapon()) old->gameObject().SetActive(false);
  currentIndex_ = index;
  if (Weapon* taken = currentWeapon()) taken->gameObject().SetActive(true);
  Timer::In(*this, changeDuration, [this] { player_->setWeapon.Stop(); }, changeTimer_);
}

std::vector<int> WeaponHandler::CarriedInOrder() const {
  std::vector<int> order;
  Inventory* inventory = player_ ? player_->inventory() : nullptr;
  if (!inventory) {
    for (size_t i = 0; i < weapons_.size(); ++i) order.push_back(static_cast<int>(i) + 1);
    return order;
  }
  for (const ItemInstance& item : inventory->items) {
    const int index = WeaponIndex(item.name());
    // Index 0 marks an item that is no weapon. Duplicates are dropped because TryCycle looks up
    // the first match: with 1, 2, 1, 3 stepping forward would bounce between 1 and 2 and never
    // reach 3.
    if (index > 0 && std::find(order.begin(), order.end(), index) == order.end()) order.push_back(index);
  }
  return order;
}

bool WeaponHandler::TryCycle(int step, bool fromPlayerInput) {
  const std::vector<int> order = CarriedInOrder();
  if (order.empty() || !player_) return false;
  const int n = static_cast<int>(order.size());
  auto at = std::find(order.begin(), order.end(), currentIndex_);
  int next;
  if (at == order.end()) {
    // With nothing carried in hand, forward begins at the first weapon and backward at the last.
    next = step > 0 ? order.front() : order.back();
  } else {
    // Adding n keeps the remainder from going negative: in the order 2, 5, 7 with 2 in hand, step
    // -1 gives (0 - 1 + 3) % 3 = 2, which is weapon 7.
    next = order[static_cast<size_t>(((at - order.begin()) + step + n) % n)];
  }
  return player_->setWeapon.TryStart(fromPlayerInput, next);
}

bool WeaponHandler::TrySetNextWeapon(bool fromPlayerInput) { return TryCycle(1, fromPlayerInput); }
bool WeaponHandler::TrySetPrevWeapon(bool fromPlayerInput) { return TryCycle(-1, fromPlayerInput); }

}  // namespace fw
