/*
 * Replaces hiding the object on death with the player's dead activity. Die starts that activity
 * and may start the respawn timer; Respawn refills health, moves the body and stops the activity.
 * Without a LocalPlayer on the object or an ancestor, both fall back to the base handler.
 */
#include "framework/damage/player_damage_handler.h"

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "framework/player/local_player.h"

namespace fw {

void PlayerDamageHandler::Fields(engine::FieldVisitor& v) {
  DamageHandler::Fields(v);
  v("armor", armor, engine::Range(0, 1e7));
  v("maxArmor", maxArmor, engine::Range(0, 1e7));
}

LocalPlayer* PlayerDamageHandler::player() const { return GetComponentInParent<LocalPlayer>(); }

void PlayerDamageHandler::Die() {
  LocalPlayer* body = player();
  if (!body) {
    DamageHandler::Die();
    return;
  }
  // Keeps a second Die from replaying the sound or restarting the respawn timer.
  if (body->isDead()) return;
  if (deathSound && audioSource) {
    audioSource->PlayOneShot(deathSound);
  } else if (deathSound) {
    engine::AudioSystem::Of(*world()).PlayClipAtPoint(deathSound, transform().position());
  }
  body->dead.Start();
  if (respawns) Timer::In(*this, RandomBetween(minRespawnTime, maxRespawnTime), [this] { Respawn(); }, respawnTimer_);
}

void PlayerDamageHandler::Respawn() {
  LocalPlayer* body = player();
  if (!body) {
    DamageHandler::Respawn();
    return;
  }
  currentHealth = maxHealth;
  std::vector<engine::GameObject*> spawnPoints;
  world()->FindGameObjectsWithTag("Respawn", spawnPoints);
  if (!spawnPoints.empty()) {
    // Relies on the integer Range excluding its upper bound: with 3 points, pick must be 0, 1 or
    // 2.
    const int pick = world()->random().Range(0, static_cast<int>(spawnPoints.size()));
    const engine::Transform& point = spawnPoints[static_cast<size_t>(pick)]->transform();
    body->SetPosition(point.position());
    const engine::Vector3 facing = point.eulerAngles();
    body->SetRotation({facing.x, facing.y});
  }
  // Stopped last, so its listeners find the player healed and already moved.
  body->dead.Stop();
}

}  // namespace fw
