#pragma once

// Rules the game installs into the framework where it changes how every object of a kind behaves,
// so the framework never needs to know the game: how much of a hit a damage handler takes, and
// what an effect bullet adds to itself when it starts. Each is empty until installed, and then
// the framework's own behaviour stands.

#include <functional>

#include "engine/core/world.h"

namespace fw {

class DamageHandler;
class EffectBullet;
struct DamageInfo;

class Rules final : public engine::WorldSystem {
public:
  static Rules& Of(engine::World& world);

  // The amount a damage handler loses from its health for a hit it accepts. Empty: the hit's
  // own amount.
  std::function<float(DamageHandler& handler, const DamageInfo& hit)> damageIntake;
  // Runs at the end of an effect bullet's own first-frame step.
  std::function<void(EffectBullet& bullet)> bulletStart;
};

}  // namespace fw
