/*
 * Runs one timed reload for the weapon on the same object, moving units from the player's
 * inventory into that weapon's bank. OnStart_Reload sets the timer, whose end refills the bank and
 * stops the activity; OnStop_Reload then clears up, as it also does after an interruption.
 */
#include "framework/weapons/weapon_reloader.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "framework/inventory/inventory.h"
#include "framework/player/local_player.h"
#include "framework/weapons/weapon.h"

namespace fw {

void WeaponReloader::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("reloadDuration", reloadDuration, engine::Range(0, 60));
  v("reloadSound", reloadSound);
}

void WeaponReloader::Awake() { player_ = GetComponentInParent<LocalPlayer>(); }

LocalPlayer* WeaponReloader::player() const { return player_.get(); }

Weapon* WeaponReloader::weapon() const { return GetComponent<Weapon>(); }

ItemInstance* WeaponReloader::Bank() const {
  Inventory* inventory = player_ ? player_->inventory() : nullptr;
  return inventory ? inventory->GetUnitBank(gameObject().name()) : nullptr;
}

bool WeaponReloader::CanReload() const {
  const ItemInstance* bank = Bank();
  if (!bank || bank->count >= bank->capacity() || !bank->bankType()->unitType) return false;
  // A non-null bank already proves that the player and its inventory exist.
  return player_->inventory()->GetUnitCount(*bank->bankType()->unitType) > 0;
}

void WeaponReloader::Refill() {
  ItemInstance* bank = Bank();
  if (!bank || !bank->bankType()->unitType) return;
  // With 5 of 12 loaded this asks for 7, and the count grows by the number returned.
  bank->count += player_->inventory()->TryRemoveUnits(*bank->bankType()->unitType, bank->capacity() - bank->count);
}

void WeaponReloader::OnStart_Reload() {
  if (Weapon* model = weapon()) model->SetState("Reload", true);
  if (reloadSound) engine::AudioSystem::Of(*world()).PlayClipAtPoint(reloadSound, transform().position());
  Timer::In(
      *this, reloadDuration,
      [this] {
        // Refilling first means that listeners to the end of the reload find the bank already
        // filled.
        Refill();
        if (player_) player_->reload.Stop();
      },
      reloadTimer_);
}

void WeaponReloader::OnStop_Reload() {
  // Without this cancel, an interrupted reload would still refill the bank when its time ran out.
  reloadTimer_.Cancel();
  if (Weapon* model = weapon()) model->SetState("Reload", false);
}

}  // namespace fw
