#pragma once

// A thrown grenade: a rigid body pushed along its own forward axis when it sets off, which bursts
// into its explosion at the first thing it strikes.

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody.h"

namespace game {

class Grenade : public engine::Behaviour {
  UC_COMPONENT(Grenade, engine::Behaviour)

public:
  float zForce = 300;  // newtons over one physics step, along its own forward axis
  engine::Ref<engine::GameObject> explosionTemplate;
  engine::Ref<engine::Rigidbody> rb;

  void Fields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

private:
  bool thrown_ = false;
};

}  // namespace game
