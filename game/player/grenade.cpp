#include "game/player/grenade.h"

#include "engine/core/world.h"

namespace game {

void Grenade::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("zForce", zForce, engine::Range(0, 100000));
  v("explosionTemplate", explosionTemplate);
  v.State("rb", rb);
  v.State("thrown", thrown_);
}

// A grenade the pool hands out again is thrown afresh on its first frame back.
void Grenade::OnEnable() { thrown_ = false; }

void Grenade::Update() {
  if (thrown_) return;
  thrown_ = true;
  rb = GetComponent<engine::Rigidbody>();
  if (!rb) return;
  rb->SetVelocity({0, 0, 0});
  rb->SetAngularVelocity({0, 0, 0});
  rb->AddRelativeForce({0, 0, zForce});
}

void Grenade::OnCollisionEnter(const engine::Collision& /*collision*/) {
  if (gameObject().isMarkedForDestroy()) return;  // one burst, however many contacts the step had
  if (explosionTemplate) world()->Instantiate(*explosionTemplate, transform().position(), engine::math::kIdentity);
  world()->Destroy(gameObject());
}

}  // namespace game
