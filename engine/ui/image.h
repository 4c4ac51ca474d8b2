#pragma once

#include "engine/core/asset.h"
#include "engine/render_data/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

// A picture tinted by its colour; with no picture, a plain rectangle of the colour.
class Image final : public Graphic {
  UC_COMPONENT(Image, Graphic)

public:
  void Fields(FieldVisitor& v) override;

  AssetRef<Texture> picture;
  // 0..1 of the picture shown (a health bar's fill); 1 shows all of it.
  float fillAmount = 1;

  void SetPicture(AssetRef<Texture> p) { picture = std::move(p); }
};

}  // namespace engine
