#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh_renderer.h"

namespace game {

// Flares an enemy's eyes while its animator plays one of its attacks, from the wind-up on, so the
// player sees the blow coming; the eyes go out when it dies. Only the look changes: it reads the
// animator and swaps the eyes' material, after the frame's moves are made.
class WindUpGlow : public engine::Behaviour {
  UC_COMPONENT(WindUpGlow, engine::Behaviour)

public:
  engine::Ref<engine::MeshRenderer> eyes;
  engine::AssetRef<engine::Material> flareMaterial;
  engine::AssetRef<engine::Material> deadMaterial;  // none: the eyes keep glowing
  std::vector<std::string> attackStates{"Melee", "RangeAttack", "Leap", "StompAttack"};
  std::string deathState = "Die";

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  void LateUpdate() override;

private:
  engine::AssetRef<engine::Material> restMaterial_;
};

}  // namespace game
