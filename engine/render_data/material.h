#pragma once

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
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
  // The picture drifts by `flow` pictures a second, a second copy of it drifting across the first
  // the other way (molten rock, a portal's swirl); `pulse` swells and fades the glow by that share,
  // `pulseRate` times a second; with `textureGlows` only the bright parts of the picture glow.
  Vector2 flow{0, 0};
  float pulse = 0;
  float pulseRate = 1;
  bool textureGlows = false;

  bool flows() const { return flow.x != 0 || flow.y != 0; }
  // How strongly it glows at `time`: 1 when it does not pulse.
  float GlowAt(float time) const;

  void SetColor(Color c) { color = c; }
  void SetEmission(Color c) { emission = c; }
};

}  // namespace engine
