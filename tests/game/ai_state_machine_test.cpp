/*
 * Runs complete enemies in a simulated arena and checks what their state machines do from creation
 * to death. One test steps a traced melee enemy frame by frame and compares its trace with an
 * expected string. The others add enemies, force a state or call a hook, and read the effect on
 * the agent, the charge volume, the body or the voice. Tuning is set in the callback given when an
 * enemy is added, and creation may then change those values further.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemy_fixture.h"
#include "game/ai/ai_states.h"
#include "game/ai/charge_ai.h"
#include "game/ai/enemy_scaling.h"
#include "game/ai/melee_ai.h"
#include "game/ai/strafe_shoot_ai.h"
#include "game/flow/game_manager.h"

namespace {

using namespace enemytest;
using game::AIStates;

// A MeleeAI that writes down, in order, every state it enters and every notification it answers.
class TracedMeleeAI : public game::MeleeAI {
  UC_COMPONENT(TracedMeleeAI, game::MeleeAI)

public:
  std::string trace;
  // The state last written to the trace. NoteStateChange compares against it, so a hook that
  // leaves the state alone adds no second entry.
  const game::AIState* seen = nullptr;

  void Note(const std::string& what) { trace += (trace.empty() ? "" : " > ") + what; }
  void NoteStateChange() {
    if (currentState == seen) return;
    seen = currentState;
    Note(StateName(*this));
  }
  void Start() override {
    MeleeAI::Start();
    NoteStateChange();
  }
  // PlayerClose is written only when the base call switched the state, so the trace does not
  // depend on how often the distance is tested. It still comes before the new state's name,
  // because NoteStateChange runs last.
  bool PlayerClose() override {
    const game::AIState* before = currentState;
    const bool close = MeleeAI::PlayerClose();
    if (currentState != before) Note("PlayerClose");
    NoteStateChange();
    return close;
  }
  // Written before the base call, so the notification stands ahead of the state it leads to;
  // AttackFinished and StopStateMachine keep the same order.
  void TurnFinished() override {
    Note("TurnFinished");
    MeleeAI::TurnFinished();
    NoteStateChange();
  }
  void AttackFinished() override {
    Note("AttackFinished");
    MeleeAI::AttackFinished();
    NoteStateChange();
  }
  void StopStateMachine() override {
    Note("StopStateMachine");
    MeleeAI::StopStateMachine();
    NoteStateChange();
  }
};

TEST(AIStateMachine, RunsChaseTurnAttackAndStopsForGoodOnDeath) {
  Arena arena;
  arena.AddPlayer({0, 1, 8});
  auto* enemy = arena.AddEnemy<TracedMeleeAI>({0, 0, 0}, [](TracedMeleeAI& ai) {
    ai.meleeAttackTime = 0.5f;
    ai.maximumTimeToTurn = 1;
    ai.minimumAttackAngle = 10;
  });
  EXPECT_EQ(enemy->currentState, nullptr) << "a machine starts with no state";
  // Stops at the first return to turning after a strike. The limit of 600 frames ends the loop for
  // a machine that stalls, and the assertion below then shows how far it got.
  for (int i = 0; i < 600 && enemy->trace.find("AttackFinished > TurnToAttack") == std::string::npos; ++i) arena.Frames(1);
  ASSERT_EQ(enemy->trace, "ChasePlayer > PlayerClose > TurnToAttack > TurnFinished > MeleeAttackState > "
                          "AttackFinished > TurnToAttack");
  EXPECT_LE(enemy->DistanceToPlayer(), 2.0f) << "it stopped once close";

  arena.Frames(20);  // back in the swing
  // Only picks the failure message: death must end the trace the same way from either state.
  const bool inSwing = enemy->currentState == &AIStates::meleeAttack;
  enemy->GetComponent<game::EnemyDamageHandler>()->Damage(fw::DamageInfo(50, nullptr));
  // Only the tail is compared, since the entries before it depend on whether the swing had begun.
  // The earlier assertion ensures the trace is longer than this tail, so the subtraction cannot
  // wrap.
  EXPECT_EQ(enemy->trace.substr(enemy->trace.size() - std::string("StopStateMachine > none").size()),
            "StopStateMachine > none")
      << (inSwing ? "killed mid-swing" : "killed while turning");
  EXPECT_TRUE(enemy->stopped());

  enemy->ChangeState(AIStates::chasePlayer);
  arena.PlayerAt(*enemy, 10);
  arena.Frames(30);
  EXPECT_EQ(enemy->currentState, nullptr) << "nothing restarts a stopped machine";
}

TEST(AIStateMachine, DeathMidChargeRunsTheExitBeforeHandingTheBodyToPhysics) {
  Arena arena;
  arena.AddPlayer({0, 1, 6});
  auto* enemy = arena.AddEnemy<game::ChargeAI>({0, 0, 0}, [&](game::ChargeAI& ai) {
    GameObject* horns = arena.world.CreateObject("Horns", &ai.transform());
    auto* volume = horns->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    // Starts disabled, so finding it enabled later shows that entering the charge switched it on.
    volume->SetEnabled(false);
    ai.chargeCollider = volume;
    ai.speedMultiplicationValue = 3;
    ai.chargeTime = 5;
    ai.shouldEnableRBafterDeath = true;
  });
  arena.Frames(1);
  const float walking = enemy->agenInitialSpeed;
  enemy->waypoint = {0, 0, 10};
  // No frame runs between entering the charge and the fatal blow, so the checks see what entry and
  // exit do at once.
  enemy->ChangeState(AIStates::charge);
  EXPECT_FLOAT_EQ(enemy->agent->speed, 3 * walking);
  EXPECT_TRUE(enemy->chargeCollider->enabled());

  enemy->GetComponent<game::EnemyDamageHandler>()->Damage(fw::DamageInfo(50, nullptr));
  EXPECT_EQ(enemy->currentState, nullptr);
  EXPECT_FLOAT_EQ(enemy->agent->speed, walking) << "the charge's exit gave the speed back";
  EXPECT_FALSE(enemy->chargeCollider->enabled()) << "and put the contact volume away";
  EXPECT_FALSE(enemy->rb->isKinematic) << "the body is handed to physics";
  arena.Seconds(1);
  EXPECT_GT(enemy->transform().position().y, -0.2f) << "the corpse rests on the floor";
}

TEST(AIStateMachine, CreationScalesWalkersByDifficultyAndFloorButLeavesFlyersAsAuthored) {
  Arena arena(3);
  auto* manager = arena.AddGameManager(game::Difficulty::Nightmare);
  manager->floorModifiers = {{}, {0, 1, 0}};
  manager->currentFloorIndex = 1;
  arena.AddPlayer({0, 1, 10});

  // Drawing from this copy predicts the world's next values without using them up.
  Random next = arena.world.random();  // the draw the walker's creation will make
  const float bonus = next.value();
  auto* walker = arena.AddEnemy<game::StrafeShootAI>({0, 0, 0}, [](auto& ai) { ai.rangedAttackTime = 2; });
  // The bonus is added before the multiplication and the floor's amount after it: a bonus of 0.5
  // would give (3.5 + 0.5) * 3 + 1 = 13.
  EXPECT_FLOAT_EQ(walker->agent->speed, (3.5f + bonus) * 3 + 1);
  EXPECT_FLOAT_EQ(walker->agenInitialSpeed, walker->agent->speed);
  EXPECT_FLOAT_EQ(walker->turnSpeed, 16) << "the turning rate takes only the floor's amount";
  const float walkerShotTime = walker->rangedAttackTime;
  EXPECT_FLOAT_EQ(walkerShotTime, 2 + next.value()) << "the next draw lengthens the ranged attack";

  auto* twin = arena.AddEnemy<game::StrafeShootAI>({3, 0, 0}, [](auto& ai) { ai.rangedAttackTime = 2; });
  EXPECT_NE(twin->rangedAttackTime, walkerShotTime) << "identical templates do not shoot in step";

  auto* flyer = arena.AddEnemy<game::StrafeShootAI>({-3, 1, 0}, {}, {.navigation = true, .flying = true});
  EXPECT_FLOAT_EQ(flyer->agenInitialSpeed, 0);
  EXPECT_FLOAT_EQ(flyer->turnSpeed, 15);
  EXPECT_TRUE(flyer->rvoController) << "a flyer steers with its local-avoidance agent";
  EXPECT_EQ(walker->playerTransform.get(), &arena.player().root->transform());

  arena.Frames(30);
  EXPECT_EQ(walker->currentState, nullptr) << "a kind with no first state never acts";
}

TEST(AIStateMachine, VoicesFollowTheHooksTheClipsCall) {
  Arena arena;
  arena.AddPlayer();
  AssetRef<AudioClip> running = Shout("running"), melee = Shout("melee");
  auto* enemy = arena.AddEnemy<game::StrafeShootAI>({0, 0, 4}, [&](auto& ai) {
    ai.runningVoice = running;
    ai.meleeVoice = melee;
  });
  AudioSource& voice = *enemy->voiceAudio;
  enemy->PlayRunningVoice();
  // Lets the clip advance, so that a restart by the second call would show as a time of 0.
  arena.Frames(2);
  ASSERT_TRUE(voice.isPlaying());
  EXPECT_EQ(voice.clip().get(), running.get());
  enemy->PlayRunningVoice();
  EXPECT_EQ(voice.clip().get(), running.get()) << "a running shout never cuts into the voice";
  EXPECT_GT(voice.time(), 0.0f) << "and leaves the sounding clip where it is";
  enemy->PlayMeleeVoice();
  EXPECT_EQ(voice.clip().get(), melee.get()) << "the attack shout restarts the voice";
  EXPECT_TRUE(voice.isPlaying());
}

}  // namespace
