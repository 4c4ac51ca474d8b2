#pragma once

// A blast, left where a grenade or a launched projectile strikes: on its first frame it hurts every
// damage handler within `radius` once (full damage at the centre, half at the edge), as an
// explosion, and pushes the dynamic bodies there outward; it spares what bullets spare (the player's
// own layer), so a player's blast never hurts the player. After `lifetime` seconds it removes itself.

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace fw {

class Explosion : public engine::Behaviour {
  UC_COMPONENT(Explosion, engine::Behaviour)

public:
  static constexpr int kMaxStruck = 64;  // colliders one blast looks at

  float radius = 3;      // metres
  float damage = 40;     // at the centre
  float force = 6;       // impulse on a dynamic body at the centre
  float lifetime = 0.5f; // seconds the blast stays to be seen
  engine::AssetRef<engine::AudioClip> sound;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  int handlersStruck() const { return handlersStruck_; }

private:
  void Blast();

  float age_ = 0;
  int handlersStruck_ = 0;
};

}  // namespace fw
