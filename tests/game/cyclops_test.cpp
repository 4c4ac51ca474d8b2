/*
 * Plays a boss enemy in a small built room and checks how it picks moves, changes state and calls
 * in help. Moves are drawn from a bag that is refilled when empty, and each move has a time budget
 * whose countdown the tests watch to notice a new draw. Some tests run frames and record the
 * draws; others set a move and send a notification by hand, so that one transition is seen alone.
 * The room must run one frame before a test relies on the first move or on the points the boss
 * looks up by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "enemy_fixture.h"
#include "engine/render_data/camera.h"
#include "framework/object_pool.h"
#include "game/ai/ai_states.h"
#include "game/ai/cyclops.h"
#include "game/ai/strafe_shoot_ai.h"
#include "services/camera_shake.h"

namespace {

using namespace enemytest;
using game::AIStates;
using game::Cyclops;
using game::CyclopsMoves;

// The boss's room: a throwing spot and a folder of drop points (the folder itself and 14 children).
struct BossArena {
  Arena arena;
  GameObject* drops = nullptr;
  Cyclops* boss = nullptr;

  // The throwing spot and the drop points are created before the boss, which is given just their
  // names. tune runs after the defaults below, so a test can override any of them.
  explicit BossArena(const std::function<void(Cyclops&)>& tune = {}, uint64_t seed = 21) : arena(seed) {
    arena.AddPlayer({0, 1, 8});
    arena.world.CreateObject("ThrowSpot")->transform().SetPosition({-6, 0, -6});
    drops = arena.world.CreateObject("Drops");
    drops->transform().SetPosition({0, 5, 0});
    for (int i = 0; i < 14; ++i) {
      GameObject* point = arena.world.CreateObject("Drop", &drops->transform());
      // Remainder and whole-number division lay the children on a grid five wide with a spacing of
      // 2: i = 13 gives x = 3 * 2 - 4 = 2 and z = 2 * 2 - 2 = 2.
      point->transform().SetLocalPosition({static_cast<float>(i % 5) * 2 - 4, 0, static_cast<float>(i / 5) * 2 - 2});
    }
    boss = arena.AddEnemy<Cyclops>({0, 0, -4}, [&](Cyclops& c) {
      c.BossSpawnPointName = "ThrowSpot";
      c.SpawnablesFolderName = "Drops";
      // Short budgets keep the tests quick, and the frame counts and minimum numbers of draws
      // further down depend on them.
      c.goAndThrowShitTime = 1;
      c.chaseAndThrowShitTime = 1;
      c.chaseAndMeleeTime = 1;
      c.leapTime = 0.5f;
      c.movementTime = 0.5f;
      c.maximumTimeToTurn = 0.3f;
      c.meleeAttackTime = 0.3f;
      // The distances 2.4, 2.5 and 2.51 used in the transition test are chosen around this value.
      c.closeProximityDistance = 2.5f;
      if (tune) tune(c);
    });
  }

  // The moves drawn over `seconds`, in order (a move drawn twice running counts twice).
  std::vector<CyclopsMoves> MovesOver(float seconds) {
    std::vector<CyclopsMoves> drawn;
    // Starting from the running timer leaves out the move already under way; the first one
    // recorded is the next draw.
    float left = boss->moveTimeLeft();
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      arena.Frames(1);
      // The timer counts down, so a rise from one frame to the next means a new budget and thus a
      // new draw. Comparing the moves themselves would miss the same move drawn twice in a row.
      if (boss->moveTimeLeft() > left) drawn.push_back(boss->currentMove());
      left = boss->moveTimeLeft();
    }
    return drawn;
  }
};

// A multiset ignores the order of the draws but keeps repeats, so a bag with one move twice and
// another missing does not compare equal.
std::multiset<CyclopsMoves> Bag(std::initializer_list<CyclopsMoves> moves) { return moves; }

TEST(Cyclops, DrawsEveryPhaseOneMoveOnceBeforeDrawingAgain) {
  BossArena room;
  room.arena.Frames(1);
  EXPECT_GT(room.boss->moveTimeLeft(), 0) << "the first move is drawn in the first frame";
  EXPECT_EQ(room.boss->waypoint, Vector3(-6, 0, -6)) << "the throwing spot";
  EXPECT_EQ(room.boss->dropPointCount(), 15u) << "the folder and everything below it";
  // 570 frames at about one second a move. With nine draws the loop below checks two whole bags,
  // draws 2 to 4 and 5 to 7.
  const std::vector<CyclopsMoves> drawn = room.MovesOver(9.5f);
  ASSERT_GE(drawn.size(), 9u);
  const auto phaseOne = Bag({CyclopsMoves::ChaseAndMelee, CyclopsMoves::ChaseAndThrowShit, CyclopsMoves::GoAndThrowShit});
  // The move of the first frame opened the first bag: the two recorded next complete it.
  for (size_t start = 2; start + 3 <= drawn.size(); start += 3) {
    EXPECT_EQ(Bag({drawn[start], drawn[start + 1], drawn[start + 2]}), phaseOne) << "bag from draw " << start;
  }
}

TEST(Cyclops, EachMoveStartsItsStateAndAnswersItsNotifications) {
  BossArena room;
  room.arena.Frames(1);
  Cyclops& boss = *room.boss;
  // One transition: during move, in state from, with the player at distance d, the notification
  // notice must leave the boss in state to.
  struct Row {
    CyclopsMoves move;
    const game::AIState* from;
    void (Cyclops::*notice)();
    float d;
    const game::AIState* to;
  };
  const game::AIState* turn = &AIStates::turnToAttack;
  const game::AIState* ranged = &AIStates::rangedAttack;
  const game::AIState* melee = &AIStates::meleeAttack;
  // At 2.4 the boss treats the player as near and at exactly 2.5 as far, so these choices need a
  // distance strictly below closeProximityDistance. Rows with the same state on both sides check
  // that a notification is ignored.
  const Row rows[] = {
      {CyclopsMoves::GoAndThrowShit, &AIStates::moveToWaypoint, &Cyclops::WaypointReached, 9, turn},
      {CyclopsMoves::GoAndThrowShit, turn, &Cyclops::TurnFinished, 1, ranged},
      {CyclopsMoves::GoAndThrowShit, ranged, &Cyclops::AttackFinished, 9, turn},
      {CyclopsMoves::ChaseAndThrowShit, &AIStates::timedChasePlayer, &Cyclops::ChaseFinished, 9, turn},
      {CyclopsMoves::ChaseAndThrowShit, turn, &Cyclops::TurnFinished, 2.4f, melee},
      {CyclopsMoves::ChaseAndThrowShit, turn, &Cyclops::TurnFinished, 2.5f, ranged},
      {CyclopsMoves::ChaseAndThrowShit, ranged, &Cyclops::AttackFinished, 2.4f, turn},
      {CyclopsMoves::ChaseAndThrowShit, ranged, &Cyclops::AttackFinished, 2.5f, &AIStates::timedChasePlayer},
      {CyclopsMoves::ChaseAndThrowShit, &AIStates::timedChasePlayer, &Cyclops::WaypointReached, 9, &AIStates::timedChasePlayer},
      {CyclopsMoves::ChaseAndMelee, &AIStates::chasePlayer, &Cyclops::ChaseFinished, 9, turn},
      {CyclopsMoves::ChaseAndMelee, turn, &Cyclops::TurnFinished, 9, melee},
      {CyclopsMoves::ChaseAndMelee, melee, &Cyclops::AttackFinished, 2.4f, turn},
      {CyclopsMoves::ChaseAndMelee, melee, &Cyclops::AttackFinished, 2.5f, &AIStates::chasePlayer},
      {CyclopsMoves::StompFloor, &AIStates::stompAttack, &Cyclops::AttackFinished, 1, &AIStates::stompAttack},
      {CyclopsMoves::StompFloor, &AIStates::stompAttack, &Cyclops::TurnFinished, 1, &AIStates::stompAttack},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(game::UcEnumDesc(static_cast<CyclopsMoves*>(nullptr))->NameOf(static_cast<int>(row.move))) +
                 " from " + row.from->name() + " at d = " + std::to_string(row.d));
    boss.SetCurrentMove(row.move);
    EXPECT_EQ(boss.currentMove(), row.move);
    // Setting the move has already started its opening state, so a change is forced just for rows
    // that begin later in the move. The cast is needed because the table points to const states
    // and ChangeState takes a non-const one.
    if (boss.currentState != row.from) boss.ChangeState(*const_cast<game::AIState*>(row.from));
    // No frame runs between placing the player and the notification, so neither of them can move
    // and alter the distance.
    room.arena.PlayerAt(boss, row.d, boss.transform().forward());
    (boss.*row.notice)();
    EXPECT_STREQ(StateName(boss), row.to->name());
  }

  // Close during a chase: the melee chase stops and turns; the throwing chase lets its timer end it.
  boss.SetCurrentMove(CyclopsMoves::ChaseAndMelee);
  // Here 2.5 itself counts as close and 2.51 does not, unlike the choices in the table, where 2.5
  // is already far.
  room.arena.PlayerAt(boss, 2.5f, boss.transform().forward());
  EXPECT_TRUE(boss.PlayerClose());
  EXPECT_EQ(boss.currentState, turn);
  EXPECT_FALSE(boss.agent->hasPath());
  boss.SetCurrentMove(CyclopsMoves::ChaseAndThrowShit);
  // The result says whether the player is close, not whether the state changed: it is true here
  // although the chase goes on.
  EXPECT_TRUE(boss.PlayerClose());
  EXPECT_EQ(boss.currentState, &AIStates::timedChasePlayer);
  room.arena.PlayerAt(boss, 2.51f, boss.transform().forward());
  EXPECT_FALSE(boss.PlayerClose());
}

TEST(Cyclops, HalfHealthStompsAtOnceAndThePhaseTwoListFollowsTheLeftovers) {
  BossArena room;
  room.arena.Frames(1);
  Cyclops& boss = *room.boss;
  boss.SetCurrentMove(CyclopsMoves::ChaseAndMelee);
  // A copy, because later draws take moves out of the boss's own bag.
  const std::vector<CyclopsMoves> leftovers = boss.bag();
  boss.gameObject().SendMessage("Phase2Reached");
  EXPECT_TRUE(boss.inPhase2());
  EXPECT_EQ(boss.currentMove(), CyclopsMoves::StompFloor);
  EXPECT_EQ(boss.currentState, &AIStates::stompAttack);
  EXPECT_FLOAT_EQ(boss.moveTimeLeft(), boss.leapTime);
  EXPECT_EQ(boss.bag(), leftovers) << "what phase one left in the bag is still to come";

  // The forced stomp is already running and so is not recorded; the first entries are the
  // leftovers, and the three after them come from the first phase two bag.
  const std::vector<CyclopsMoves> drawn = room.MovesOver(12);
  // Guards the indexing below, which reads up to three entries past the leftovers.
  ASSERT_GE(drawn.size(), leftovers.size() + 3);
  EXPECT_EQ(std::multiset<CyclopsMoves>(drawn.begin(), drawn.begin() + static_cast<long>(leftovers.size())),
            std::multiset<CyclopsMoves>(leftovers.begin(), leftovers.end()));
  // Differs from the phase one bag in one move: the stomp takes the place of ChaseAndMelee.
  const auto phaseTwo = Bag({CyclopsMoves::ChaseAndThrowShit, CyclopsMoves::GoAndThrowShit, CyclopsMoves::StompFloor});
  const size_t refill = leftovers.size();
  EXPECT_EQ(Bag({drawn[refill], drawn[refill + 1], drawn[refill + 2]}), phaseTwo);
}

TEST(Cyclops, TheStompHoldsUntilItsBudgetAndShakesDownStonesOnDistinctPoints) {
  BossArena room;
  GameObject* camera = room.arena.world.CreateObject("Camera", &room.arena.player().root->transform());
  auto* shake = camera->AddComponent<services::CameraShake>();
  GameObject* stone = room.arena.AddTemplate("Stone");
  room.boss->stones = {stone};
  room.arena.Frames(1);
  Cyclops& boss = *room.boss;

  boss.SetCurrentMove(CyclopsMoves::StompFloor);
  room.arena.Frames(20);  // past leapTime's 0.5 s: AttackFinished every frame, to no effect
  EXPECT_EQ(boss.currentState, &AIStates::stompAttack);
  EXPECT_EQ(boss.currentMove(), CyclopsMoves::StompFloor);
  // At 60 frames a second the 20 frames above make a third of a second, and these bring the total
  // to about 0.58 s, beyond the 0.5 s of leapTime.
  room.arena.Frames(15);
  EXPECT_NE(boss.currentMove(), CyclopsMoves::StompFloor) << "the budget ran out: a new move";

  boss.SpawnStones();
  EXPECT_TRUE(shake->shaking());
  std::set<std::pair<float, float>> spots;
  int fallen = 0;
  room.arena.world.VisitObjects([&](GameObject& o) {
    if (o.name() != "Stone" || !o.activeSelf()) return true;
    ++fallen;
    spots.insert({o.transform().position().x, o.transform().position().z});
    EXPECT_EQ(o.transform().rotation(), math::kIdentity);
    return true;
  });
  EXPECT_GE(fallen, 10);
  EXPECT_LE(fallen, 14) << "at most all the points but one";
  EXPECT_EQ(spots.size(), static_cast<size_t>(fallen)) << "no point gets two stones";

  // Over many falls the count takes every value from ten to all the points but one.
  std::set<int> counts;
  // If the five counts are equally likely, the chance that 60 falls miss a given one is 0.8 to the
  // power of 60, about one in 650,000.
  for (int fall = 0; fall < 60; ++fall) {
    room.arena.world.VisitObjects([&](GameObject& o) {
      // Hides the stones of the fall before, so that the count below covers the new fall alone.
      if (o.name() == "Stone") o.SetActive(false);
      return true;
    });
    boss.SpawnStones();
    int down = 0;
    room.arena.world.VisitObjects([&](GameObject& o) {
      down += o.name() == "Stone" && o.activeSelf();
      return true;
    });
    counts.insert(down);
  }
  EXPECT_EQ(counts, (std::set<int>{10, 11, 12, 13, 14}));
}

TEST(Cyclops, ABossThatCallsInEnemiesStompsAgainOnlyOnceThoseAreGone) {
  // The run with no enemies is the control: it shows that ten seconds are long enough for a stomp
  // to be drawn, so its absence in the other run is due to the living enemies.
  for (const int called : {2, 0}) {
    SCOPED_TRACE(called);
    BossArena room([&](Cyclops& c) {
      c.bossThatSpawnsEnemies = true;
      c.numberOfEnemiesToSpawn = called;
      c.leapTime = 0.3f;
    });
    GameObject* minion = room.arena.AddLibraryTemplate("Minion");
    minion->AddComponent<game::EnemyDamageHandler>()->shouldSpawnBloodDecal = false;
    room.boss->enemiesToSpawn = {minion};
    room.arena.Frames(1);
    room.boss->gameObject().SendMessage("Phase2Reached");
    EXPECT_EQ(room.boss->currentMove(), CyclopsMoves::StompFloor) << "the forced stomp is never skipped";
    room.boss->SpawnEnemies();
    ASSERT_EQ(room.boss->calledIn().size(), static_cast<size_t>(called));

    const std::vector<CyclopsMoves> whileAlive = room.MovesOver(10);
    const bool stompedWhileAlive = std::count(whileAlive.begin(), whileAlive.end(), CyclopsMoves::StompFloor) > 0;
    EXPECT_EQ(stompedWhileAlive, called == 0) << (called ? "no stomp while its enemies are about" : "nothing to wait for");
    if (called == 0) continue;
    // Walks the boss's own list, so destroying an enemy must not shorten it; the list is emptied
    // later, by the stomp that is allowed again.
    for (const auto& enemy : room.boss->calledIn()) room.arena.world.Destroy(*enemy);
    const std::vector<CyclopsMoves> afterwards = room.MovesOver(10);
    EXPECT_GT(std::count(afterwards.begin(), afterwards.end(), CyclopsMoves::StompFloor), 0);
    EXPECT_TRUE(room.boss->calledIn().empty()) << "the allowed stomp clears the list";
  }
}

TEST(Cyclops, DeathTakesTheCalledInEnemiesWithIt) {
  BossArena room([](Cyclops& c) { c.numberOfEnemiesToSpawn = 3; });
  GameObject* minion = room.arena.AddLibraryTemplate("Minion");
  minion->AddComponent<game::EnemyDamageHandler>()->shouldSpawnBloodDecal = false;
  minion->AddComponent<game::StrafeShootAI>();
  room.boss->enemiesToSpawn = {minion};
  room.arena.Frames(1);
  room.boss->SpawnEnemies();
  ASSERT_EQ(room.boss->calledIn().size(), 3u);
  std::vector<game::EnemyDamageHandler*> minions;
  // Collected while all three exist. The second one is destroyed just below, so minions[1] must
  // not be read after that.
  for (const auto& enemy : room.boss->calledIn()) minions.push_back(enemy->GetComponent<game::EnemyDamageHandler>());
  // Leaves an entry whose enemy is already gone, which the boss's death has to cope with while it
  // kills the other two.
  room.arena.world.Destroy(*room.boss->calledIn()[1]);
  room.arena.Frames(1);

  room.boss->GetComponent<game::EnemyDamageHandler>()->Damage(fw::DamageInfo(50, nullptr));
  EXPECT_TRUE(room.boss->stopped());
  EXPECT_TRUE(minions[0]->isDead);
  EXPECT_TRUE(minions[2]->isDead);
  EXPECT_TRUE(minions[0]->GetComponent<game::StrafeShootAI>()->stopped()) << "each through its own death";
  // No move budget set in the room is longer than one second, so within two seconds a living boss
  // would have run its timer out and drawn again.
  const float left = room.boss->moveTimeLeft();
  room.arena.Seconds(2);  // the corpse lies three seconds
  EXPECT_FLOAT_EQ(room.boss->moveTimeLeft(), left) << "a dead boss draws no more moves";
}

}  // namespace
