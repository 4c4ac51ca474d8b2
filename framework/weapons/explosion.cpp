/*
 * Sets off one blast from Start, then ages until it destroys its own object. Blast pushes bodies
 * while it walks the overlapping colliders but puts damage off until the walk is over, because
 * only then is the nearest distance known for each handler. Push and damage fall off at different
 * rates.
 */
#include "framework/weapons/explosion.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "framework/damage/damage_handler.h"
#include "framework/damage/damage_info.h"
#include "framework/weapons/effect_bullet.h"

namespace fw {

void Explosion::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("radius", radius, engine::Range(0, 100));
  v("damage", damage, engine::Range(0, 1e7));
  v("force", force, engine::Range(0, 10000));
  v("lifetime", lifetime, engine::Range(0, 60));
  v("sound", sound);
  v.State("age", age_);
  v.State("handlersStruck", handlersStruck_);
}

void Explosion::Start() { Blast(); }

void Explosion::Update() {
  age_ += world()->time().deltaTime();
  if (age_ >= lifetime) world()->Destroy(gameObject());
}

void Explosion::Blast() {
  engine::World& w = *world();
  const engine::Vector3 centre = transform().position();
  if (sound) engine::AudioSystem::Of(w).PlayClipAtPoint(sound, centre);
  std::array<engine::Collider*, kMaxStruck> struck{};
  const int count = engine::Physics::OverlapSphere(w, centre, radius, struck.data(), kMaxStruck, BulletBlockerMask(w),
                                                   engine::QueryTriggers::Ignore);
  // A body of several colliders is hurt once, at its nearest collider's distance.
  std::vector<std::pair<DamageHandler*, float>> hurt;
  for (int i = 0; i < count; ++i) {
    engine::Collider& collider = *struck[static_cast<size_t>(i)];
    const engine::Vector3 offset = collider.transform().position() - centre;
    // The distance runs to the collider's position, not its surface, so a large collider can
    // overlap the sphere while its position lies outside. The cap keeps the shares below from
    // dropping under their edge values.
    const float distance = std::min(engine::math::Magnitude(offset), radius);
    if (engine::Rigidbody* body = collider.attachedRigidbody(); body && !body->isKinematic && force > 0) {
      // Falls to 0 at the edge: with radius 3, a distance of 1.5 gives half the force.
      const float share = radius > 0 ? 1 - distance / radius : 1;
      // The upward half metre lifts what is pushed and gives a body exactly at the centre a
      // direction.
      body->AddForce(engine::math::Normalized(offset + engine::Vector3(0, 0.5f, 0)) * force * share,
                     engine::ForceMode::Impulse);
    }
    DamageHandler* handler = DamageHandler::Of(collider);
    if (!handler) continue;
    auto seen = std::find_if(hurt.begin(), hurt.end(), [&](const auto& h) { return h.first == handler; });
    if (seen == hurt.end()) {
      hurt.emplace_back(handler, distance);
    } else {
      seen->second = std::min(seen->second, distance);
    }
  }
  handlersStruck_ = static_cast<int>(hurt.size());
  for (const auto& [handler, distance] : hurt) {
    // With radius 3 and damage 40, a distance of 1.5 gives a share of 0.75, so 30. A radius of 0
    // skips the division and deals full damage.
    const float share = radius > 0 ? 1 - 0.5f * distance / radius : 1;
    handler->Damage(DamageInfo(damage * share, &transform(), DamageType::Explosion));
  }
}

}  // namespace fw
