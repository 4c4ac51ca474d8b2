/*
 * Adds up frame time and hands the object to the world's pool once timeToDespawn is reached.
 * Switching the object off sets the count back to zero.
 */
#include "game/effects/timed_pooler.h"

#include "engine/core/world.h"
#include "framework/object_pool.h"

namespace game {

void TimedPooler::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("timeToDespawn", timeToDespawn, engine::Range(0, 86400));
  v.State("currentTime", currentTime);
}

void TimedPooler::Update() {
  if (currentTime >= timeToDespawn) fw::ObjectPool::Of(*world()).Despawn(gameObject());
  currentTime += world()->time().deltaTime();
}

void TimedPooler::OnDisable() { currentTime = 0; }

}  // namespace game
