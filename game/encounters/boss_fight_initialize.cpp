/*
 * Replaces the wave chain with a single boss fight. The first entry spawns the boss, keeps its
 * health component and hands it to the health bar; from then on Update watches that component and
 * starts EndFight once, when the boss is dead or gone. EndFight saves the win first and opens the
 * way on after a pause.
 */
#include "game/encounters/boss_fight_initialize.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "framework/player/local_player.h"
#include "game/encounters/boss_health.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"
#include "game/flow/settings_x.h"

namespace game {

void BossFightInitialize::Fields(engine::FieldVisitor& v) {
  Area::Fields(v);
  v("boss", boss);
  v.State("bossHealth", bossHealth);
  v("spawnPoint", spawnPoint);
  v("bossPortal", bossPortal);
  v("bossImageIndex", bossImageIndex, engine::Range(0, 100));
  v("bossSaveKey", bossSaveKey);
  v.State("bossArrived", bossArrived_);
}

void BossFightInitialize::OnTriggerEnter(engine::Collider& other) {
  if (!StillInside(other)) return;  // a door sent the body on in the same step
  MarkMapEntered();
  if (enteredOnce) return;
  enteredOnce = true;
  engine::World& w = *world();
  GameManager* manager = GameManager::instance();
  if (manager) manager->SetInCombat(true);
  const engine::Transform& at = spawnPoint ? *spawnPoint : transform();
  if (boss) {
    engine::GameObject* arrived = w.Instantiate(*boss, at.position(), at.rotation());
    bossHealth = arrived->GetComponent<EnemyDamageHandler>();
    // An empty bossHealth can mean that the boss has not come yet or that it is already gone. This
    // flag tells the two apart for Update.
    bossArrived_ = true;
  }
  // The boss is already in, so without a manager the fight still runs, only with no effect, sound
  // or health bar.
  if (!manager) return;
  if (manager->SpawnEffect) w.Instantiate(*manager->SpawnEffect, at.position(), engine::math::kIdentity);
  if (manager->spawnSound) {
    fw::LocalPlayer* player = fw::LocalPlayer::Of(w);
    engine::AudioSystem::Of(w).PlayClipAtPoint(manager->spawnSound, player ? player->position() : at.position());
  }
  if (BossHealth* bar = manager->bossHealthUI.get()) {
    bar->gameObject().SetActive(true);
    // An index outside the list leaves the picture as it was.
    if (bar->currentbossImage && bossImageIndex >= 0 && bossImageIndex < static_cast<int>(bar->bossImage.size())) {
      bar->currentbossImage->SetPicture(bar->bossImage[static_cast<size_t>(bossImageIndex)]);
    }
    if (bar->healthSlider && bossHealth) {
      bar->healthSlider->SetMaxValue(bossHealth->maxHealth);
      bar->healthSlider->SetValueWithoutNotify(bossHealth->currentHealth);
    }
    bar->health = bossHealth;
  }
}

void BossFightInitialize::Update() {
  if (!bossArrived_) return;
  // A boss shot down to gore is gone by the next frame: that ends the fight as a death does.
  if (bossHealth && !bossHealth->isDead) return;
  StartCoroutine(EndFight());
  // Keeps the next frame's Update from starting EndFight again, as the boss stays dead and
  // bossArrived_ stays true.
  SetEnabled(false);
}

engine::Routine BossFightInitialize::EndFight() {
  GameManager* manager = GameManager::instance();
  // The key is set before SaveData, and both come before the wait, so the win is stored even if
  // the floor is left during those two seconds.
  if (!bossSaveKey.empty()) SettingsX::SetBool(world()->settings(), bossSaveKey, true);
  if (manager) {
    manager->SaveData();
    if (manager->bossHealthUI) manager->bossHealthUI->gameObject().SetActive(false);
  }
  co_await engine::WaitForSeconds{2};
  // Fetched again because the manager may have gone during the wait.
  manager = GameManager::instance();
  if (manager) manager->SetInCombat(false);
  if (bossPortal) {
    // The portal appears where the boss came in, not where it fell.
    const engine::Vector3 at = spawnPoint ? spawnPoint->position() : transform().position();
    world()->Instantiate(*bossPortal, at, engine::math::kIdentity);
  }
}

}  // namespace game
