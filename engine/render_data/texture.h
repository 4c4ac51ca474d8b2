#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/reflect/enum_desc.h"

namespace engine {

UC_ENUM(TextureRecipe, Solid, Gradient, Checker, Noise, Portrait, Blocks, Planks, Plates, Veins)
UC_ENUM(ShapeKind, Rect, Ellipse)

// A flat shape painted over a picture's recipe: a rectangle or an ellipse filling the box from `min`
// to `max` (fractions of the picture, origin bottom-left), turned by `rotation` degrees
// anticlockwise about its centre and blended by its colour's alpha. Icons and shop pictures are
// drawn from a few of them.
struct TextureShape {
  static constexpr const char* kTypeName = "TextureShape";
  ShapeKind kind = ShapeKind::Rect;
  Vector2 min{0, 0};
  Vector2 max{1, 1};
  float rotation = 0;
  Color color = Color::White();
  void Fields(FieldVisitor& v);
};

// A picture generated from a small recipe, so no image files are needed: a solid colour, a
// gradient from colorA to colorB (left to right, or bottom to top when vertical), a checkerboard of
// `cells` squares across, smooth value noise with `cells` features across, seeded, or a portrait of
// the template `model` drawn from its own meshes, outlined in colorA over a clear background
// (model_portrait.h); or a surface of `cells` across and `rows` up that repeats seamlessly: courses
// of stone blocks in colorA with colorB mortar `seam` wide, boards with their grain, riveted metal
// plates, or colorB veins branching through a colorA crust (`seam` is then how wide the veins run);
// `grain` is how strongly the material's fine grain shows. Then the `shapes`, in order.
class Texture final : public Asset {
  UC_ASSET(Texture, Asset, "pictures")

public:
  static constexpr int kMaxSize = 2048;
  static constexpr size_t kMaxShapes = 64;
  // A portrait is drawn at four samples a pixel: this bounds the memory that takes.
  static constexpr int kMaxPortraitSize = 512;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;

  int width = 64;
  int height = 64;
  TextureRecipe recipe = TextureRecipe::Solid;
  Color colorA = Color::White();
  Color colorB = Color::Black();
  int cells = 8;
  int rows = 4;
  float seam = 0.06f;
  float grain = 0.35f;
  bool vertical = false;
  int seed = 1;
  std::vector<TextureShape> shapes;
  Ref<GameObject> model;

  // RGBA, 8 bits a channel, rows bottom to top; generated on first use and after Regenerate().
  const std::vector<uint8_t>& pixels() const;
  Color PixelAt(int x, int y) const;
  void Regenerate() { generated_ = false; }
  // What was wrong with the recipe (reported when loaded); the picture is then one pixel of
  // colorA.

private:
  bool Valid() const;
  bool IsSurface() const;  // one of the seamless surfaces, laid out in cells and rows
  bool UsesCells() const;
  void Generate() const;
  float SurfaceAt(int x, int y, int w, int h) const;
  void PaintShapes(int w, int h) const;

  mutable std::vector<uint8_t> pixels_;
  mutable bool generated_ = false;
};

}  // namespace engine
