/*
 * Turns a touch on an object named exactly "Trigger" into one hit, then disarms the weapon's own
 * collider.
 */
#include "game/attacks/melee_attack.h"

#include "engine/physics/collider.h"
#include "framework/damage/damage_handler.h"

namespace game {

void MeleeAttack::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("Damage", Damage, engine::Range(0, 100000));
}

void MeleeAttack::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().name() != "Trigger") return;
  fw::DamageHandler* handler = fw::DamageHandler::Of(other);
  // Without a handler no hit is spent, and the collider stays on.
  if (!handler) return;
  handler->Damage(fw::DamageInfo(Damage, &transform()));
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

}  // namespace game
