/*
 * Moves a kinematic capsule by its own sweeps in each fixed step, either walking under gravity or
 * moving freely on a ladder or in flight. FixedUpdate turns the player's input into a damped
 * throttle, then MoveWalking or MoveFree spends it through SlideMove and SweepMove, which do the
 * collision work. Walking first probes the ground, because slope speed, gravity and stepping all
 * depend on it. Jump and climb reach this code through handlers set up in Awake, which change the
 * fall speed and throttle between steps.
 */
#include "framework/player/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "framework/player/climbable.h"
#include "framework/player/local_player.h"

namespace fw {

namespace {

constexpr float kEpsilon = 1e-5f;
constexpr float kTerminalFallSpeed = 50;  // metres per second
// Limits the surfaces one move can slide along, so a tight corner cannot keep the loop going.
constexpr int kSlideIterations = 4;
// How far below the capsule the ground still counts as underfoot.
constexpr float kGroundProbe = 0.05f;

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

void MovementState::Fields(engine::FieldVisitor& v) {
  v("name", name);
  v("accelerationFactor", accelerationFactor, engine::Range(0, 100));
  v("dampingFactor", dampingFactor, engine::Range(0.01, 100));
}

void PlayerController::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("motorAcceleration", motorAcceleration, engine::Range(0, 10));
  v("motorDamping", motorDamping, engine::Range(0.01, 10));
  v("jumpForce", jumpForce, engine::Range(0, 100));
  v("gravityModifier", gravityModifier, engine::Range(0, 10));
  v("stepOffset", stepOffset, engine::Range(0, 2));
  v("slopeLimit", slopeLimit, engine::Range(0, 89));
  v("slopeSpeedUp", slopeSpeedUp, engine::Range(0, 10));
  v("slopeSpeedDown", slopeSpeedDown, engine::Range(0, 10));
  v("skinWidth", skinWidth, engine::Range(0.001, 0.2));
  v("freeMovement", freeMovement);
  v("states", states);
  v.State("throttle", throttle_);
  v.State("velocity", velocity_);
  v.State("fallSpeed", fallSpeed_);
  v.State("grounded", grounded_);
  v.State("groundNormal", groundNormal_);
  v.State("slopeFactor", slopeFactor_);
}

void PlayerController::Awake() {
  player_ = GetComponentInParent<LocalPlayer>();
  capsule_ = GetComponent<engine::CapsuleCollider>();
  body_ = GetComponent<engine::Rigidbody>();
  if (!body_) body_ = gameObject().AddComponent<engine::Rigidbody>();
  // The controller moves the body itself; physics only reports what it touches.
  body_->isKinematic = true;
  body_->useGravity = false;
  body_->freezeRotation = true;
  if (!player_) return;
  // A jump needs ground underfoot or a ladder to leave from, so there is no second jump in the
  // air.
  player_->jump.AddStartCondition([this](int) { return grounded_ || player_->climb.active(); }, this);
  player_->jump.started.Add(
      [this](Activity&) {
        // The climb has to end, since free movement sets fallSpeed_ to 0 in every step and would
        // swallow the jump.
        player_->climb.Stop();
        fallSpeed_ = jumpForce;
        grounded_ = false;
      },
      this);
  // Speed from the run-up or the fall would otherwise carry the player along the ladder.
  player_->climb.started.Add([this](Activity&) { Stop(); }, this);
}

// --- hooks -------------------------------------------------------------------------------------

float PlayerController::WalkAcceleration() const { return MotorAcceleration() * 0.1f; }

float PlayerController::FreeMoveAcceleration() const { return MotorAcceleration() * 0.1f; }

float PlayerController::EstimateTopSpeed(float acceleration, float damping) const {
  float speed = 0;
  for (int step = 0; step < 300; ++step) speed = (speed + acceleration * 0.1f * 60) / (damping + 1);
  return speed;
}

// --- movement states ---------------------------------------------------------------------------

float PlayerController::StateFactor(std::string_view stateName, bool acceleration) const {
  // The first entry with the name wins, and a name without an entry leaves the speed unchanged.
  for (const MovementState& state : states) {
    if (state.name == stateName) return acceleration ? state.accelerationFactor : state.dampingFactor;
  }
  return 1;
}

// Factors of all active activities multiply: 1.5 for one and 0.5 for another give 0.75 of the base
// value.
float PlayerController::MotorAcceleration() const {
  float a = motorAcceleration;
  if (!player_) return a;
  for (const Activity* activity : player_->activities()) {
    if (activity->active()) a *= StateFactor(activity->name(), true);
  }
  return a;
}

float PlayerController::MotorDamping() const {
  float d = motorDamping;
  if (!player_) return d;
  for (const Activity* activity : player_->activities()) {
    if (activity->active()) d *= StateFactor(activity->name(), false);
  }
  return d;
}

// Counts the named state alone, whatever is active at the moment, and leaves slopes out.
float PlayerController::CalculateMaxSpeed(std::string_view stateName) const {
  return EstimateTopSpeed(motorAcceleration * StateFactor(stateName, true), motorDamping * StateFactor(stateName, false));
}

bool PlayerController::inFreeMovement() const { return freeMovement || (player_ && player_->climb.active()); }

LocalPlayer* PlayerController::player() const { return player_.get(); }

// --- the physics step --------------------------------------------------------------------------

void PlayerController::FixedUpdate() {
  if (!capsule_ || !body_) return;
  const float dt = world()->time().fixedDeltaTime();
  const engine::Vector3 before = transform().position();
  // Without a living player the input is zero, but gravity and damping still act on the body.
  engine::Vector2 input = player_ && !player_->isDead() ? player_->moveInput : engine::Vector2(0, 0);
  // A diagonal of (1, 1) becomes about (0.71, 0.71), so it is no faster than straight ahead; a
  // half-pushed stick keeps its shorter length.
  if (glm::length(input) > 1) input = glm::normalize(input);
  const engine::Quaternion facing = transform().rotation();

  if (inFreeMovement()) {
    const bool climbing = player_ && player_->climb.active();
    // This may end the climb, but `climbing` was read before, so the current step still finishes
    // as a ladder move and walking begins with the next.
    if (climbing) FollowClimbable();
    engine::Vector3 motion;
    if (climbing) {
      // On a ladder the stick moves up and down it, and sideways to step off.
      motion = Flat(facing * engine::Vector3(input.x, 0, 0)) + engine::Vector3(0, player_->climbInput, 0);
    } else {
      // Free flight goes where the player looks.
      const engine::Vector2 look = player_ ? player_->rotation() : engine::Vector2(0, transform().eulerAngles().y);
      const engine::Quaternion view = engine::math::Euler(look.x, look.y, 0);
      motion = view * engine::Vector3(input.x, 0, input.y);
    }
    throttle_ += motion * FreeMoveAcceleration();
    // Damping divides once per fixed step rather than by elapsed time, so changing the fixed step
    // changes how the movement feels and its top speed stays the same only in the settled state.
    throttle_ /= 1 + MotorDamping();
    fallSpeed_ = 0;
    grounded_ = false;
    slopeFactor_ = 1;
    // The throttle is a distance per sixtieth of a second; times 60 it is metres per second.
    MoveFree(throttle_ * 60.0f * dt);
  } else {
    ProbeGround();
    engine::Vector3 direction = Flat(facing * engine::Vector3(input.x, 0, input.y));
    // Flattening shortens the direction when the body is tilted, so the length of the input is put
    // back.
    if (engine::math::Magnitude(direction) > kEpsilon) direction = engine::math::Normalized(direction) * glm::length(input);
    slopeFactor_ = SlopeFactor(direction);
    throttle_ += direction * WalkAcceleration() * slopeFactor_;
    throttle_.y = 0;
    throttle_ /= 1 + MotorDamping();
    // Just after a jump the probe can still find the ground. The positive fall speed keeps this
    // branch from cancelling the rise.
    if (grounded_ && fallSpeed_ <= 0) {
      fallSpeed_ = 0;
    } else {
      fallSpeed_ = std::max(fallSpeed_ + engine::Physics::kGravity * gravityModifier * dt, -kTerminalFallSpeed);
    }
    MoveWalking(throttle_ * 60.0f * dt, fallSpeed_ * dt);
  }
  // Taken from the distance really covered, so running against a wall shows no speed even while
  // the throttle is up.
  velocity_ = (transform().position() - before) / dt;
}

// Moves as far as the first obstacle and stops skinWidth short of it: a hit at 0.30 with a skin of
// 0.02 moves 0.28. The sweep looks skinWidth further than the move to keep that gap, and the floor
// of 0 stops a body already inside the gap from being pushed back.
PlayerController::Sweep PlayerController::SweepMove(engine::Vector3 delta) {
  Sweep result;
  const float length = engine::math::Magnitude(delta);
  if (length < kEpsilon) return result;
  const engine::Vector3 direction = delta / length;
  engine::RaycastHit hit;
  if (body_->SweepTest(direction, hit, length + skinWidth, engine::QueryTriggers::Ignore)) {
    result.hit = true;
    result.info = hit;
    transform().SetPosition(transform().position() + direction * std::max(hit.distance - skinWidth, 0.0f));
  } else {
    transform().SetPosition(transform().position() + delta);
  }
  return result;
}

// Each pass moves to the next surface and turns the rest of the move along it. The result reports
// a wall only when walking; free movement always returns false.
bool PlayerController::SlideMove(engine::Vector3 delta, bool walking) {
  bool blocked = false;
  engine::Vector3 remaining = delta;
  for (int i = 0; i < kSlideIterations && engine::math::Magnitude(remaining) > kEpsilon; ++i) {
    const engine::Vector3 start = transform().position();
    const Sweep sweep = SweepMove(remaining);
    if (!sweep.hit) break;
    engine::Vector3 normal = sweep.info.normal;
    if (walking && !Walkable(normal)) {
      // A wall: slide along it on the level, never up it.
      blocked = true;
      normal = engine::math::Normalized(Flat(normal));
      // A level ceiling has no sideways part to slide along, so the move ends.
      if (engine::math::Magnitude(normal) < kEpsilon) break;
    }
    const engine::Vector3 left = remaining - (transform().position() - start);
    // Removes the part that points into the surface: (0.5, 0, 0.5) left against a normal of (-1,
    // 0, 0) leaves (0, 0, 0.5).
    remaining = left - normal * glm::dot(left, normal);
  }
  return blocked;
}

void PlayerController::MoveWalking(engine::Vector3 horizontal, float vertical) {
  // Remembered from the probe at the start of the step, since the moves below may change
  // grounded_.
  const bool wasGrounded = grounded_;
  if (engine::math::Magnitude(horizontal) > kEpsilon) {
    const engine::Vector3 start = transform().position();
    const bool blocked = SlideMove(horizontal, true);
    // Only a grounded player steps up; in the air a ledge stays a wall.
    if (blocked && wasGrounded && stepOffset > 0) TryStepUp(start, horizontal);
  }
  if (std::abs(vertical) > kEpsilon) {
    const engine::Vector3 start = transform().position();
    const Sweep sweep = SweepMove({0, vertical, 0});
    if (sweep.hit) {
      if (vertical > 0) {
        fallSpeed_ = 0;  // a head bump ends the rise
      } else if (Walkable(sweep.info.normal)) {
        grounded_ = true;
        groundNormal_ = sweep.info.normal;
        fallSpeed_ = 0;
      } else {
        // Too steep to stand on: slide down along it.
        const engine::Vector3 left = engine::Vector3(0, vertical, 0) - (transform().position() - start);
        SlideMove(left - sweep.info.normal * glm::dot(left, sweep.info.normal), false);
      }
    }
  } else if (wasGrounded && stepOffset > 0) {
    // Walking down steps and slopes: keep to the ground when it is near below.
    const engine::Vector3 start = transform().position();
    // Searches no deeper than a step, so a higher drop counts as a fall.
    const Sweep sweep = SweepMove({0, -stepOffset, 0});
    if (sweep.hit && Walkable(sweep.info.normal)) {
      groundNormal_ = sweep.info.normal;
    } else {
      // Nothing to stand on within reach: the downward sweep is undone and gravity takes over in
      // the next step.
      transform().SetPosition(start);
      grounded_ = false;
    }
  }
}

// Retries a blocked move from its start as up, across and down, and keeps whichever result got
// further. On failure the body returns to where the plain slide had left it.
bool PlayerController::TryStepUp(engine::Vector3 start, engine::Vector3 horizontal) {
  const engine::Vector3 slid = transform().position();
  transform().SetPosition(start);
  const engine::Vector3 base = transform().position();
  SweepMove({0, stepOffset, 0});
  // A low ceiling can cut the rise short, so the way down uses the height really gained.
  const float raised = transform().position().y - base.y;
  SlideMove(horizontal, true);
  const Sweep down = SweepMove({0, -raised, 0});
  const float stepped = engine::math::Magnitude(Flat(transform().position() - start));
  const float plain = engine::math::Magnitude(Flat(slid - start));
  // Landing on a steep face or gaining no ground means the obstacle was not a step.
  if (down.hit && Walkable(down.info.normal) && stepped > plain + kEpsilon) {
    groundNormal_ = down.info.normal;
    return true;
  }
  transform().SetPosition(slid);
  return false;
}

void PlayerController::MoveFree(engine::Vector3 delta) { SlideMove(delta, false); }

void PlayerController::ProbeGround() {
  engine::RaycastHit hit;
  grounded_ = false;
  // Resting bodies hover skinWidth above the ground, so the probe has to reach past that gap.
  if (body_->SweepTest({0, -1, 0}, hit, skinWidth + kGroundProbe, engine::QueryTriggers::Ignore) &&
      Walkable(hit.normal)) {
    grounded_ = true;
    groundNormal_ = hit.normal;
  } else {
    groundNormal_ = {0, 1, 0};
  }
}

bool PlayerController::Walkable(engine::Vector3 normal) const {
  // The small margin keeps a slope of exactly slopeLimit walkable despite rounding.
  return engine::math::Angle(normal, engine::math::kUp) <= slopeLimit + 0.01f;
}

float PlayerController::SlopeFactor(engine::Vector3 direction) const {
  if (!grounded_ || engine::math::Magnitude(direction) < kEpsilon) return 1;
  const float angle = engine::math::Angle(groundNormal_, engine::math::kUp);
  // The level part of an upward-leaning normal points down the slope, so a negative `along` means
  // climbing.
  const engine::Vector3 downhill = engine::math::Normalized(Flat(groundNormal_));
  if (angle < 0.5f || engine::math::Magnitude(downhill) < kEpsilon) return 1;
  const float along = glm::dot(engine::math::Normalized(direction), downhill);
  // slopeLimit may be 0, hence the minimum of 1 in the divisor.
  const float t = engine::math::Clamp01(angle / std::max(slopeLimit, 1.0f)) * std::abs(along);
  return engine::math::Lerp(1.0f, along < 0 ? slopeSpeedUp : slopeSpeedDown, t);
}

void PlayerController::FollowClimbable() {
  // The player climbs from where it took hold, within its reach of the ladder, until its body
  // is carried past either end.
  Climbable* ladder = player_->climbable();
  const float radius = capsule_ ? capsule_->radius : 0.5f;
  const engine::Vector3 centre = transform().TransformPoint(capsule_ ? capsule_->center : engine::Vector3(0));
  // With an interact distance of 2 and a radius of 0.5, the capsule's centre may be 2.5 to the
  // side but only 0.5 past either end. The wide side margin is needed because the player can take
  // hold from that far away. A ladder that is gone or disabled ends the climb too.
  if (!ladder || !ladder->isActiveAndEnabled() || !ladder->Reaches(centre, player_->interactDistance + radius, radius)) {
    player_->climb.Stop();
  }
}

// --- teleporting -------------------------------------------------------------------------------

void PlayerController::SetPosition(engine::Vector3 position) {
  transform().SetPosition(position);
  Stop();
}

// Leaves grounded_ alone, as the next walking step probes it afresh.
void PlayerController::Stop() {
  throttle_ = {0, 0, 0};
  velocity_ = {0, 0, 0};
  fallSpeed_ = 0;
}

}  // namespace fw
