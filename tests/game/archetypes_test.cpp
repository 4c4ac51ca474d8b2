/*
 * Checks which state each kind of enemy picks when a notification arrives, mostly as tables of
 * state, notification, distance and expected next state. ExpectDecisions plays a table on a live
 * enemy without running frames, so the tables test the decisions alone. Around them, tests that do
 * run frames cover first states, stopping, repeated fights and the turret's full cycle. Distances
 * come in pairs such as 2 and 2.01 to pin down which side of a limit includes the limit itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy_fixture.h"
#include "game/ai/ai_states.h"
#include "game/ai/charge_ai.h"
#include "game/ai/flying_shooting_ai.h"
#include "game/ai/leapin_enemy_ai.h"
#include "game/ai/melee_ai.h"
#include "game/ai/ranged_melee_leap_ai.h"
#include "game/ai/shoot_ai.h"
#include "game/ai/shoot_and_melee_ai.h"
#include "game/ai/stationary_shooting_enemy_ai.h"

namespace {

using namespace enemytest;
using game::AIState;
using game::AIStateMachine;
using game::AIStates;

// Names the machine method a table row calls. NoticeName and ExpectDecisions both switch over it,
// so a new value needs a case in each.
enum class Notice { PlayerClose, ChaseFinished, TurnFinished, AttackFinished };

const char* NoticeName(Notice n) {
  switch (n) {
    case Notice::PlayerClose: return "PlayerClose";
    case Notice::ChaseFinished: return "ChaseFinished";
    case Notice::TurnFinished: return "TurnFinished";
    case Notice::AttackFinished: return "AttackFinished";
  }
  return "";
}

// One row of a kind's decision table: in state `from`, with the player `d` straight ahead, the
// notification leads to `to` (`from` itself: nothing changes).
struct Row {
  AIState* from;
  Notice notice;
  float d;
  AIState* to;
};

// Forces the starting state again for every row, so a row does not depend on where the one before
// it ended. The player is placed along the enemy's current facing, which keeps angle tests out of
// the result. States are compared by name, so a mismatch prints readable text.
void ExpectDecisions(Arena& arena, AIStateMachine& ai, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.from->name()) + ", " + NoticeName(row.notice) + " at d = " + std::to_string(row.d));
    ai.ChangeState(*row.from);
    arena.PlayerAt(ai, row.d, ai.transform().forward());
    switch (row.notice) {
      case Notice::PlayerClose: EXPECT_TRUE(ai.PlayerClose()) << "these kinds answer true in every case"; break;
      case Notice::ChaseFinished: ai.ChaseFinished(); break;
      case Notice::TurnFinished: ai.TurnFinished(); break;
      case Notice::AttackFinished: ai.AttackFinished(); break;
    }
    EXPECT_STREQ(StateName(ai), row.to->name());
  }
}

// Short names that keep the tables readable. They point at the same shared state objects that
// currentState points at, so comparing pointers is enough.
AIState* const chase = &AIStates::chasePlayer;
AIState* const timedChase = &AIStates::timedChasePlayer;
AIState* const turn = &AIStates::turnToAttack;
AIState* const melee = &AIStates::meleeAttack;
AIState* const ranged = &AIStates::rangedAttack;
AIState* const leap = &AIStates::leapAttack;
AIState* const charge = &AIStates::charge;
AIState* const flyChase = &AIStates::flyChase;

TEST(Archetypes, MeleeAIWalksUpStopsDeadAndStrikesWhileClose) {
  Arena arena;
  arena.AddPlayer({0, 1, 10});
  auto* ai = arena.AddEnemy<game::MeleeAI>({0, 0, 0});
  arena.Frames(1);
  EXPECT_EQ(ai->currentState, chase) << "first frame";
  // The limit of 2 counts as close both when walking up and after a strike. Once the turn has
  // finished the strike follows at any distance, as the row at 5 shows.
  ExpectDecisions(arena, *ai,
                  {{chase, Notice::PlayerClose, 2.01f, chase},
                   {chase, Notice::PlayerClose, 2, turn},
                   {turn, Notice::TurnFinished, 5, melee},
                   {melee, Notice::AttackFinished, 1.99f, turn},
                   {melee, Notice::AttackFinished, 2, turn},
                   {melee, Notice::AttackFinished, 2.01f, chase}});

  // Gives the enemy time to pick up speed, so that the velocity of zero checked below is a real
  // stop.
  arena.PlayerAt(*ai, 6);
  arena.Frames(20);
  ASSERT_EQ(ai->currentState, chase);
  ASSERT_GT(math::SqrMagnitude(ai->agent->velocity()), 1.0f);
  arena.PlayerAt(*ai, 1.5f);
  arena.Frames(1);
  EXPECT_EQ(ai->currentState, turn);
  EXPECT_EQ(ai->agent->velocity(), Vector3(0, 0, 0)) << "stopped dead in the frame it turned";
  EXPECT_FALSE(ai->agent->hasPath());
}

TEST(Archetypes, ShootersTurnAndShootByTheirDistances) {
  Arena arena;
  arena.AddPlayer({0, 1, 10});
  auto tune = [](AIStateMachine& tuned) {
    tuned.maximumAproachDistance = 8;
    // Longer than the single frame run below, so the first chases are still going when they are
    // checked.
    tuned.movementTime = 5;
  };
  auto* shooter = arena.AddEnemy<game::ShootAI>({-6, 0, 0}, tune);
  auto* mixed = arena.AddEnemy<game::ShootAndMeleeAI>({6, 0, 0}, tune);
  auto* flyer = arena.AddEnemy<game::FlyingShootingAI>({0, 1, -6}, tune, {.flying = true});
  arena.Frames(1);
  EXPECT_EQ(shooter->currentState, timedChase);
  EXPECT_EQ(mixed->currentState, timedChase);
  EXPECT_EQ(flyer->currentState, flyChase);
  // Shared by the three kinds: up to and including 2 they strike, and beyond it they shoot.
  const std::vector<Row> turnThenAttack = {{turn, Notice::TurnFinished, 2, melee}, {turn, Notice::TurnFinished, 2.01f, ranged}};
  {
    SCOPED_TRACE("ShootAI");
    ExpectDecisions(arena, *shooter, turnThenAttack);
    // After a shot the limit is maximumAproachDistance, and here it is not included: 7.99 turns
    // for another shot, while 8 goes back to the chase.
    ExpectDecisions(arena, *shooter,
                    {{timedChase, Notice::ChaseFinished, 20, turn},
                     {ranged, Notice::AttackFinished, 7.99f, turn},
                     {ranged, Notice::AttackFinished, 8, timedChase},
                     {melee, Notice::AttackFinished, 1, turn}});
  }
  {
    SCOPED_TRACE("ShootAndMeleeAI");
    ExpectDecisions(arena, *mixed, turnThenAttack);
    // This kind measures against the melee distance after a shot too, so 2.01 already sends it
    // chasing although the approach distance is 8. The mid-range test below shows the same
    // difference over a whole fight.
    ExpectDecisions(arena, *mixed,
                    {{timedChase, Notice::ChaseFinished, 20, turn},
                     {melee, Notice::AttackFinished, 2, turn},
                     {ranged, Notice::AttackFinished, 2.01f, timedChase}});
  }
  {
    SCOPED_TRACE("FlyingShootingAI");
    ExpectDecisions(arena, *flyer, turnThenAttack);
    ExpectDecisions(arena, *flyer,
                    {{flyChase, Notice::ChaseFinished, 20, turn},
                     {ranged, Notice::AttackFinished, 7.99f, turn},
                     {ranged, Notice::AttackFinished, 8, flyChase}});
  }
}

// How often each kind goes back to its timed chase in ten seconds of a fight at mid range.
int ChasesWhileStandingAtMidRange(bool shootAndMelee) {
  Arena arena;
  arena.AddPlayer({0, 1, 20});
  auto tune = [](AIStateMachine& tuned) {
    tuned.maximumAproachDistance = 8;
    tuned.movementTime = 0.5f;
    tuned.maximumTimeToTurn = 0.5f;
    tuned.rangedAttackTime = 0.3f;
    tuned.minimumAttackAngle = 10;
  };
  // The cast gives both branches one pointer type; the conditional operator cannot find one for
  // two unrelated derived classes by itself.
  AIStateMachine* ai = shootAndMelee ? static_cast<AIStateMachine*>(arena.AddEnemy<game::ShootAndMeleeAI>({0, 0, 0}, tune))
                                     : arena.AddEnemy<game::ShootAI>({0, 0, 0}, tune);
  arena.Frames(1);
  // Skips the opening timed chase, so only returns to it are counted.
  ai->ChangeState(AIStates::turnToAttack);
  int chases = 0;
  const AIState* last = ai->currentState;
  for (int frame = 0; frame < 600; ++frame) {
    // Set again before each frame, because the enemy moves while it chases. A distance of 5 is
    // under 8, so ShootAI turns and shoots again, but over 2, so ShootAndMeleeAI chases.
    arena.PlayerAt(*ai, 5);  // between C and A whatever the enemy does
    arena.Frames(1);
    if (ai->currentState != last && ai->currentState == timedChase) ++chases;
    last = ai->currentState;
  }
  return chases;
}

TEST(Archetypes, AtMidRangeAShooterKeepsShootingWhileTheMixedKindChasesAfterEveryShot) {
  EXPECT_EQ(ChasesWhileStandingAtMidRange(false), 0);
  // A lower bound, because creation lengthens the shot by a random amount. With a whole second
  // added, a round takes at most about 0.5 + 0.5 + 0.3 + 1 = 2.3 s, which still fits four times
  // into ten seconds.
  EXPECT_GE(ChasesWhileStandingAtMidRange(true), 4);
}

TEST(Archetypes, ChargeAIChargesThroughThePlayerOnlyWhenTheLaneIsFree) {
  Arena arena;
  arena.AddPlayer({0, 1, 10});
  // Starting at z = -8 leaves floor ahead for the charge: a player 10 units in front stands near z
  // = 2, and the point five units further on is near z = 7.
  auto* ai = arena.AddEnemy<game::ChargeAI>({0, 0, -8}, [](AIStateMachine& tuned) {
    tuned.leapMinRange = 4;
    tuned.leapMaxRange = 10;
  });
  arena.Frames(1);
  EXPECT_EQ(ai->currentState, chase);
  // The charge range includes both its ends, 4 and 10. Between 2 and 4 the enemy is too far to
  // strike and too near to charge, so at 3 it goes on chasing.
  ExpectDecisions(arena, *ai,
                  {{chase, Notice::PlayerClose, 3.99f, chase},
                   {chase, Notice::PlayerClose, 4, turn},
                   {chase, Notice::PlayerClose, 10, turn},
                   {chase, Notice::PlayerClose, 10.01f, chase},
                   {chase, Notice::PlayerClose, 2, turn},
                   {turn, Notice::TurnFinished, 2, melee},
                   {turn, Notice::TurnFinished, 3, chase},
                   {turn, Notice::TurnFinished, 12, chase},
                   {charge, Notice::AttackFinished, 6, turn},
                   {melee, Notice::AttackFinished, 2, turn},
                   {melee, Notice::AttackFinished, 3, chase}});

  // Kept out of the table because the target chosen for the charge has to be checked along with
  // the state.
  ai->ChangeState(AIStates::turnToAttack);
  arena.PlayerAt(*ai, 6);
  ai->TurnFinished();
  ASSERT_EQ(ai->currentState, charge);
  const Vector3 beyond = arena.player().position() + ai->transform().forward() * 5.0f;
  EXPECT_LT(math::Distance(ai->waypoint, beyond), 1.0f) << "the charge runs five units past the player";

  // Facing the floor's edge: the point five units past the player is off the walkable floor.
  ai->ChangeState(AIStates::chasePlayer);
  // From z = 10 the player stands near z = 16 and the end of the charge would be near z = 21.
  ai->transform().SetPosition({0, 0, 10});
  arena.PlayerAt(*ai, 6);
  EXPECT_FALSE(ai->ChargeLaneFree());
  ai->PlayerClose();
  EXPECT_EQ(ai->currentState, chase) << "no charge towards the edge: it keeps chasing";
}

TEST(Archetypes, LeapinEnemyAILeapsOnlyInRangeFacingAndWithAClearView) {
  Arena arena;
  arena.AddPlayer({0, 1, 10});
  auto* ai = arena.AddEnemy<game::LeapinEnemyAI>({0, 0, -8}, [](AIStateMachine& tuned) {
    tuned.leapMinRange = 4;
    tuned.leapMaxRange = 10;
    tuned.minimumAttackAngle = 30;
  });
  arena.Frames(1);
  EXPECT_EQ(ai->currentState, chase);
  // In range this kind leaps straight from the chase, without the turn that ChargeAI makes first.
  // The row that starts and ends in leap shows that AttackFinished does not cut a leap short.
  ExpectDecisions(arena, *ai,
                  {{chase, Notice::PlayerClose, 3.99f, chase},
                   {chase, Notice::PlayerClose, 6, leap},
                   {chase, Notice::PlayerClose, 10.01f, chase},
                   {chase, Notice::PlayerClose, 2, turn},
                   {turn, Notice::TurnFinished, 2, melee},
                   {turn, Notice::TurnFinished, 2.01f, chase},
                   {leap, Notice::AttackFinished, 6, leap},
                   {melee, Notice::AttackFinished, 2, turn},
                   {melee, Notice::AttackFinished, 3, chase}});

  ai->ChangeState(AIStates::chasePlayer);
  arena.PlayerAt(*ai, 6, math::Euler(0, 45, 0) * ai->transform().forward());
  EXPECT_FALSE(ai->LeapPossible()) << "45 degrees off its facing";
  // With minimumAttackAngle at 30, an offset of 25 degrees passes where 45 did not.
  arena.PlayerAt(*ai, 6, math::Euler(0, 25, 0) * ai->transform().forward());
  EXPECT_TRUE(ai->LeapPossible());

  // Puts distance and angle back in order, so the wall is the only thing that can prevent the
  // leap. It stands halfway to the player and reaches from 0.5 below the enemy's base to 2.5 above
  // it.
  arena.PlayerAt(*ai, 6, ai->transform().forward());
  GameObject* wall = arena.AddBox("Wall", ai->transform().position() + ai->transform().forward() * 3.0f + Vector3(0, 1, 0), {4, 3, 0.3f});
  EXPECT_FALSE(ai->viewClear()) << "the sweep meets the wall before the player's Trigger";
  ai->PlayerClose();
  EXPECT_EQ(ai->currentState, chase) << "no leap through a wall";
  arena.world.Destroy(*wall);
}

TEST(Archetypes, RangedMeleeLeapAIPicksItsAttackByDistanceAlone) {
  Arena arena;
  arena.AddPlayer({0, 1, 10});
  auto* ai = arena.AddEnemy<game::RangedMeleeLeapAI>({0, 0, 0}, [](AIStateMachine& tuned) {
    tuned.leapMaxRange = 6;
    tuned.movementTime = 5;
  });
  arena.Frames(1);
  EXPECT_EQ(ai->currentState, timedChase);
  // Up to 2 it strikes, up to 6 it leaps, and beyond that it shoots. After an attack the same 6
  // decides between turning again and another timed chase.
  ExpectDecisions(arena, *ai,
                  {{timedChase, Notice::ChaseFinished, 20, turn},
                   {turn, Notice::TurnFinished, 2, melee},
                   {turn, Notice::TurnFinished, 2.01f, leap},
                   {turn, Notice::TurnFinished, 6, leap},
                   {turn, Notice::TurnFinished, 6.01f, ranged},
                   {ranged, Notice::AttackFinished, 6, turn},
                   {leap, Notice::AttackFinished, 6.01f, timedChase}});

  ai->ChangeState(AIStates::timedChasePlayer);
  // Cleared first, so that a true answer stored by the call would be noticed.
  ai->playerClose = false;
  arena.PlayerAt(*ai, 5);
  EXPECT_TRUE(ai->PlayerClose()) << "within leapMaxRange";
  EXPECT_EQ(ai->currentState, timedChase) << "the test itself switches nothing";
  EXPECT_FALSE(ai->playerClose) << "nor keeps its answer";
  arena.PlayerAt(*ai, 6.5f);
  EXPECT_FALSE(ai->PlayerClose());

  ai->leapMaxRange = 1;  // shorter than the melee distance: the melee test comes first
  // At 0.5 both the melee and the leap test would pass, so getting melee shows which is asked
  // first. At 1.5 only the melee test passes.
  ExpectDecisions(arena, *ai, {{turn, Notice::TurnFinished, 0.5f, melee}, {turn, Notice::TurnFinished, 1.5f, melee}});
}

TEST(Archetypes, ATurretWithoutLegsTurnsAndShootsForEver) {
  Arena arena;
  arena.AddPlayer({0, 1, -10});
  auto* turret = arena.AddEnemy<game::StationaryShootingEnemyAI>({0, 0, 0}, [](AIStateMachine& tuned) {
    tuned.maximumTimeToTurn = 0.5f;
    tuned.minimumAttackAngle = 5;
    tuned.meleeAttackTime = 0.3f;
  }, {.navigation = false});
  // Set after creation, which would otherwise add its random amount to this time.
  turret->rangedAttackTime = 0.3f;
  ASSERT_FALSE(turret->agent);
  const Vector3 standing = turret->transform().position();
  std::vector<std::string> seen;
  for (int frame = 0; frame < 240; ++frame) {
    // A turn and a shot take at most about 0.8 s, so the first two seconds hold full rounds at
    // long range. Moving the player to 1.5, inside the melee distance, then makes a later turn end
    // in a strike.
    if (frame == 120) arena.PlayerAt(*turret, 1.5f, turret->transform().forward());
    arena.Frames(1);
    // Adds a name only when it differs from the last one, so the list holds the order of states
    // and not one entry per frame.
    if (seen.empty() || seen.back() != StateName(*turret)) seen.push_back(StateName(*turret));
  }
  ASSERT_GE(seen.size(), 6u);
  EXPECT_EQ(seen[0], "TurnToAttack");
  EXPECT_EQ(seen[1], "RangedAttack");
  EXPECT_EQ(seen[2], "TurnToAttack");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "MeleeAttackState"), seen.end()) << "close up it strikes";
  EXPECT_EQ(turret->transform().position(), standing) << "it never moves";
}

}  // namespace
