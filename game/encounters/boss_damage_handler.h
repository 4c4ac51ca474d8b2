#pragma once

#include "game/encounters/enemy_damage_handler.h"

namespace game {

// A boss's health: an enemy's, which tells the boss once, by the named message "Phase2Reached",
// when a hit leaves it alive at half its health or less.
class BossDamageHandler : public EnemyDamageHandler {
  UC_COMPONENT(BossDamageHandler, EnemyDamageHandler)

public:
  using EnemyDamageHandler::Damage;

  void Fields(engine::FieldVisitor& v) override;
  void Damage(const fw::DamageInfo& hit) override;
  bool phase2() const { return phase2Reached; }

private:
  bool phase2Reached = false;
};

}  // namespace game
