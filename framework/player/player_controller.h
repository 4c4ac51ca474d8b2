#pragma once

// The player's body: a capsule moved by sweeps of its kinematic body through the physics world
// (the engine's Bullet queries), never pushed through geometry. It slides along walls, steps up
// ledges no higher than stepOffset, walks slopes no steeper than slopeLimit and falls under
// gravity.
//
// Each physics step of dt seconds:
//   throttle += (move input turned to world space) x WalkAcceleration() x slope factor
//   throttle /= 1 + MotorDamping()
//   the capsule moves by throttle x 60 x dt, plus the fall speed x dt
// so the top speed is 60 a / damping units per second whatever the step length, which is what
// the top-speed estimate computes. In free movement (freeMovement, or while climbing) there is
// no gravity, FreeMoveAcceleration() takes the place of WalkAcceleration() and the climb input
// moves the player up.
//
// The game changes these rules by overriding the virtual hooks: the set-up on creation (Awake),
// the acceleration while walking and in free movement, and the top-speed estimate.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

namespace fw {

class LocalPlayer;

// A movement state: while the activity of that name is active ("Run", "Crouch", "Zoom"), the
// motor acceleration and damping are multiplied by its factors.
struct MovementState {
  static constexpr const char* kTypeName = "MovementState";
  std::string name;
  float accelerationFactor = 1;
  float dampingFactor = 1;
  void Fields(engine::FieldVisitor& v);
};

class PlayerController : public engine::Behaviour {
  UC_COMPONENT(PlayerController, engine::Behaviour)

public:
  float motorAcceleration = 0.18f;  // the acceleration setting A
  float motorDamping = 0.17f;       // throttle damping per step
  float jumpForce = 5;              // upward speed of a jump, metres per second
  float gravityModifier = 1;        // times the world's gravity
  float stepOffset = 0.35f;         // the highest ledge walked onto, metres
  float slopeLimit = 45;            // the steepest walkable slope, degrees
  float slopeSpeedUp = 1;           // acceleration factor walking up the steepest walkable slope
  float slopeSpeedDown = 1;         // ... walking down it
  float skinWidth = 0.02f;          // the gap kept between the capsule and what it touches
  bool freeMovement = false;
  std::vector<MovementState> states{{"Run", 1.75f, 1}, {"Crouch", 0.5f, 1}, {"Zoom", 0.6f, 1}};

  void Fields(engine::FieldVisitor& v) override;
  // Takes the capsule and the body (a kinematic one is added when the object has none).
  // Subclasses that add to the set-up call this first.
  void Awake() override;
  void FixedUpdate() override;

  // --- hooks -----------------------------------------------------------------------------------
  // The throttle gained per physics step from full input while walking, before the slope factor.
  virtual float WalkAcceleration() const;
  // The same in free movement.
  virtual float FreeMoveAcceleration() const;
  // The speed (units per second) a movement with this acceleration setting and damping settles at.
  virtual float EstimateTopSpeed(float acceleration, float damping) const;

  // --- state -----------------------------------------------------------------------------------
  // A and damping of the movement state in effect.
  float MotorAcceleration() const;
  float MotorDamping() const;
  // The top-speed estimate of a movement state ("Default": no state).
  float CalculateMaxSpeed(std::string_view stateName = "Default") const;
  // This step's factor on the acceleration from the slope underfoot; 1 on level ground.
  float slopeFactor() const { return slopeFactor_; }
  engine::Vector3 throttle() const { return throttle_; }
  float fallSpeed() const { return fallSpeed_; }
  // Units per second, as moved in the last physics step.
  engine::Vector3 velocity() const { return velocity_; }
  bool isGrounded() const { return grounded_; }
  engine::Vector3 groundNormal() const { return groundNormal_; }
  bool inFreeMovement() const;

  // Teleports the capsule and stops all motion.
  void SetPosition(engine::Vector3 position);
  void Stop();

  engine::CapsuleCollider* capsule() const { return capsule_.get(); }
  LocalPlayer* player() const;

private:
  struct Sweep {
    bool hit = false;
    engine::RaycastHit info;
  };
  Sweep SweepMove(engine::Vector3 delta);
  bool SlideMove(engine::Vector3 delta, bool walking);
  void MoveWalking(engine::Vector3 horizontal, float vertical);
  void MoveFree(engine::Vector3 delta);
  bool TryStepUp(engine::Vector3 start, engine::Vector3 horizontal);
  void ProbeGround();
  bool Walkable(engine::Vector3 normal) const;
  float SlopeFactor(engine::Vector3 direction) const;
  float StateFactor(std::string_view stateName, bool acceleration) const;
  void FollowClimbable();

  engine::Ref<engine::CapsuleCollider> capsule_;
  engine::Ref<engine::Rigidbody> body_;
  engine::Ref<LocalPlayer> player_;
  engine::Vector3 throttle_{0, 0, 0};
  engine::Vector3 velocity_{0, 0, 0};
  engine::Vector3 groundNormal_{0, 1, 0};
  float fallSpeed_ = 0;
  float slopeFactor_ = 1;
  bool grounded_ = false;
};

}  // namespace fw
