/*
 * Turns a small recipe into an RGBA byte buffer, one pixel at a time, and then paints flat shapes
 * over it. OnEnable() reports bad fields and discards the old picture, but nothing is drawn until
 * pixels() or PixelAt() asks for it. Generate() then fills the buffer from the recipe, calling
 * SurfaceAt() for the tiling materials, and PaintShapes() blends over what is already there. The
 * buffer and its flag are mutable, so these const readers fill them on first use. After changing a
 * field, call Regenerate() before reading again, or the old pixels are kept.
 */
#include "engine/render_data/texture.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/render_data/model_portrait.h"
#include "engine/random/random.h"
#include "engine/render_data/texture_patterns.h"

namespace engine {

void TextureShape::Fields(FieldVisitor& v) {
  v("kind", kind);
  v("min", min, Range(0, 1));
  v("max", max, Range(0, 1));
  v("rotation", rotation, Range(-360, 360));
  v("color", color);
}

// Outside portraits, the limits on the sizes, cells, rows, seam and grain are the ones OnEnable()
// tests, and ReportProblem() uses the same field names, so change them together.
void Texture::Fields(FieldVisitor& v) {
  Asset::Fields(v);
  v("width", width, Range(1, kMaxSize));
  v("height", height, Range(1, kMaxSize));
  v("recipe", recipe);
  v("colorA", colorA);
  v("colorB", colorB);
  v("cells", cells, Range(1, kMaxSize));
  v("rows", rows, Range(1, kMaxSize));
  v("seam", seam, Range(0, 0.5));
  v("grain", grain, Range(0, 1));
  v("vertical", vertical);
  v("seed", seed, Range(INT_MIN, INT_MAX));
  v("shapes", shapes);
  v("model", model);
}

void Texture::OnEnable() {
  ClearProblems();
  const std::string range = "must be 1 to " + std::to_string(kMaxSize);
  if (width < 1 || width > kMaxSize) {
    ReportProblem("width", range + ", is " + std::to_string(width));
  }
  if (height < 1 || height > kMaxSize) {
    ReportProblem("height", range + ", is " + std::to_string(height));
  }
  // Only recipes that lay out cells are checked, so a solid colour with cells at 0 reports
  // nothing.
  if (UsesCells() && (cells < 1 || cells > kMaxSize)) {
    ReportProblem("cells", range + ", is " + std::to_string(cells));
  }
  if (recipe == TextureRecipe::Portrait && !model.get()) {
    ReportProblem("model", "a portrait needs the template it shows");
  }
  if (recipe == TextureRecipe::Portrait && (width > kMaxPortraitSize || height > kMaxPortraitSize)) {
    // One problem is reported even when both sides are too large: 600 x 600 is put down to the
    // width, 300 x 600 to the height.
    ReportProblem(width > kMaxPortraitSize ? "width" : "height",
                  "a portrait is at most " + std::to_string(kMaxPortraitSize) + " pixels a side, is " +
                      std::to_string(width) + " x " + std::to_string(height));
  }
  if (IsSurface() && (rows < 1 || rows > kMaxSize)) {
    ReportProblem("rows", range + ", is " + std::to_string(rows));
  }
  // Written as a negated range so that NaN, which fails every comparison, is reported too.
  if (IsSurface() && !(seam >= 0 && seam <= 0.5f)) {
    ReportProblem("seam", "must be 0 to 0.5, is " + std::to_string(seam));
  }
  if (IsSurface() && !(grain >= 0 && grain <= 1)) {
    ReportProblem("grain", "must be 0 to 1, is " + std::to_string(grain));
  }
  if (shapes.size() > kMaxShapes) {
    ReportProblem("shapes", "at most " + std::to_string(kMaxShapes) + ", has " + std::to_string(shapes.size()));
  }
  generated_ = false;
}

// Repeats the limits of OnEnable() without reporting, so a limit changed in one must change in the
// other. A portrait with no model still counts as valid: it keeps its size and stays clear under
// its shapes.
bool Texture::Valid() const {
  if (recipe == TextureRecipe::Portrait && (width > kMaxPortraitSize || height > kMaxPortraitSize)) return false;
  return width >= 1 && width <= kMaxSize && height >= 1 && height <= kMaxSize && shapes.size() <= kMaxShapes &&
         (!UsesCells() || (cells >= 1 && cells <= kMaxSize)) &&
         (!IsSurface() || (rows >= 1 && rows <= kMaxSize && seam >= 0 && seam <= 0.5f && grain >= 0 && grain <= 1));
}

bool Texture::IsSurface() const {
  return recipe == TextureRecipe::Blocks || recipe == TextureRecipe::Planks || recipe == TextureRecipe::Plates ||
         recipe == TextureRecipe::Veins;
}

bool Texture::UsesCells() const {
  return recipe == TextureRecipe::Checker || recipe == TextureRecipe::Noise || IsSurface();
}

namespace {
// Rounds to the nearest step instead of truncating, so a byte divided by 255 and converted back
// keeps its value; 0.5 becomes 128.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(math::Clamp01(channel) * 255.f)); }
// Eases 0 to 1 with a flat slope at both ends, so neighbouring noise cells meet without a crease;
// 0.25 gives about 0.156.
float Smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

// A recipe that fails Valid() becomes a single Solid pixel of colorA with no shapes, so bad sizes
// never reach the allocation or the divisions below.
void Texture::Generate() const {
  generated_ = true;
  const bool valid = Valid();
  const int w = valid ? width : 1, h = valid ? height : 1;
  const TextureRecipe kind = valid ? recipe : TextureRecipe::Solid;
  // Starts from transparent black, which is what a portrait without a model leaves behind.
  pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  if (kind == TextureRecipe::Portrait) {
    if (const GameObject* shown = model.get()) PaintModelPortrait(*shown, w, h, colorA, pixels_);
    PaintShapes(w, h);
    return;
  }

  // Value noise: a random lattice of (cells + 1)^2 values, smoothly interpolated.
  std::vector<float> lattice;
  if (kind == TextureRecipe::Noise) {
    // Going through 32 bits first keeps a negative seed from being sign-extended: -1 seeds with
    // 4294967295.
    Random random(static_cast<uint64_t>(static_cast<uint32_t>(seed)));
    lattice.resize(static_cast<size_t>(cells + 1) * static_cast<size_t>(cells + 1));
    for (float& value : lattice) value = random.value();
  }
  auto latticeAt = [&](int x, int y) { return lattice[static_cast<size_t>(y) * static_cast<size_t>(cells + 1) + static_cast<size_t>(x)]; };

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float t = 0;
      switch (kind) {
        case TextureRecipe::Solid:
        case TextureRecipe::Portrait:  // painted from its model above
          t = 0;
          break;
        case TextureRecipe::Gradient: {
          int along = vertical ? y : x, span = vertical ? h : w;
          // Dividing by span - 1 makes the last pixel exactly colorB: 5 pixels give 0, 0.25, 0.5,
          // 0.75 and 1. A span of one pixel stays at colorA.
          t = span > 1 ? static_cast<float>(along) / static_cast<float>(span - 1) : 0;
          break;
        }
        case TextureRecipe::Checker: {
          // Square cells: `cells` across, as many up as fit.
          int cx = x * cells / w, cy = y * cells / w;
          // The bottom-left square is colorA. With 8 cells over 64 pixels, pixel (9, 0) has cx 1
          // and cy 0, an odd sum, so it takes colorB.
          t = ((cx + cy) % 2 == 0) ? 0.f : 1.f;
          break;
        }
        case TextureRecipe::Noise: {
          float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) * static_cast<float>(cells);
          float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * static_cast<float>(cells);
          // The cap keeps ix + 1 and iy + 1 at or below cells, the last lattice index. With 8
          // cells over 64 pixels, x = 63 gives fx 7.9375, so it blends columns 7 and 8.
          int ix = std::min(static_cast<int>(fx), cells - 1), iy = std::min(static_cast<int>(fy), cells - 1);
          float sx = Smooth(fx - static_cast<float>(ix)), sy = Smooth(fy - static_cast<float>(iy));
          float bottom = math::Lerp(latticeAt(ix, iy), latticeAt(ix + 1, iy), sx);
          float top = math::Lerp(latticeAt(ix, iy + 1), latticeAt(ix + 1, iy + 1), sx);
          t = math::Lerp(bottom, top, sy);
          break;
        }
        case TextureRecipe::Blocks:
        case TextureRecipe::Planks:
        case TextureRecipe::Plates:
        case TextureRecipe::Veins:
          t = SurfaceAt(x, y, w, h);
          break;
      }
      Color c = math::Lerp(colorA, colorB, t);
      uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = ToByte(c.r);
      p[1] = ToByte(c.g);
      p[2] = ToByte(c.b);
      p[3] = ToByte(c.a);
    }
  }
  if (valid) PaintShapes(w, h);
}

