#pragma once

// Reloads the weapon beside it when the player's reload activity starts with this weapon in
// hand: the weapon's "Reload" state goes on, and after reloadDuration the bank is refilled from
// the inventory's loose units of its unit type, the state goes off and the reload activity stops.
// A reload cut short (a weapon change) refills nothing.

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "framework/timer.h"

namespace fw {

class LocalPlayer;
class Weapon;
struct ItemInstance;

class WeaponReloader : public engine::Behaviour {
  UC_COMPONENT(WeaponReloader, engine::Behaviour)

public:
  float reloadDuration = 1;  // seconds
  engine::AssetRef<engine::AudioClip> reloadSound;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  // The bank is below its capacity and the inventory holds units of its unit type.
  bool CanReload() const;
  // Moves loose units into the bank, up to its capacity.
  void Refill();

  // The reload activity started (stopped) with this weapon in hand.
  virtual void OnStart_Reload();
  virtual void OnStop_Reload();

  Weapon* weapon() const;
  LocalPlayer* player() const;

protected:
  ItemInstance* Bank() const;

private:
  engine::Ref<LocalPlayer> player_;
  TimerHandle reloadTimer_;
};

}  // namespace fw
