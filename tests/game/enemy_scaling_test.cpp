/*
 * Checks how EnemyScaling turns authored speed, health, damage and turn speed into a floor's
 * values, using one table row per difficulty plus an out-of-range one.
 */
#include <gtest/gtest.h>

#include "game/ai/enemy_scaling.h"

namespace {

using game::Difficulty;
using game::EnemyScaling;
using game::FloorModifier;

TEST(EnemyScaling, WorkedNumbersOfEachDifficulty) {
  struct Case {
    Difficulty difficulty;
    float authoredSpeed, bonus;
    FloorModifier floor;
    float speed, health, damage;  // for authored health 100 and damage 10
  };
  // The Easy row works out as speed (3.5 + 0.5) * 1.5 = 6, health 100 * 1.25 = 125 and damage 10 +
  // 5 = 15. Normal adds the floor's speed last, 2 * 1.75 + 0.5 = 4, while Hard adds the floor's
  // health first, (100 + 20) * 3 = 360.
  const Case cases[] = {
      {Difficulty::VeryEasy, 3.5f, 0.25f, {}, 3.75f, 100, 10},
      {Difficulty::Easy, 3.5f, 0.5f, {5, 0, 0}, 6, 125, 15},
      {Difficulty::Normal, 2, 0, {0, 0.5f, 0}, 4, 200, 10},
      {Difficulty::Hard, 3.5f, 0.5f, {0, 0, 20}, 10, 360, 10},
      {Difficulty::Nightmare, 3.5f, 0.5f, {0, 1, 0}, 13, 450, 10},
      {static_cast<Difficulty>(7), 3.5f, 0.5f, {0, 1, 10}, 5, 110, 10},  // no such difficulty: no factor
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.difficulty));
    const EnemyScaling scaling = EnemyScaling::ForDifficulty(c.difficulty, c.floor);
    EXPECT_FLOAT_EQ(scaling.AgentSpeed(c.authoredSpeed, c.bonus), c.speed) << "the bonus is multiplied, the floor's amount is not";
    EXPECT_FLOAT_EQ(scaling.MaxHealth(100), c.health) << "the floor's amount is added before the factor";
    EXPECT_FLOAT_EQ(scaling.AttackDamage(10), c.damage) << "attack damage takes the floor, never the difficulty";
    EXPECT_FLOAT_EQ(scaling.TurnSpeed(15), 15 + c.floor.enemySpeed);
  }
}

}  // namespace