// Samples at pixel centres as fractions of the picture, so the layout of cells and rows stays the
// same at any resolution.
float Texture::SurfaceAt(int x, int y, int w, int h) const {
  const PatternShape shape{cells, rows, seam, grain, static_cast<uint32_t>(seed)};
  const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
  const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
  switch (recipe) {
    case TextureRecipe::Blocks: return BlocksPattern(shape, u, v);
    case TextureRecipe::Planks: return PlanksPattern(shape, u, v);
    case TextureRecipe::Plates: return PlatesPattern(shape, u, v);
    case TextureRecipe::Veins: return VeinsPattern(shape, u, v);
    default: return 0;
  }
}

// Needs pixels_ already sized to w x h. Later shapes cover earlier ones, so their order in the
// list matters.
void Texture::PaintShapes(int w, int h) const {
  for (const TextureShape& shape : shapes) {
    // In pixels, so a turned shape keeps its proportions on a picture that is not square.
    const float x0 = shape.min.x * static_cast<float>(w), x1 = shape.max.x * static_cast<float>(w);
    const float y0 = shape.min.y * static_cast<float>(h), y1 = shape.max.y * static_cast<float>(h);
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // The absolute value lets min and max be swapped without changing the box.
    const float hw = std::abs(x1 - x0) * 0.5f, hh = std::abs(y1 - y0) * 0.5f;
    // An empty box is skipped, which also keeps the ellipse test from dividing by zero.
    if (hw <= 0 || hh <= 0) continue;
    // The angle is negated because each pixel is turned back into the shape's own frame, not the
    // shape into the picture. At 90 degrees, a pixel 5 above the centre is tested as 5 to the
    // right of it.
    const float radians = -shape.rotation * math::kPi / 180.0f;
    const float cosA = std::cos(radians), sinA = std::sin(radians);
    // Only the pixels the turned shape can cover are visited.
    const float reachX = hw * std::abs(cosA) + hh * std::abs(sinA), reachY = hw * std::abs(sinA) + hh * std::abs(cosA);
    // The extra margin makes up for truncation and the exclusive end: centre 32 with reach 10
    // visits 21 to 43. Clamping to the picture keeps shapes that hang over the edge from writing
    // outside the buffer.
    const int xFrom = std::max(0, static_cast<int>(cx - reachX) - 1), xTo = std::min(w, static_cast<int>(cx + reachX) + 2);
    const int yFrom = std::max(0, static_cast<int>(cy - reachY) - 1), yTo = std::min(h, static_cast<int>(cy + reachY) + 2);
    for (int y = yFrom; y < yTo; ++y) {
      for (int x = xFrom; x < xTo; ++x) {
        const float dx0 = static_cast<float>(x) + 0.5f - cx, dy0 = static_cast<float>(y) + 0.5f - cy;
        const float dx = dx0 * cosA - dy0 * sinA, dy = dx0 * sinA + dy0 * cosA;
        const bool inside = shape.kind == ShapeKind::Rect
                                ? std::abs(dx) <= hw && std::abs(dy) <= hh
                                : (dx * dx) / (hw * hw) + (dy * dy) / (hh * hh) <= 1;
        if (!inside) continue;
        uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        const float a = math::Clamp01(shape.color.a);
        const Color under{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
        p[0] = ToByte(math::Lerp(under.r, shape.color.r, a));
        p[1] = ToByte(math::Lerp(under.g, shape.color.g, a));
        p[2] = ToByte(math::Lerp(under.b, shape.color.b, a));
        // Coverage adds up and never lowers what was there: alpha 0.5 over 0.5 gives 0.75.
        p[3] = ToByte(a + under.a * (1 - a));
      }
    }
  }
}

// The reference is to the member buffer, so a later regeneration replaces the contents a caller
// still holds.
const std::vector<uint8_t>& Texture::pixels() const {
  if (!generated_) Generate();
  return pixels_;
}

Color Texture::PixelAt(int x, int y) const {
  const std::vector<uint8_t>& p = pixels();
  // The same 1 x 1 fallback as Generate(), so the index matches the buffer of an invalid recipe.
  // Coordinates outside the picture read the nearest edge pixel.
  const int w = Valid() ? width : 1, h = Valid() ? height : 1;
  x = math::Clamp(x, 0, w - 1);
  y = math::Clamp(y, 0, h - 1);
  const uint8_t* px = &p[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
  return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
}

}  // namespace engine
