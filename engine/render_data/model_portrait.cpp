/*
 * Paints a still picture of a model's upper part on the processor, without a graphics device.
 * CollectTriangles walks the object tree and brings the drawn triangles into the picture's frame;
 * PaintModelPortrait then fits them to the picture, fills a depth and a colour buffer at twice the
 * final resolution, rings the silhouette and averages the samples down to bytes. The alpha of the
 * colour buffer links the later steps: it is zero wherever no surface was drawn.
 */
#include "engine/render_data/model_portrait.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"

namespace engine {

namespace {

constexpr int kSupersample = 2;       // samples per side of each pixel, averaged
constexpr float kTurnDegrees = 25;    // a three-quarter view shows depth a straight one hides
constexpr float kMargin = 0.06f;      // of the picture, left clear around the model
constexpr float kShownHeight = 0.45f;  // of the model, from the top: head and shoulders

// The material is borrowed from a renderer or from the static plain one, so a triangle must not
// outlive the model's use of it.
struct Triangle {
  Vector3 p[3];  // x right and y up on the picture, z towards the viewer
  Vector3 n[3];
  const Material* material;
};

// Every drawn triangle of the model, in the picture's frame.
std::vector<Triangle> CollectTriangles(const GameObject& model) {
  std::vector<Triangle> triangles;
  // Cancels the model's own placement, turn and scale, so the portrait is the same wherever the
  // model stands.
  const Matrix4 toModel = model.transform().worldToLocalMatrix();
  // Seen from in front: the model faces +z, towards the viewer, and its right is the picture's
  // left.
  const Matrix4 view = glm::scale(Matrix4(1), Vector3(-1, 1, 1)) *
                       glm::rotate(Matrix4(1), glm::radians(kTurnDegrees), Vector3(0, 1, 0));
  // Static because the triangles still point to it after this function has returned.
  static const Material kPlain;
  auto visit = [&](const GameObject& object, auto& self) -> void {
    // Returning before the children are visited hides the whole branch; a disabled renderer below
    // hides just its own mesh.
    if (!object.activeSelf()) return;
    const auto* filter = object.GetComponent<MeshFilter>();
    const auto* renderer = object.GetComponent<MeshRenderer>();
    if (filter && renderer && renderer->enabled()) {
      // The loop below reads vertices and normals by index without checks, so a mesh with any
      // inconsistency is left out whole.
      if (std::shared_ptr<Mesh> mesh = filter->sharedMesh(); mesh && mesh->Check().empty()) {
        const Matrix4 m = view * toModel * object.transform().localToWorldMatrix();
        // The inverse transpose keeps normals square to stretched surfaces: under a scale of (2,
        // 1, 1), normal (1, 1, 0) turns to (0.5, 1, 0) before normalising.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        const Material* material = renderer->material ? renderer->material.get() : &kPlain;
        const bool hasNormals = !mesh->normals.empty();
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
          Triangle t{};
          t.material = material;
          for (int k = 0; k < 3; ++k) {
            const auto v = static_cast<size_t>(mesh->indices[i + static_cast<size_t>(k)]);
            t.p[k] = Vector3(m * Vector4(mesh->vertices[v], 1));
            // Without normals a triangle counts as facing the viewer, so it is lit evenly and gets
            // no rim.
            t.n[k] = hasNormals ? glm::normalize(normalMatrix * mesh->normals[v]) : Vector3(0, 0, 1);
          }
          triangles.push_back(t);
        }
      }
    }
    for (const Transform* child : object.transform().children()) self(child->gameObject(), self);
  };
  visit(model, visit);
  return triangles;
}

Color Shade(const Material& material, Vector3 normal) {
  const Vector3 toLight = glm::normalize(Vector3(-0.45f, 0.7f, 0.55f));
  // The offset carries light a little past the side facing the lamp: it fades out at a dot product
  // of -0.25, not 0.
  const float diffuse = std::clamp(glm::dot(normal, toLight) * 0.8f + 0.2f, 0.f, 1.f);
  // Zero where the surface faces the viewer, one where it turns side-on. Cubing it below keeps the
  // rim narrow: a normal.z of 0.5 gets an eighth of it.
  const float edge = 1 - std::clamp(normal.z, 0.f, 1.f);
  // Runs from 0.28 in full shade to 1.23, so colours may pass 1 here; they are clamped when the
  // samples are averaged.
  const float light = 0.28f + 0.95f * diffuse;
  Color c;
  c.r = material.color.r * light + material.emission.r + material.rim.r * edge * edge * edge;
  c.g = material.color.g * light + material.emission.g + material.rim.g * edge * edge * edge;
  c.b = material.color.b * light + material.emission.b + material.rim.b * edge * edge * edge;
  c.a = 1;
  return c;
}

// Twice the signed area of triangle a, b, p, positive when p lies left of the line from a to b:
// (0, 0), (4, 0), (1, 3) gives 12.
float EdgeFunction(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

void PaintModelPortrait(const GameObject& model, int width, int height, Color outline, std::vector<uint8_t>& rgba) {
  // Cleared before the early return, so a model with nothing to draw yields a fully transparent
  // picture.
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  std::vector<Triangle> triangles = CollectTriangles(model);
  if (triangles.empty() || width <= 0 || height <= 0) return;

  Vector3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const Triangle& t : triangles)
    for (const Vector3& p : t.p) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
  const int w = width * kSupersample, h = height * kSupersample;
  // The width that counts is the shown part's: a boss's outflung arms may leave the picture.
  const float shownHeight = (high.y - low.y) * kShownHeight, shownFrom = high.y - shownHeight;
  float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
  for (const Triangle& t : triangles)
    for (const Vector3& p : t.p) {
      // The topmost vertex always passes, so left and right hold real values after the loop.
      if (p.y < shownFrom) continue;
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
  // Model units per sample, from whichever direction is tighter. For a 100 by 100 picture and a
  // shown part 1 wide and 0.9 high it is 0.005, giving a scale of 176 samples per unit. The tiny
  // minimum avoids dividing by zero for a model without extent.
  const float span = std::max({(right - left) / static_cast<float>(w), shownHeight / static_cast<float>(h), 1e-6f});
  const float scale = (1 - 2 * kMargin) / span;
  // Centred across; the top of the head just under the picture's top edge, whatever the width.
  const float middle = (left + right) * 0.5f, top = static_cast<float>(h) * (1 - kMargin);
  auto toPixels = [&](Vector3 p) {
    return Vector3((p.x - middle) * scale + static_cast<float>(w) * 0.5f, (p.y - high.y) * scale + top, p.z);
  };

  // A larger z is nearer the viewer, so the buffer starts at the lowest value and the first
  // surface to reach a sample is kept.
  std::vector<float> depth(static_cast<size_t>(w) * static_cast<size_t>(h), std::numeric_limits<float>::lowest());
  std::vector<Color> colour(depth.size(), Color(0, 0, 0, 0));
  for (const Triangle& t : triangles) {
    const Vector3 a = toPixels(t.p[0]), b = toPixels(t.p[1]), c = toPixels(t.p[2]);
    const Vector2 a2(a), b2(b), c2(c);
    const float area = EdgeFunction(a2, b2, c2);
    // A triangle seen edge-on covers no samples, and its area is a divisor below.
    if (std::abs(area) < 1e-9f) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // Barycentric weights; either winding is drawn, since the nearest surface wins anyway.
        const float wa = EdgeFunction(b2, c2, p) / area, wb = EdgeFunction(c2, a2, p) / area, wc = 1 - wa - wb;
        // Zero weights count as inside, so neighbouring triangles leave no gap along a shared
        // edge.
        if (wa < 0 || wb < 0 || wc < 0) continue;
        // The view has no perspective, so plain weights give the exact depth.
        const float z = wa * a.z + wb * b.z + wc * c.z;
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        if (z <= depth[i]) continue;
        depth[i] = z;
        Vector3 n = wa * t.n[0] + wb * t.n[1] + wc * t.n[2];
        const float length = glm::length(n);
        // Opposed corner normals can cancel out; such a sample is taken to face the viewer.
        n = length > 1e-8f ? n / length : Vector3(0, 0, 1);
        if (n.z < 0) n = -n;  // the side that faces the viewer
        colour[i] = Shade(*t.material, n);
      }
    }
  }

