/*
 * Each late update picks the eyes' material afresh from the animator's current state name, falling
 * back to the one captured in Awake.
 */
#include "game/effects/wind_up_glow.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace game {

void WindUpGlow::Fields(engine::FieldVisitor& v) {
  Behaviour::Fields(v);
  v("eyes", eyes);
  v("flareMaterial", flareMaterial);
  v("deadMaterial", deadMaterial);
  v("attackStates", attackStates);
  v("deathState", deathState);
}

void WindUpGlow::Awake() {
  if (eyes) restMaterial_ = eyes->material;
}

void WindUpGlow::LateUpdate() {
  const auto* animator = GetComponent<engine::Animator>();
  if (!eyes || !animator) return;
  const std::string& state = animator->currentStateName();
  engine::AssetRef<engine::Material> wanted = restMaterial_;
  // Death wins over a matching attack state; without a dead material the attack test still runs.
  if (state == deathState && deadMaterial) {
    wanted = deadMaterial;
  } else if (flareMaterial && std::find(attackStates.begin(), attackStates.end(), state) != attackStates.end()) {
    wanted = flareMaterial;
  }
  // A state held over many frames sets its material only once.
  if (eyes->material.get() != wanted.get()) eyes->SetMaterial(wanted);
}

}  // namespace game
