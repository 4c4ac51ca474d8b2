#include "engine/render_data/particle_system.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
}

void ParticleSystem::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("playOnAwake", playOnAwake);
  v("loop", loop);
  v("duration", duration, Range(0, 3600));
  v("emissionRate", emissionRate, Range(0, 10000));
  v("burstCount", burstCount, Range(0, 10000));
  v("maxParticles", maxParticles, Range(0, 10000));
  v("startLifetime", startLifetime, Range(0, 600));
  v("lifetimeVariation", lifetimeVariation, Range(0, 600));
  v("startSpeed", startSpeed, Range(-1000, 1000));
  v("startSize", startSize, Range(0, 1000));
  v("startColor", startColor);
  v("gravityModifier", gravityModifier, Range(-100, 100));
  v("spreadAngle", spreadAngle, Range(0, 180));
  v.State("emitting", emitting_);
  v.State("playTime", playTime_);
}

void ParticleSystem::OnEnable() {
  ParticleSimulation::Of(*world()).Register(*this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (World* w = world()) {
    if (auto* simulation = w->system<ParticleSimulation>()) simulation->Unregister(*this);
  }
  emitting_ = false;
  particles_.clear();
}

Random& ParticleSystem::random() const { return world()->effectsRandom(); }

void ParticleSystem::Play() {
  emitting_ = true;
  playTime_ = 0;
  emitDebt_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::TakeStorageOf(Component& old) {
  particles_.swap(static_cast<ParticleSystem&>(old).particles_);
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (!world()) return;  // a template's system never runs
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  count = ParticleSimulation::Of(*world()).Grant(std::min(count, room));
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();
  for (int i = 0; i < count; ++i) {
    // A direction within the cone: tilt off forward by up to spreadAngle, at a random turn about it.
    float tilt = random().Range(0.f, std::max(0.f, spreadAngle));
    float turn = random().Range(0.f, 360.f);
    Quaternion local = math::AngleAxis(turn, math::kForward) * math::AngleAxis(tilt, math::kRight);
    Vector3 direction = rotation * (local * math::kForward);
    Particle p;
    p.position = origin;
    p.velocity = direction * startSpeed;
    p.lifetime = std::max(0.001f, startLifetime + (lifetimeVariation != 0 ? random().Range(-lifetimeVariation, lifetimeVariation) : 0.f));
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= kGravity * gravityModifier * dt;
    p.position += p.velocity * dt;
  }
  const size_t before = particles_.size();
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (World* w = world()) ParticleSimulation::Of(*w).Release(static_cast<int>(before - particles_.size()));
  if (!emitting_) return;
  // Emit for the part of this step that lies within the duration.
  float active = dt;
  if (!loop) active = std::clamp(duration - playTime_, 0.f, dt);
  playTime_ += dt;
  emitDebt_ += std::max(0.f, emissionRate) * active;
  // More than a world can hold at once is never owed (and a float that large has no int value).
  constexpr float kMostOwed = static_cast<float>(ParticleSimulation::kMaxParticlesAlive);
  if (!(emitDebt_ < kMostOwed)) emitDebt_ = kMostOwed;
  int due = static_cast<int>(std::floor(emitDebt_));
  emitDebt_ -= static_cast<float>(due);
  if (due > 0) Emit(due);
  if (!loop && playTime_ >= duration) emitting_ = false;
}

ParticleSimulation& ParticleSimulation::Of(World& world) {
  if (auto* existing = world.system<ParticleSimulation>()) return *existing;
  return *world.AddSystem(std::make_unique<ParticleSimulation>());
}

void ParticleSimulation::Register(ParticleSystem& system) {
  for (const auto& s : systems_) {
    if (s.get() == &system) return;
  }
  systems_.emplace_back(&system);
}

void ParticleSimulation::Unregister(ParticleSystem& system) {
  for (auto& s : systems_) {
    if (s.get() == &system) s = nullptr;
  }
}

int ParticleSimulation::Grant(int wanted) {
  const int granted = std::clamp(wanted, 0, kMaxParticlesAlive - alive_);
  alive_ += granted;
  return granted;
}

void ParticleSimulation::FrameStep(float dt) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const Ref<ParticleSystem>& s) { return !s; }),
                 systems_.end());
  // Counted afresh each frame, so particles of systems that were cleared or switched off since
  // are no longer held against the budget.
  alive_ = 0;
  for (const Ref<ParticleSystem>& s : systems_) alive_ += s->particleCount();
  // Index loop: a system enabled during the step joins the list without invalidating it.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (ParticleSystem* s = systems_[i].get()) s->Simulate(dt);
  }
}

}  // namespace engine
