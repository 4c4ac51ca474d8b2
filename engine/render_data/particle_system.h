#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace engine {

struct Particle {
  Vector3 position;  // world space
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  Color color;
};

// Sprays particles from its object along its forward axis, within `spreadAngle` degrees of it. A
// play emits `burstCount` at once and then `emissionRate` a second for `duration` seconds (for ever
// when looping). Particles live `startLifetime` seconds and fall with gravity × gravityModifier.
// Simulated once a frame by game time, so a paused game freezes its effects; directions and
// lifetimes are drawn from the world's random source, so a seeded run replays exactly.
class ParticleSystem final : public Component {
  UC_COMPONENT(ParticleSystem, Component)

public:
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  // A reused clone's system keeps the room its particles had.
  void TakeStorageOf(Component& old) override;

  bool playOnAwake = true;
  bool loop = false;
  float duration = 1;
  float emissionRate = 10;
  int burstCount = 0;
  int maxParticles = 1000;
  float startLifetime = 1;
  float lifetimeVariation = 0;  // lifetimes drawn from startLifetime ± this
  float startSpeed = 5;
  float startSize = 0.1f;
  Color startColor = Color::White();
  float gravityModifier = 0;
  float spreadAngle = 25;

  // Starts (or restarts) emitting; the burst comes at once.
  void Play();
  // Stops emitting; live particles play out unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emits `count` particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return emitting_; }
  bool isEmitting() const { return emitting_; }
  // Not emitting and no particle left alive: the effect is over.
  bool isStopped() const { return !emitting_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

  // One simulation step of `dt` seconds of game time (the particle system's world step calls it).
  void Simulate(float dt);

private:
  Random& random() const;

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float playTime_ = 0;
  float emitDebt_ = 0;  // fractional particles owed by the rate
};

// Steps every enabled particle system of a world once a frame. However many systems content
// places, at most kMaxParticlesAlive particles live in a world at once, so no frame emits or
// simulates more than that; emission beyond it is dropped, as beyond a system's own maxParticles.
class ParticleSimulation final : public WorldSystem {
public:
  static constexpr int kMaxParticlesAlive = 100'000;

  static ParticleSimulation& Of(World& world);
  void Register(ParticleSystem& system);
  void Unregister(ParticleSystem& system);
  void FrameStep(float dt) override;
  FramePart framePart() const override { return FramePart::Animation; }

  // How many of `wanted` new particles may be born now; they count as alive from here on.
  int Grant(int wanted);
  // Particles that died or were cleared.
  void Release(int count) { alive_ = count < alive_ ? alive_ - count : 0; }

private:
  std::vector<Ref<ParticleSystem>> systems_;
  int alive_ = 0;
};

}  // namespace engine
