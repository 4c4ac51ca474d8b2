#include "bench/floor_fight.h"

#include <algorithm>
#include <cmath>

#include "bench/game_content.h"
#include "framework/damage/damage_info.h"
#include "framework/player/first_person_camera.h"
#include "framework/player/local_player.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game/flow/game_manager.h"
#include "game/flow/rune_description.h"
#include "rig/controls.h"

namespace bench {

using namespace engine;

namespace {
constexpr int64_t kFrame = 16'666'667;
// More than a floor ever has in play at once, so keeping the lists allocates nothing while measured.
constexpr size_t kMostEnemies = 512;
}  // namespace

FloorFight::FloorFight(uint64_t seed) : world_(std::make_unique<World>(GameWorldOptions(seed))) {
  world_->LoadSceneNow("Floor");
  game::GameManager::instance()->ResetData();
  for (int i = 0; i < 30; ++i) world_->RunFrame(kFrame);
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(*world_);
  player.SetWeaponByName("LaserPistol");
  rig::Controls::Of(*world_).PressButton("Attack");
  enemies_.reserve(kMostEnemies);
  seen_.reserve(kMostEnemies);
}

bool FloorFight::inCombat() const { return game::GameManager::instance()->inCombat(); }

bool FloorFight::EnterNextRoom() {
  // A room with nothing to fight clears as it is entered; the player walks on to the next.
  auto& layout = game::GameManager::instance()->dungeonLayout;
  while (nextRoom_ < layout.size()) {
    const Vector3 centre = layout[nextRoom_++].room->transform().position();
    fw::LocalPlayer::Of(*world_)->SetPosition(centre + Vector3(0, 1.02f, 0));
    for (int i = 0; i < 60 && !inCombat(); ++i) Step();
    if (inCombat()) return true;
  }
  return false;
}

const std::vector<GameObject*>& FloorFight::Enemies() {
  enemies_.clear();
  world_->FindGameObjectsWithTag("Enemy", enemies_);
  // Parts of an enemy may carry its tag too; an enemy is what takes its damage.
  enemies_.erase(std::remove_if(enemies_.begin(), enemies_.end(),
                                [](GameObject* o) {
                                  auto* health = o->GetComponent<game::EnemyDamageHandler>();
                                  return !health || health->isDead;
                                }),
                 enemies_.end());
  return enemies_;
}

void FloorFight::AimAtNearest() {
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(*world_);
  const GameObject* target = nullptr;
  float nearest = 0;
  for (const GameObject* enemy : Enemies()) {
    const float distance = math::Distance(enemy->transform().position(), player.position());
    if (!target || distance < nearest) {
      target = enemy;
      nearest = distance;
    }
  }
  if (!target) return;
  const Vector3 to = target->transform().position() + Vector3(0, 0.9f, 0) - player.camera()->position();
  constexpr float kDegrees = 57.29578f;
  player.SetRotation({std::atan2(-to.y, std::hypot(to.x, to.z)) * kDegrees, std::atan2(to.x, to.z) * kDegrees});
}

void FloorFight::Step() {
  fw::LocalPlayer& player = *fw::LocalPlayer::Of(*world_);
  player.SetHealth(player.maxHealth());
  // A rune walked over shows its panel, and the offering after a few cleared rooms its dialog; both
  // pause the game. The player closes them, the offering declined, and plays on.
  game::GameManager& manager = *game::GameManager::instance();
  if (player.paused()) {
    if (manager.runeDescription) manager.runeDescription->gameObject().SetActive(false);
    if (manager.offeringMenu) manager.offeringMenu->SetActive(false);
    manager.UnpauseGame();
  }
  world_->RunFrame(kFrame);
}

void FloorFight::StepKilling(int lifeFrames) {
  // Newcomers first: an enemy is counted once, however long it stays.
  for (GameObject* enemy : Enemies()) {
    const bool known = std::any_of(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.enemy.get() == enemy; });
    if (!known && enemy->GetComponent<game::EnemyDamageHandler>()) {
      seen_.push_back({Ref<GameObject>(enemy)});
      ++spawns;
    }
  }
  Transform& player = fw::LocalPlayer::Of(*world_)->transform();
  for (Seen& s : seen_) {
    auto* health = s.enemy ? s.enemy->GetComponent<game::EnemyDamageHandler>() : nullptr;
    if (!s.dead && health && ++s.frames >= lifeFrames) health->Damage(fw::DamageInfo(health->currentHealth + 1, &player));
    if (!s.dead && (!health || health->isDead)) {
      s.dead = true;
      ++deaths;
    }
  }
  seen_.erase(std::remove_if(seen_.begin(), seen_.end(), [](const Seen& s) { return s.dead && !s.enemy; }), seen_.end());
  Step();
}

}  // namespace bench
