#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/render_data/material.h"

namespace engine {

// Draws its object's MeshFilter mesh with a shared material (while enabled).
class MeshRenderer final : public Component {
  UC_COMPONENT(MeshRenderer, Component)

public:
  void Fields(FieldVisitor& v) override;

  AssetRef<Material> material;
  bool castShadows = true;

  void SetMaterial(AssetRef<Material> m) { material = std::move(m); }
};

}  // namespace engine
