/*
 * Computes the icon as a function of position and turns it into pixels. IconAt gives the colour at
 * one point of a unit square, DrawWindowIcon averages four such points for each pixel, and
 * WriteWindowIconPng saves that result. As the picture has no fixed resolution, any positive size
 * comes from the same shapes.
 */
#include "render/window/window_icon.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace render {

namespace {

struct Rgba {
  float r, g, b, a;
};

// The clamp matters to the callers below, which pass a negative t outside the glow and wherever
// the stone pattern's product of sines drops below zero; both then get the plain first colour.
Rgba Mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The picture on a unit square, x right and y down, both 0..1.
Rgba IconAt(float x, float y) {
  const Rgba clear{0, 0, 0, 0};
  const Rgba tile{0.09f, 0.08f, 0.10f, 1};
  const Rgba stone{0.55f, 0.52f, 0.50f, 1};
  const Rgba ember{1.0f, 0.42f, 0.05f, 1};
  const Rgba flame{1.0f, 0.85f, 0.35f, 1};
  // A rounded tile.
  const float cx = std::abs(x - 0.5f), cy = std::abs(y - 0.5f);
  // Distance beyond an inner square reaching 0.36 from the centre: zero inside it, and a rounded
  // corner of radius 0.12 outside.
  const float corner = std::hypot(std::max(cx - 0.36f, 0.0f), std::max(cy - 0.36f, 0.0f));
  if (corner > 0.12f) return clear;
  Rgba colour = tile;
  // An arch: two pillars and a half ring, with a warm glow inside it.
  const float ax = x - 0.5f, ay = y - 0.48f;
  const float ring = std::hypot(ax, ay);
  const bool pillar = y > 0.48f && y < 0.86f && cx > 0.20f && cx < 0.30f;
  const bool vault = y <= 0.48f && ring > 0.20f && ring < 0.30f;
  const bool inside = (y > 0.48f && y < 0.86f && cx <= 0.20f) || (y <= 0.48f && ring <= 0.20f);
  // The glow is strongest at (0.5, 0.7) and is gone at a distance of 0.4.
  if (inside) colour = Mix(tile, ember, 0.45f * (1.0f - std::hypot(ax, y - 0.7f) * 2.5f));
  // A flame: a teardrop rising from the arch's floor.
  const float fy = (y - 0.45f) / 0.38f;  // 0 at the tip, 1 at the base
  if (fy > 0 && fy < 1) {
    const float round = (fy - 0.7f) / 0.3f;
    // The half width grows to 0.14 at fy 0.7, then closes along a quarter ellipse to zero at the
    // base.
    const float width = 0.14f * (fy < 0.7f ? std::pow(fy / 0.7f, 0.9f) : std::sqrt(std::max(0.0f, 1 - round * round)));
    if (cx < width && width > 0) colour = Mix(ember, flame, 1.0f - cx / width);
  }
  if (pillar || vault) colour = Mix(stone, tile, 0.25f * std::sin(x * 40) * std::sin(y * 40));
  // The outermost 0.02 of the tile fades out: a corner distance of 0.11 halves the alpha.
  if (corner > 0.10f) colour.a *= (0.12f - corner) / 0.02f;
  return colour;
}

}  // namespace

std::vector<uint8_t> DrawWindowIcon(int size) {
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  // Four samples a pixel smooth the edges.
  const float offsets[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      Rgba sum{0, 0, 0, 0};
      for (const auto& o : offsets) {
        Rgba c = IconAt((static_cast<float>(px) + o[0]) / static_cast<float>(size),
                        (static_cast<float>(py) + o[1]) / static_cast<float>(size));
        // Colours are weighted by alpha so that clear samples don't darken the edge. Two opaque
        // samples of four sum to an alpha of 2; dividing by that restores the full colour, and the
        // stored alpha is 128.
        sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
      }
      uint8_t* out = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      const float alpha = sum.a / 4;
      const float unpremultiply = sum.a > 0 ? 1.0f / sum.a : 0.0f;
      out[0] = static_cast<uint8_t>(std::clamp(sum.r * unpremultiply, 0.0f, 1.0f) * 255 + 0.5f);
      out[1] = static_cast<uint8_t>(std::clamp(sum.g * unpremultiply, 0.0f, 1.0f) * 255 + 0.5f);
      out[2] = static_cast<uint8_t>(std::clamp(sum.b * unpremultiply, 0.0f, 1.0f) * 255 + 0.5f);
      out[3] = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
    }
  }
  return pixels;
}

bool WriteWindowIconPng(const std::string& path, int size) {
  const std::vector<uint8_t> pixels = DrawWindowIcon(size);
  // This setting is global in stb, so it is set here in case other code turned flipping on; the
  // rows already run top to bottom.
  stbi_flip_vertically_on_write(0);
  return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

}  // namespace render
