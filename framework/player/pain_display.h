#pragma once

// The red flash over the view when the player is hurt: every hit the player's damage handler
// announces raises the flash, which fades away. The renderer draws `texture` over the screen with
// the flash as its opacity; with no texture nothing is shown.

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/render_data/texture.h"

namespace fw {

class PainDisplay : public engine::Behaviour {
  UC_COMPONENT(PainDisplay, engine::Behaviour)

public:
  engine::AssetRef<engine::Texture> texture;
  float flashPerHit = 0.35f;  // opacity a hit adds
  float fadeSpeed = 1.5f;     // opacity lost per second

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // Gives the flash texture back, or removes it with an empty one.
  void SetTexture(engine::AssetRef<engine::Texture> t) { texture = std::move(t); }
  float flash() const { return flash_; }
  bool showing() const { return texture && flash_ > 0; }

private:
  float flash_ = 0;
};

}  // namespace fw
