#pragma once

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/render_data/texture.h"

namespace engine {

// How a surface looks. Renderers share their material: changing its colour recolours every
// renderer that uses it (all the doors of a floor, at once).
class Material final : public Asset {
  UC_ASSET(Material, Asset, "materials")

public:
  void Fields(FieldVisitor& v) override;

  Color color = Color::White();
  Color emission = Color::Black();
  // Light added where the surface turns away from the viewer: an outline that keeps a creature
  // apart from walls of its own colour.
  Color rim = Color::Black();
  AssetRef<Texture> texture;

  void SetColor(Color c) { color = c; }
  void SetEmission(Color c) { emission = c; }
};

}  // namespace engine
