/*
 * Checks meshes built from solid shapes and the portraits painted from models. The mesh tests set
 * shapes and a cell size, call OnEnable and then examine the resulting triangles, or the first
 * reported problem when the content cannot be built. ShapeDistance is also sampled directly, where
 * a negative value means inside the solid and a positive one outside. The portrait tests assemble
 * a small model in a World and look at the painted pixels, or at the problem a Texture reports.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/core/world.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"
#include "engine/render_data/model_portrait.h"
#include "engine/render_data/shape_mesh.h"
#include "engine/render_data/texture.h"

namespace engine::testing {
namespace {

// The size holds the radius on each axis, not the diameter: the first test finds the vertices of a
// 0.5 ball 0.5 from its centre.
MeshShape Ball(Vector3 centre, float radius) {
  MeshShape s;
  s.kind = SolidKind::Ellipsoid;
  s.position = centre;
  s.size = Vector3(radius);
  return s;
}

std::shared_ptr<Mesh> Built(std::vector<MeshShape> shapes, float cellSize) {
  auto mesh = std::make_shared<Mesh>();
  mesh->shapes = std::move(shapes);
  mesh->cellSize = cellSize;
  mesh->OnEnable();
  return mesh;
}

TEST(ShapeMesh, ABallBecomesAClosedOutwardFacingSurfaceOnItsRadius) {
  const float cell = 0.05f;
  // The centre is off the origin, so a mesh that ignored the shape's position would fail the
  // distance checks below.
  std::shared_ptr<Mesh> mesh = Built({Ball({0.2f, 1, 0}, 0.5f)}, cell);
  ASSERT_TRUE(mesh->problems().empty()) << mesh->problems().front();
  EXPECT_TRUE(mesh->Check().empty());
  EXPECT_GT(mesh->triangleCount(), 200u);
  EXPECT_LT(mesh->triangleCount(), ShapeMeshLimits::kMaxTriangles);
  for (const Vector3& v : mesh->vertices) {
    // Half a cell of tolerance, here 0.025 on a radius of 0.5.
    ASSERT_NEAR(glm::length(v - Vector3(0.2f, 1, 0)), 0.5f, cell * 0.5f) << "every vertex lies on the surface";
  }
  // Counts how many triangles use each edge. The smaller index comes first in the key, so
  // neighbours that run along the edge in opposite directions count towards the same entry.
  std::map<std::pair<int, int>, int> edgeUses;
  for (size_t t = 0; t < mesh->indices.size(); t += 3) {
    const int i[3] = {mesh->indices[t], mesh->indices[t + 1], mesh->indices[t + 2]};
    const Vector3 a = mesh->vertices[i[0]], b = mesh->vertices[i[1]], c = mesh->vertices[i[2]];
    // The cross product gives the facing from the winding order, and the triangle's centroid minus
    // the ball's centre gives the outward direction. The slightly negative bound lets slivers of
    // almost no area pass despite rounding.
    ASSERT_GE(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.f - Vector3(0.2f, 1, 0)), -1e-7f)
        << "triangle " << t / 3 << " faces inward";
    for (int k = 0; k < 3; ++k) ++edgeUses[std::minmax(i[k], i[(k + 1) % 3])];
  }
  for (const auto& [edge, uses] : edgeUses) ASSERT_EQ(uses, 2) << "an open or overfull edge: no holes in a body";
  for (size_t v = 0; v < mesh->vertexCount(); ++v) {
    ASSERT_GT(glm::dot(mesh->normals[v], mesh->vertices[v] - Vector3(0.2f, 1, 0)), 0) << "normals point out";
  }
}

TEST(ShapeMesh, BlendingJoinsNearShapesAndCarvingHollowsThem) {
  // Two balls 0.1 m apart: joined across the gap only when blended.
  MeshShape left = Ball({-0.35f, 0, 0}, 0.3f), right = Ball({0.35f, 0, 0}, 0.3f);
  right.blend = 0;
  // The balls end at x = -0.05 and x = 0.05, so the origin is 0.05 outside both. Setting the blend
  // on the later shape alone is enough to join them.
  EXPECT_GT(ShapeDistance({left, right}, {0, 0, 0}), 0) << "apart without a blend";
  right.blend = 0.4f;
  EXPECT_LT(ShapeDistance({left, right}, {0, 0, 0}), 0) << "a smooth bridge with one";
  // A socket carved into the front of a head.
  MeshShape head = Ball({0, 0, 0}, 0.5f), socket = Ball({0, 0, 0.5f}, 0.15f);
  socket.carve = true;
  socket.blend = 0.05f;
  // The point is 0.05 inside the head's surface. The socket reaches from z = 0.35 to 0.65, so
  // carving takes this point away but not the centre of the head.
  EXPECT_LT(ShapeDistance({head}, {0, 0, 0.45f}), 0);
  EXPECT_GT(ShapeDistance({head, socket}, {0, 0, 0.45f}), 0) << "the socket is hollow";
  EXPECT_LT(ShapeDistance({head, socket}, {0, 0, 0}), 0) << "the head behind it stays solid";
}

TEST(ShapeMesh, ContentThatCannotBeBuiltIsNamedAndLeavesNoMesh) {
  MeshShape capsule;
  capsule.kind = SolidKind::Capsule;
  capsule.position = {0, 0, 0};
  capsule.end = {0, 2, 0};
  MeshShape carveOnly = Ball({0, 0, 0}, 0.5f);
  carveOnly.carve = true;
  struct Case {
    const char* what;
    std::vector<MeshShape> shapes;
    float cellSize;
    const char* expected;
  };
  // Each case is meant to meet one limit. A ball 10 across at 0.02 needs 500 cells, far over 96,
  // while one 2 across at 0.04 needs about 50 and so gets as far as the triangle limit. The ball
  // of radius 0.01 is tiny beside its 0.5 cell and yields no surface.
  const std::vector<Case> cases = {
      {"cells too fine for the shapes", {Ball({0, 0, 0}, 5)}, 0.02f, "more than 96"},
      {"too many shapes", std::vector<MeshShape>(ShapeMeshLimits::kMaxShapes + 1, Ball({0, 0, 0}, 0.5f)), 0.1f, "at most 64"},
      {"nothing solid", {carveOnly}, 0.1f, "nothing solid"},
      {"thinner than a cell", {Ball({0.05f, 0.05f, 0.05f}, 0.01f)}, 0.5f, "no surface"},
      {"a surface too fine to draw", {Ball({0, 0, 0}, 1)}, 0.04f, "triangles, more than"},
  };
  for (const Case& c : cases) {
    std::shared_ptr<Mesh> mesh = Built(c.shapes, c.cellSize);
    ASSERT_FALSE(mesh->problems().empty()) << c.what;
    EXPECT_NE(mesh->problems().front().find(c.expected), std::string::npos) << c.what << ": " << mesh->problems().front();
    EXPECT_EQ(mesh->triangleCount(), 0u) << c.what;
  }
  // Given vertices and shapes together are refused. The capsule is not the cause, since it builds
  // without problems on its own below.
  auto both = std::make_shared<Mesh>();
  both->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  both->indices = {0, 1, 2};
  both->shapes = {capsule};
  both->OnEnable();
  ASSERT_FALSE(both->problems().empty());
  EXPECT_NE(both->problems().front().find("not both"), std::string::npos);
  // Loaded once: enabling a built mesh again rebuilds the same surface without complaint.
  std::shared_ptr<Mesh> limb = Built({capsule}, 0.1f);
  const size_t triangles = limb->triangleCount();
  // The vertices left by the first enable must not be taken for given ones, or this would report
  // the "not both" problem.
  limb->OnEnable();
  EXPECT_TRUE(limb->problems().empty());
  EXPECT_EQ(limb->triangleCount(), triangles);
}

TEST(ShapeMesh, APortraitShowsTheModelFromTheFrontOutlinedOnClear) {
  World world;
  GameObject* model = world.CreateObject("Boss");
  model->transform().SetPosition({10, 0, 4});  // the portrait is of the model, wherever it stands
  auto part = [&](Vector3 at, Color colour, float size = 1) {
    GameObject* o = world.CreateObject("Part");
    o->transform().SetLocalScale(Vector3(size));
    o->transform().SetParent(&model->transform(), false);
    // The position is set after parenting because it is relative to the model, which itself stands
    // away from the origin.
    o->transform().SetLocalPosition(at);
    o->AddComponent<MeshFilter>()->primitive = "sphere";
    auto material = std::make_shared<Material>();
    material->color = colour;
    o->AddComponent<MeshRenderer>()->material = AssetRef<Material>(material);
  };
  part({0.6f, 1, 0}, Color(1, 0, 0));  // its right hand, the picture's left
  part({-0.6f, 1, 0}, Color(0, 0, 1));
  part({0, 1, 0}, Color(1, 1, 1), 1);
  part({0, 1, 0.45f}, Color(0, 0, 0), 0.4f);  // its face, in front of its body and smaller
  const Color outline(0, 1, 0);
  std::vector<uint8_t> rgba;
  const int size = 64;
  PaintModelPortrait(*model, size, size, outline, rgba);
  ASSERT_EQ(rgba.size(), static_cast<size_t>(size * size * 4));
  // Four bytes per pixel, row after row: at(63, 63) starts at byte 16380, and its alpha is the
  // last of the 16384 bytes.
  auto at = [&](int x, int y) { return &rgba[static_cast<size_t>(y * size + x) * 4]; };
  EXPECT_EQ(at(0, 0)[3], 0) << "the corners stay clear";
  EXPECT_EQ(at(size - 1, size - 1)[3], 0);
  int redLeft = 0, blueRight = 0, wrongSide = 0, outlined = 0, face = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = at(x, y);
      // Only fully opaque pixels are counted, which leaves out the clear background and any partly
      // covered edge.
      if (p[3] < 255) continue;
      // Colours are compared by ratio, so shading that darkens a ball does not change its class.
      // White and grey have equal channels and count as neither.
      const bool red = p[0] > 2 * p[2] && p[0] > p[1], blue = p[2] > 2 * p[0] && p[2] > p[1];
      if (p[1] > 200 && p[0] < 50 && p[2] < 50) ++outlined;
      if (p[0] + p[1] + p[2] < 40) ++face;
      // The conditional picks the counter and the increment applies to it, so red in the right
      // half counts as wrongSide.
      if (red) (x < size / 2 ? redLeft : wrongSide)++;
      if (blue) (x >= size / 2 ? blueRight : wrongSide)++;
    }
  EXPECT_GT(redLeft, 100) << "the model faces the viewer: its right on the picture's left";
  EXPECT_GT(blueRight, 100);
  EXPECT_EQ(wrongSide, 0);
  EXPECT_GT(outlined, 20) << "an outline around the silhouette";
  EXPECT_GT(face, 30) << "the face is seen, in front of the body that would hide it from behind";
}

TEST(ShapeMesh, APortraitWithoutItsModelOrTooLargeIsNamedAndDrawsOnePlainPixel) {
  World world;
  GameObject* model = world.CreateObject("Boss");
  model->AddComponent<MeshFilter>()->primitive = "sphere";
  model->AddComponent<MeshRenderer>();
  struct Case {
    const char* what;
    bool withModel;
    int size;
    const char* field;
  };
  for (const Case& c : {Case{"no model", false, 64, "model"}, Case{"too large to draw", true, 1024, "width"}}) {
    Texture picture;
    picture.recipe = TextureRecipe::Portrait;
    picture.width = picture.height = c.size;
    if (c.withModel) picture.model = Ref<GameObject>(model);
    picture.OnEnable();
    ASSERT_FALSE(picture.problems().empty()) << c.what;
    EXPECT_NE(picture.problems().front().find(c.field), std::string::npos) << c.what << ": " << picture.problems().front();
    // Four bytes are a single RGBA pixel; at the size asked for there would be 1024 x 1024 of
    // them.
    if (c.withModel) {
      EXPECT_EQ(picture.pixels().size(), 4u) << c.what << ": one pixel, not a gigabyte";
    }
  }
}

}  // namespace
}  // namespace engine::testing
