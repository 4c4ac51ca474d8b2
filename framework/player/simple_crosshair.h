#pragma once

// The crosshair picture the renderer draws at the centre of the view. It can hide itself while
// the player zooms (a scope brings its own), and it is hidden while the player is dead.

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/render_data/texture.h"

namespace fw {

class SimpleCrosshair : public engine::Behaviour {
  UC_COMPONENT(SimpleCrosshair, engine::Behaviour)

public:
  engine::AssetRef<engine::Texture> texture;
  bool hideOnZoom = true;

  void Fields(engine::FieldVisitor& v) override;

  void SetTexture(engine::AssetRef<engine::Texture> t) { texture = std::move(t); }
  bool visible() const;
};

}  // namespace fw
