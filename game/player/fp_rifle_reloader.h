#pragma once

// A rifle's two-stage reload: the framework's reload (and its refill) runs as ever, and the model
// meanwhile lifts twice, turns from its "Reload" pose to its "Reload2" pose and kicks back into
// place. A stage whose weapon was put away or whose reload was cut short ends the sequence, and the
// model is left out of its second pose. A second reload start within the first 0.4 seconds is
// ignored.

#include "framework/timer.h"
#include "framework/weapons/weapon_reloader.h"

namespace game {

class FPRifleReloader : public fw::WeaponReloader {
  UC_COMPONENT(FPRifleReloader, fw::WeaponReloader)

public:
  void OnStart_Reload() override;

private:
  bool WeaponActive() const;
  bool Continues(bool condition);
  void Lift();
  void LiftAgain();
  void TurnToSecondPose();
  void KickBack();
  void Settle();

  fw::TimerHandle m_Timer;
};

}  // namespace game
