#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider.h"
#include "framework/damage/player_damage_handler.h"
#include "framework/player/local_player.h"
#include "game/ai/ai_state.h"
#include "game/ai/ai_states.h"
#include "game/ai/cyclops.h"
#include "game/encounters/enemy_damage_handler.h"
#include "game_fixture.h"

namespace {

using namespace gametest;
using game::AIStates;

// Every enemy kind as it ships, brought into the first floor's starting room with the player: its
// clips must call its attacks, its attacks must reach the player, and it must stay where it can be.
struct Kind {
  const char* name;
  bool melee, ranged, leap, flies;
  const char* stomp = nullptr;  // what a boss's stomp brings: "stones" or "enemies"
};

class EnemyKinds : public ::testing::TestWithParam<Kind> {
protected:
  void SetUp() override {
    game.Load("Floor");
    game.Frames(5);
    player = fw::LocalPlayer::Of(game.world);
    ASSERT_NE(player, nullptr);
    room = GameWorld::Manager().dungeonLayout.front().room->transform().position();
    player->SetPosition(room + Vector3(0, 1, -3));
    game.Frames(2);
    player->damageHandler()->damaged.Add([this](const fw::DamageInfo&, float) { ++hits; });
    enemy = game.Place(GetParam().name, room + Vector3(0, 0, 2));
    ASSERT_NE(enemy, nullptr);
    mind = enemy->GetComponent<game::AIStateMachine>();
    ASSERT_NE(mind, nullptr);
    game.Frames(1);  // its first frame picks its first state (a boss, its first move)
  }

  // Stands the player `distance` in front of the enemy, the enemy facing it, and starts `state`.
  void Attack(game::AIState& state, float distance) {
    mind->ChangeState(AIStates::turnToAttack);
    const Vector3 at = enemy->transform().position();
    player->SetPosition(Vector3(at.x, room.y + 1, at.z - distance));
    enemy->transform().LookAt(Vector3(at.x, at.y, at.z - distance));
    player->SetHealth(player->maxHealth());
    hits = 0;
    mind->ChangeState(state);
  }
  // Frames until the player is hit (or the time is up); the player is kept alive meanwhile.
  bool HitWithin(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && hits == 0; ++frame) game.Frames(1);
    return hits > 0;
  }

  GameWorld game;
  fw::LocalPlayer* player = nullptr;
  Vector3 room;
  GameObject* enemy = nullptr;
  game::AIStateMachine* mind = nullptr;
  int hits = 0;
};

TEST_P(EnemyKinds, FightsAsItsKindAndStaysWhereItCanBe) {
  const Kind& kind = GetParam();
  if (kind.melee) {
    Attack(AIStates::meleeAttack, 1.4f);
    EXPECT_TRUE(HitWithin(mind->meleeAttackTime + 0.5f)) << "its swing lands on a player standing in reach";
  }
  if (kind.ranged) {
    Attack(AIStates::rangedAttack, 7);
    EXPECT_TRUE(HitWithin(8)) << "its shots reach a player standing still";
  }
  if (kind.leap) {
    Attack(AIStates::leapAttack, 4);
    EXPECT_TRUE(HitWithin(1.5f)) << "its leap ends in a strike";
  }
  if (kind.stomp) {
    auto* boss = enemy->GetComponent<game::Cyclops>();
    ASSERT_NE(boss, nullptr);
    int before = 0;
    game.world.VisitObjects([&](GameObject& o) { return before += o.name() == "FallingStone" && o.activeSelf(), true; });
    boss->SetCurrentMove(game::CyclopsMoves::StompFloor);
    game.Seconds(1);
    int stones = 0;
    game.world.VisitObjects([&](GameObject& o) { return stones += o.name() == "FallingStone" && o.activeSelf(), true; });
    if (std::string(kind.stomp) == "stones") {
      EXPECT_GE(stones - before, 10) << "the stomp brings the ceiling down";
    } else {
      EXPECT_EQ(boss->calledIn().size(), 3u) << "the stomp calls enemies in";
    }
  }

  // Left to itself for a while: it keeps acting, on the walkable floor or in the air above it.
  player->SetPosition(room + Vector3(0, 1, -4));
  player->SetHealth(player->maxHealth());
  float lowest = 1e9f, highest = -1e9f;
  for (int frame = 0; frame < 360; ++frame) {
    game.Frames(1);
    const float y = enemy->transform().position().y - room.y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    if (player->health() < 40) player->SetHealth(player->maxHealth());
  }
  EXPECT_NE(mind->currentState, nullptr) << "still in some state";
  EXPECT_GE(lowest, -0.05f) << "never below the floor";
  if (kind.flies) {
    EXPECT_LE(highest, 4.0f) << "under the ceiling";
  } else if (mind->agent) {
    EXPECT_TRUE(mind->agent->isOnNavMesh());
    EXPECT_LE(highest, 0.3f) << "on the floor";
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EnemyKinds,
                         ::testing::Values(Kind{"enemies/ghoul", true, false, false, false},
                                           Kind{"enemies/cultist", true, true, false, false},
                                           Kind{"enemies/skeleton_archer", true, true, false, false},
                                           Kind{"enemies/brute", true, false, false, false},
                                           Kind{"enemies/hound", true, false, true, false},
                                           Kind{"enemies/imp", true, true, true, false},
                                           Kind{"enemies/eye", false, true, false, true},
                                           Kind{"enemies/totem", true, true, false, false},
                                           Kind{"enemies/bosses/cyclops", true, true, false, false, "stones"},
                                           Kind{"enemies/bosses/broodmother", true, true, false, false, "enemies"},
                                           Kind{"enemies/bosses/bone_colossus", true, true, false, false, "stones"},
                                           Kind{"enemies/bosses/archfiend", true, true, false, false, "enemies"}),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                           std::string name = param.param.name;
                           return name.substr(name.rfind('/') + 1);
                         });

// Walking up to a player who stands still, a kind that fights on foot stops at its reach, its body
// clear of the player's, so the player's eye never ends up in it. (A charge runs through the
// player by its rule, and a boss keeps to its own moves: neither is held to this.)
class WalkingKinds : public EnemyKinds {};

TEST_P(WalkingKinds, WalkingUpItStopsAtItsReachClearOfThePlayersBody) {
  const Kind& kind = GetParam();
  const float bodies = enemy->GetComponent<engine::CapsuleCollider>()->radius +
                       player->GetComponent<engine::CapsuleCollider>()->radius;
  float nearest = 1e9f;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    player->SetHealth(player->maxHealth());
    game.Frames(1);
    const Vector3 a = enemy->transform().position(), b = player->transform().position();
    nearest = std::min(nearest, glm::length(engine::Vector2(a.x - b.x, a.z - b.z)));
  }
  EXPECT_GT(nearest, bodies + 0.3f) << "its body came within " << nearest << " m of the player's";
  if (!kind.ranged) EXPECT_LT(nearest, mind->closeProximityDistance + 0.5f) << "it came up to strike";
}

INSTANTIATE_TEST_SUITE_P(Shipped, WalkingKinds,
                         ::testing::Values(Kind{"enemies/ghoul", true, false, false, false},
                                           Kind{"enemies/cultist", true, true, false, false},
                                           Kind{"enemies/skeleton_archer", true, true, false, false},
                                           Kind{"enemies/hound", true, false, true, false},
                                           Kind{"enemies/imp", true, true, true, false}),
                         [](const ::testing::TestParamInfo<Kind>& param) {
                           std::string name = param.param.name;
                           return name.substr(name.rfind('/') + 1);
                         });

}  // namespace
