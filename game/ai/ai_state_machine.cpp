/*
 * Runs one enemy's AI by handing each frame to a shared state object, while this component holds
 * the data the states work on. Awake gathers the components and scales the speeds, Update forwards
 * to the current state, and ChangeState swaps states on the spot, even while a state's own update
 * is still running. Death arrives through an event subscribed on enable and dropped on disable,
 * and it sets a flag that turns later ChangeState calls into no-ops. The sound, animator and agent
 * helpers test their component first and do nothing on an enemy that lacks it.
 */
#include "game/ai/ai_state_machine.h"

#include "engine/core/world.h"
#include "game/ai/ai_state.h"
#include "game/ai/enemy_scaling.h"
#include "game/encounters/enemy_damage_handler.h"

namespace game {

void AIStateMachine::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  const engine::FieldRange seconds = engine::Range(0, 600);
  const engine::FieldRange distance = engine::Range(0, 1000);
  v("shouldEnableRBafterDeath", shouldEnableRBafterDeath);
  v.State("rvoController", rvoController);
  v("voiceAudio", voiceAudio);
  v("feetAudio", feetAudio);
  v("meleeWeaponAudio", meleeWeaponAudio);
  v("rangedAttackAudio", rangedAttackAudio);
  v("runningVoice", runningVoice);
  v("meleeSwingSound", meleeSwingSound);
  v("meleeVoice", meleeVoice);
  v("flyingEnemy", flyingEnemy);
  v.State("timer", timer);
  v.State("agenInitialSpeed", agenInitialSpeed);
  v.State("lastNavMeshPoint", lastNavMeshPoint);
  v("movementTime", movementTime, seconds);
  v("leapMaxRange", leapMaxRange, distance);
  v("leapMinRange", leapMinRange, distance);
  v("staggeredTime", staggeredTime, seconds);
  v("maximumTimeToTurn", maximumTimeToTurn, seconds);
  v("maximumAproachDistance", maximumAproachDistance, distance);
  v("turnSpeed", turnSpeed, engine::Range(0, 1000));
  v("closeProximityDistance", closeProximityDistance, distance);
  v("meleeAttackTime", meleeAttackTime, seconds);
  v("rangedAttackTime", rangedAttackTime, seconds);
  v("leapTime", leapTime, seconds);
  v("speedMultiplicationValue", speedMultiplicationValue, engine::Range(0, 100));
  v("chargeTime", chargeTime, seconds);
  v.State("playerTransform", playerTransform);
  v("eyes", eyes);
  v.State("playerClose", playerClose);
  v("viewAngle", viewAngle, engine::Range(0, 360));
  v.State("lastPlayerSighting", lastPlayerSighting);
  v.State("waypoint", waypoint);
  v("minimumAttackAngle", minimumAttackAngle, engine::Range(0, 180));
  v.State("agent", agent);
  v.State("a", a);
  v.State("rb", rb);
  v.State("initialAngleSpeed", initialAngleSpeed);
  v("distanceToCharge", distanceToCharge, distance);
  v("chargeCollider", chargeCollider);
  v("strafeLeft", strafeLeft);
  v("hasStrafingPoint", hasStrafingPoint);
  v("leapForce", leapForce, engine::Range(-100000, 100000));
  v.State("leapReady", leapReady);
  v.State("landed", landed);
  v.State("velocity", velocity);
  // Callers find these methods by the quoted name, so changing a string cuts off whoever uses it.
  // Phase2Reached is virtual, so the pointer given here still reaches a derived kind's override.
  v.Op<&AIStateMachine::Phase2Reached>("Phase2Reached");
  v.Op<&AIStateMachine::LeapFinished>("LeapFinished");
  v.Op<&AIStateMachine::PlayFootstepSound>("PlayFootstepSound");
  v.Op<&AIStateMachine::PlayMeleeVoice>("PlayMeleeVoice");
  v.Op<&AIStateMachine::PlayRangedAttackVoice>("PlayRangedAttackVoice");
  v.Op<&AIStateMachine::PlayMeleeSwingSound>("PlayMeleeSwingSound");
  v.Op<&AIStateMachine::PlayRunningVoice>("PlayRunningVoice");
}

void AIStateMachine::Awake() {
  engine::World& w = *world();
  rb = GetComponent<engine::Rigidbody>();
  a = GetComponent<engine::Animator>();
  agent = GetComponent<engine::NavMeshAgent>();
  if (agent) agent->SetEnabled(true);
  if (flyingEnemy) rvoController = GetComponent<engine::LocalAvoidanceAgent>();
  // The children are searched only when the enemy's own object has no animator.
  if (!a) a = GetComponentInChildren<engine::Animator>();
  if (!flyingEnemy && agent) {
    const EnemyScaling scaling = EnemyScaling::Current();
    agent->speed = scaling.AgentSpeed(agent->speed, w.random().value());
    // Stored after scaling, so what leap and charge restore is the scaled speed and not the
    // authored one.
    agenInitialSpeed = agent->speed;
    turnSpeed = scaling.TurnSpeed(turnSpeed);
    initialAngleSpeed = agent->angularSpeed;
  }
  if (engine::GameObject* player = w.FindWithTag("Player")) playerTransform = &player->transform();
  // Two enemies of one kind do not shoot in step.
  rangedAttackTime += w.random().value();
}