  // A dark line around the silhouette, two samples wide, keeps the picture readable on any bar.
  std::vector<Color> outlined = colour;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
      if (colour[i].a > 0) continue;
      bool nearModel = false;
      for (int dy = -2; dy <= 2 && !nearModel; ++dy)
        for (int dx = -2; dx <= 2 && !nearModel; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          // Looks at `colour`, not `outlined`, or the line would grow from its own samples and
          // spread across the picture.
          nearModel = colour[static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)].a > 0;
        }
      if (nearModel) outlined[i] = outline;
    }
  }

  // Rows count upwards from the bottom, as y does in toPixels, so the first row of `rgba` is the
  // picture's lowest.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < kSupersample; ++sy)
        for (int sx = 0; sx < kSupersample; ++sx) {
          const Color c = outlined[static_cast<size_t>(y * kSupersample + sy) * static_cast<size_t>(w) +
                                   static_cast<size_t>(x * kSupersample + sx)];
          // Premultiplied, so clear samples do not darken the edge.
          sum[0] += std::clamp(c.r, 0.f, 1.f) * c.a;
          sum[1] += std::clamp(c.g, 0.f, 1.f) * c.a;
          sum[2] += std::clamp(c.b, 0.f, 1.f) * c.a;
          sum[3] += c.a;
        }
      uint8_t* out = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      const float alpha = sum[3] / (kSupersample * kSupersample);
      // Dividing by the summed alpha undoes the premultiplying: two opaque pure red samples and
      // two clear ones give red 255 with alpha 128, not a darker red.
      for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>(std::lround(sum[3] > 0 ? sum[k] / sum[3] * 255 : 0));
      out[3] = static_cast<uint8_t>(std::lround(alpha * 255));
    }
  }
}

}  // namespace engine
