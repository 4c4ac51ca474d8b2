#pragma once

// An enemy's mind. Every enemy carries one machine (in practice one of its kinds, the archetypes,
// or the boss), which holds everything the enemy's AI knows: its tuning, its clocks, where the
// player is and was last seen, its waypoint, and its navigation agent, animator, body and voices.
//
// The machine runs its current state once a frame. The states are shared by every enemy and call
// back through the finished notifications below; each kind of enemy overrides them to pick the
// next state. So a frame of an enemy reads: the state's update moves, turns or times the enemy;
// when it is done it raises ChaseFinished, AttackFinished, TurnFinished or WaypointReached; the
// kind answers with ChangeState, whose exit and entry run at once, inside that update.
//
// On creation the machine takes its components, scales its walking speed by the difficulty and the
// floor, and finds the player. While enabled it listens to its damage handler's death, which stops
// it for good: the current state's exit runs (a charge puts its contact volume away, a leap gives
// back the speed) and the body may be handed to physics.
//
// Animation clips call these operations by name: LeapFinished, PlayFootstepSound, PlayMeleeVoice,
// PlayRangedAttackVoice, PlayMeleeSwingSound and PlayRunningVoice; the boss damage handler sends
// "Phase2Reached".

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/navigation/local_avoidance_agent.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace game {

class AIState;
class EnemyDamageHandler;

class AIStateMachine : public engine::Behaviour {
  UC_COMPONENT(AIStateMachine, engine::Behaviour)

public:
  bool shouldEnableRBafterDeath = false;  // on death, hand the body to physics
  engine::Ref<engine::LocalAvoidanceAgent> rvoController;  // a flyer's steering, taken on creation
  engine::Ref<engine::AudioSource> voiceAudio;
  engine::Ref<engine::AudioSource> feetAudio;
  engine::Ref<engine::AudioSource> meleeWeaponAudio;
  engine::Ref<engine::AudioSource> rangedAttackAudio;
  engine::AssetRef<engine::AudioClip> runningVoice;
  engine::AssetRef<engine::AudioClip> meleeSwingSound;
  engine::AssetRef<engine::AudioClip> meleeVoice;  // the attack shout, melee and ranged alike
  // Flyers move with their local-avoidance agent; their navigation agent is neither scaled nor used.
  bool flyingEnemy = false;
  float timer = 0;             // seconds in the current state
  float agenInitialSpeed = 0;  // the walking speed after creation; leap and charge give it back
  engine::Vector3 lastNavMeshPoint{0, 0, 0};
  float movementTime = 0;      // length of a timed or flying chase
  float leapMaxRange = 0;
  float leapMinRange = 0;
  float staggeredTime = 0;
  float maximumTimeToTurn = 0;
  float maximumAproachDistance = 0;
  float turnSpeed = 15;        // radians per second
  float closeProximityDistance = 0;
  float meleeAttackTime = 0;
  float rangedAttackTime = 0;  // creation adds up to a second at random
  float leapTime = 0;          // a leap, and a stomp
  float speedMultiplicationValue = 0;  // on the walking speed while charging
  float chargeTime = 0;
  engine::Ref<engine::Transform> playerTransform;
  AIState* currentState = nullptr;  // one of AIStates; none before the first state and after a stop
  engine::Ref<engine::Transform> eyes;
  bool playerClose = false;    // the last base proximity test
  float viewAngle = 0;
  engine::Vector3 lastPlayerSighting{0, 0, 0};  // where the player stood when a turn ended or a shot began
  engine::Vector3 waypoint{0, 0, 0};            // where MoveToWaypoint and Charge head
  float minimumAttackAngle = 0;  // degrees: a turn is done, and a leap allowed, within it
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> a;
  engine::Ref<engine::Rigidbody> rb;
  float initialAngleSpeed = 0;
  float distanceToCharge = 0;
  engine::Ref<engine::Collider> chargeCollider;  // on only while charging
  bool strafeLeft = false;
  bool hasStrafingPoint = false;
  engine::Vector3 leapForce{0, 0, 0};  // pushed once, in the body's own axes, the step after leapReady
  bool leapReady = false;
  bool landed = false;
  engine::Vector3 velocity{0, 0, 0};

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;

  // The finished notifications the states raise; the base does nothing.
  virtual void ChaseFinished() {}
  virtual void AttackFinished() {}
  virtual void TurnFinished() {}
  virtual void WaypointReached() {}
  virtual void Phase2Reached() {}
  // FallDown touched the ground: the state ends and the enemy is left without one.
  virtual void FallenDown();
  // Asked every frame of a chase: the base answers whether the player is within
  // closeProximityDistance, and remembers it in playerClose. Kinds override it to switch state.
  virtual bool PlayerClose();
  // The enemy died: the current state ends, the machine stops for good, and the body is handed to
  // physics when shouldEnableRBafterDeath is set.
  virtual void StopStateMachine();

  // Leaves the current state and enters `next` (one of AIStates), both at once. A stopped machine
  // stays stopped.
  void ChangeState(AIState& next);
  // There is no line-of-sight test: the player always counts as visible.
  bool PlayerVisible() const { return true; }
  bool stopped() const { return stopped_; }

  // Animation events.
  void LeapFinished();
  void PlayFootstepSound();
  void PlayMeleeVoice();
  void PlayRangedAttackVoice();
  void PlayMeleeSwingSound();
  void PlayRunningVoice();

  // Straight-line distance to the player; infinite without one.
  float DistanceToPlayer() const;
  engine::Vector3 playerPosition() const;
  float deltaTime() const;
  // The agent stops where it stands: path dropped, velocity zero.
  void StopAgent();
  void SetAnimatorBool(const char* name, bool value);
  void SetAnimatorTrigger(const char* name);

private:
  engine::Event<>::Token deathToken_;
  engine::Ref<EnemyDamageHandler> deathSource_;
  bool stopped_ = false;
};

}  // namespace game