void AIStateMachine::OnEnable() {
  deathSource_ = GetComponent<EnemyDamageHandler>();
  // The callback holds a raw pointer to this machine, so the token is kept for OnDisable to take
  // it back.
  if (deathSource_) deathToken_ = deathSource_->OnDeath.Add([this] { StopStateMachine(); }, this);
}

void AIStateMachine::OnDisable() {
  if (deathSource_ && deathToken_) deathSource_->OnDeath.Remove(deathToken_);
  // With both cleared, a second disable does nothing and the next enable looks the handler up
  // afresh.
  deathToken_ = {};
  deathSource_ = nullptr;
}

void AIStateMachine::Update() {
  // The update may replace currentState midway; the states are shared static objects, so the one
  // still running outlives the swap.
  if (currentState) currentState->UpdateState(*this);
}

void AIStateMachine::FixedUpdate() {
  // leapReady is a one-shot request. It is cleared in the same physics step, even without a body,
  // or the force would be added again on each step.
  if (!leapReady) return;
  if (rb) rb->AddRelativeForce(leapForce);
  leapReady = false;
}

// currentState is set before the entry runs, so an EnterState that itself changes state exits the
// right one. Passing the state already running exits and enters it again, which restarts it.
void AIStateMachine::ChangeState(AIState& next) {
  if (stopped_) return;
  if (currentState) currentState->ExitState(*this);
  currentState = &next;
  next.EnterState(*this);
}

// Unlike StopStateMachine this leaves stopped_ alone, so a later ChangeState can still give the
// enemy a new state.
void AIStateMachine::FallenDown() {
  if (currentState) currentState->ExitState(*this);
  currentState = nullptr;
}

bool AIStateMachine::PlayerClose() {
  playerClose = DistanceToPlayer() <= closeProximityDistance;
  return playerClose;
}

void AIStateMachine::StopStateMachine() {
  // The exit comes first, so the state cleans up while the agent and body are still as it left
  // them.
  if (currentState) currentState->ExitState(*this);
  currentState = nullptr;
  stopped_ = true;
  if (rb && shouldEnableRBafterDeath) {
    // A body handed to physics falls as it will; the agent would pin it to the walkable mesh.
    if (agent) agent->SetEnabled(false);
    rb->isKinematic = false;
    // Zeroed once the body is no longer kinematic, so the fall starts from rest.
    rb->SetVelocity({0, 0, 0});
  }
}

void AIStateMachine::LeapFinished() {
  if (agent) {
    agent->SetVelocity({0, 0, 0});
    agent->ResetPath();
  }
  // Outside the agent test, so an enemy without an agent is marked as landed too.
  landed = true;
}

void AIStateMachine::PlayFootstepSound() {
  if (feetAudio) feetAudio->Play();
}

void AIStateMachine::PlayMeleeVoice() {
  if (!voiceAudio) return;
  voiceAudio->SetClip(meleeVoice);
  voiceAudio->Play();
}

// The shout and the shot use separate sources, so neither replaces the other's clip.
void AIStateMachine::PlayRangedAttackVoice() {
  PlayMeleeVoice();
  if (rangedAttackAudio) rangedAttackAudio->Play();
}

void AIStateMachine::PlayMeleeSwingSound() {
  if (!meleeWeaponAudio) return;
  meleeWeaponAudio->SetClip(meleeSwingSound);
  meleeWeaponAudio->Play();
}

void AIStateMachine::PlayRunningVoice() {
  // A busy source is left alone, so the running voice neither cuts off a shout nor restarts itself
  // on repeated calls.
  if (!voiceAudio || voiceAudio->isPlaying()) return;
  voiceAudio->SetClip(runningVoice);
  voiceAudio->Play();
}

float AIStateMachine::DistanceToPlayer() const {
  // Infinity fails the closeness tests by itself, so callers need no separate check for a missing
  // player.
  if (!playerTransform) return std::numeric_limits<float>::infinity();
  return engine::math::Distance(transform().position(), playerTransform->position());
}

engine::Vector3 AIStateMachine::playerPosition() const {
  // Without a player this gives the enemy's own position, so the result alone does not tell
  // whether a player exists.
  return playerTransform ? playerTransform->position() : transform().position();
}

float AIStateMachine::deltaTime() const { return world()->time().deltaTime(); }

void AIStateMachine::StopAgent() {
  if (!agent) return;
  agent->ResetPath();
  agent->SetVelocity({0, 0, 0});
}

void AIStateMachine::SetAnimatorBool(const char* name, bool value) {
  if (a) a->SetBool(name, value);
}

void AIStateMachine::SetAnimatorTrigger(const char* name) {
  if (a) a->SetTrigger(name);
}

}  // namespace game
