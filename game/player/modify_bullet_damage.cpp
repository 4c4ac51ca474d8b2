/*
 * Raises the linked bullet's damage once, on starting; without a bullet or a manager nothing
 * changes.
 */
#include "game/player/modify_bullet_damage.h"

#include "game/flow/game_manager.h"

namespace game {

void ModifyBulletDamage::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("bullet", bullet);
  v("damageCoefcient", damageCoefcient, engine::Range(0, 1000));
}

void ModifyBulletDamage::Start() {
  GameManager* manager = GameManager::instance();
  // A coefficient of 0.5 at level 4 adds 2.
  if (bullet && manager) bullet->damage += damageCoefcient * static_cast<float>(manager->SkillLevel(Skills::Damage));
}

}  // namespace game
