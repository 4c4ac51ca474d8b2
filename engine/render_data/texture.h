#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/color.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

UC_ENUM(TextureRecipe, Solid, Gradient, Checker, Noise)

// A picture generated from a small recipe, so no image files are needed: a solid colour, a
// gradient from colorA to colorB (left to right, or bottom to top when vertical), a checkerboard of
// `cells` squares across, or smooth value noise with `cells` features across, seeded.
class Texture final : public Asset {
  UC_ASSET(Texture, Asset, "pictures")

public:
  static constexpr int kMaxSize = 2048;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;

  int width = 64;
  int height = 64;
  TextureRecipe recipe = TextureRecipe::Solid;
  Color colorA = Color::White();
  Color colorB = Color::Black();
  int cells = 8;
  bool vertical = false;
  int seed = 1;

  // RGBA, 8 bits a channel, rows bottom to top; generated on first use and after Regenerate().
  const std::vector<uint8_t>& pixels() const;
  Color PixelAt(int x, int y) const;
  void Regenerate() { generated_ = false; }
  // What was wrong with the recipe (reported when loaded); the picture is then one pixel of
  // colorA.

private:
  bool Valid() const;
  void Generate() const;

  mutable std::vector<uint8_t> pixels_;
  mutable bool generated_ = false;
};

}  // namespace engine
