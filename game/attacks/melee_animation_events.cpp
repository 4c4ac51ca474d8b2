/*
 * Tests a box or a sphere at the weapon when the clip fires the event, and damages the first match
 * through its handler. Awake scales the damage before any swing. The result buffer is a member
 * that has to be empty between swings.
 */
#include "game/attacks/melee_animation_events.h"

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "framework/damage/damage_handler.h"
#include "game/ai/enemy_scaling.h"

namespace game {

void MeleeAnimationEvents::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("boxCheck", boxCheck);
  v("sphereRadius", sphereRadius, engine::Range(0, 100));
  v("boxDimensions", boxDimensions, engine::Range(0, 100));
  v("meleeTransform", meleeTransform);
  v("damage", damage, engine::Range(0, 100000));
  v.Op<&MeleeAnimationEvents::DoMeleeAttack>("DoMeleeAttack");
}

void MeleeAnimationEvents::Awake() { damage = EnemyScaling::Current().AttackDamage(damage); }

void MeleeAnimationEvents::DoMeleeAttack() {
  engine::World& w = *world();
  const engine::Transform& at = meleeTransform ? *meleeTransform : transform();
  // The overlap takes half sizes, so a box 2 units wide is passed as 1.
  const int found = boxCheck ? engine::Physics::OverlapBox(w, at.position(), boxDimensions * 0.5f, at.rotation(),
                                                           colliders.data(), kSlots)
                             : engine::Physics::OverlapSphere(w, at.position(), sphereRadius, colliders.data(), kSlots);
  (void)found;
  for (engine::Collider* collider : colliders) {
    if (!collider || !collider->CompareTag("Player")) continue;
    // The first of the player's colliders decides, whether or not it has a damage handler.
    if (fw::DamageHandler* handler = fw::DamageHandler::Of(*collider)) {
      handler->Damage(fw::DamageInfo(damage, &transform()));
    }
    break;
  }
  // The loop walks all 20 slots, not just those found, so a pointer left here would count as a hit
  // in the next swing.
  colliders.fill(nullptr);
}

}  // namespace game
