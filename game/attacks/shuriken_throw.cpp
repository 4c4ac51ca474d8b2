/*
 * Spawns three stars from one pose, turns each to a common aim point and then swings the outer two
 * aside. No star is remembered here: each gets this enemy as its source, and its Fireball flies it
 * from then on. Start looks up the player and the state machine that the aim depends on.
 */
#include "game/attacks/shuriken_throw.h"

#include "engine/core/world.h"
#include "game/ai/ai_state_machine.h"
#include "game/attacks/fireball.h"
#include "game/attacks/pooled_projectile.h"

namespace game {

void ShurikenThrow::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v.State("playerTransform", playerTransform);
  v("Shuriken", Shuriken);
  v("shurikenSpawnPoint", shurikenSpawnPoint);
  v("anglesBetweenShuriken", anglesBetweenShuriken, engine::Range(0, 180));
  v("forceToAdd", forceToAdd, engine::Range(-100000, 100000));
  v.State("shurikensReady", shurikensReady);
  v("heightOffset", heightOffset, engine::Range(-100, 100));
  v.State("sm", sm);
  v.Op<&ShurikenThrow::SpawnAndRelease>("SpawnAndRelease");
}

void ShurikenThrow::Start() {
  if (engine::GameObject* player = world()->FindWithTag("Player")) playerTransform = &player->transform();
  sm = GetComponent<AIStateMachine>();
}

void ShurikenThrow::SpawnAndRelease() {
  if (!Shuriken) return;
  engine::World& w = *world();
  const engine::Transform& from = shurikenSpawnPoint ? *shurikenSpawnPoint : transform();
  // The stored sighting wins over the player's current position, which serves just when there is
  // no state machine.
  const engine::Vector3 sighting = sm ? sm->lastPlayerSighting : (playerTransform ? playerTransform->position() : from.position());
  const engine::Vector3 aim = sighting + engine::math::kUp * heightOffset;
  const float turns[3] = {0, -anglesBetweenShuriken, anglesBetweenShuriken};
  for (float turn : turns) {
    engine::GameObject* star = PooledProjectile::Spawn(w, *Shuriken, from.position(), from.rotation());
    if (auto* fireball = star->GetComponent<Fireball>()) fireball->source = &transform();
    star->transform().LookAt(aim);
    // LookAt sets the whole rotation, so the turn has to follow it; with anglesBetweenShuriken at
    // 15 the stars leave at 0, -15 and 15 degrees.
    star->transform().Rotate(engine::math::kUp, turn, engine::Space::Self);
  }
}

}  // namespace game
