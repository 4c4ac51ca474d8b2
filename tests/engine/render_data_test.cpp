/*
 * Checks the render data that a world's objects carry, by calling it directly and reading back
 * numbers. Tests that need time build a seeded World, add components and step it with RunFrame, so
 * particle births and deaths can be counted frame by frame; MakeSystem hands them a particle
 * system in a known, empty state. Mesh tests look at vertices, normals and index order. Texture
 * tests set the fields first and then call OnEnable, which checks them and fills the pixels that
 * the test reads.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render_data/camera.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh.h"
#include "engine/render_data/mesh_combine.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"
#include "engine/render_data/particle_system.h"
#include "engine/render_data/texture.h"
#include "engine/render_data/texture_patterns.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

WorldOptions Seeded(uint64_t seed) {
  WorldOptions o;
  o.seed = seed;
  return o;
}

TEST(RenderData, ChangingASharedMaterialRecoloursEveryRendererUsingIt) {
  World world(Seeded(1));
  auto doorMaterial = std::make_shared<Material>();
  std::vector<MeshRenderer*> doors;
  for (int i = 0; i < 3; ++i) {
    GameObject* door = world.CreateObject("Door");
    door->AddComponent<MeshFilter>()->primitive = "box";
    auto* renderer = door->AddComponent<MeshRenderer>();
    // Each reference wraps the same shared_ptr, so there is one Material behind all the doors.
    renderer->material = AssetRef<Material>(doorMaterial);
    doors.push_back(renderer);
  }
  // A clone shares the material too.
  doors.push_back(world.Instantiate(doors[0]->gameObject())->GetComponent<MeshRenderer>());
  const Color locked{0.8f, 0.1f, 0.1f, 1};
  doorMaterial->SetColor(locked);
  for (MeshRenderer* door : doors) EXPECT_EQ(door->material->color, locked);
}

TEST(RenderData, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  World world(Seeded(1));
  EXPECT_EQ(Camera::main(world), nullptr);
  world.CreateObject("Untagged")->AddComponent<Camera>();
  GameObject* off = world.CreateObject("Disabled");
  off->SetTag("MainCamera");
  off->AddComponent<Camera>()->SetEnabled(false);
  GameObject* hidden = world.CreateObject("Hidden");
  hidden->SetTag("MainCamera");
  hidden->AddComponent<Camera>();
  hidden->SetActive(false);
  // Each of the three cameras so far fails one condition: no tag, a disabled component, an
  // inactive object.
  EXPECT_EQ(Camera::main(world), nullptr);

  GameObject* player = world.CreateObject("PlayerCamera");
  player->SetTag("MainCamera");
  auto* camera = player->AddComponent<Camera>();
  // Also enabled and tagged, so only the order of creation makes the earlier camera win.
  GameObject* later = world.CreateObject("Later");
  later->SetTag("MainCamera");
  later->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(world), camera);

  // The centre of the screen looks straight ahead; the top edge is half the field of view up.
  camera->SetFieldOfView(90);
  CameraRay ahead = camera->ScreenPointToRay({640, 360}, {1280, 720});
  EXPECT_TRUE(math::ApproximatelyEqual(ahead.direction, math::kForward));
  // Screen y grows upward, so 720 is the top edge, and half of 90 degrees gives the 45. An angle
  // has no sign, which is why direction.y is checked as well: a ray to the bottom edge would also
  // measure 45.
  CameraRay top = camera->ScreenPointToRay({640, 720}, {1280, 720});
  EXPECT_NEAR(math::Angle(top.direction, math::kForward), 45, 1e-3f);
  EXPECT_GT(top.direction.y, 0);
}

// Gives a system with no live particles and small round numbers: 20 births a second, half a second
// of life, one second of play, no burst. Stop(true) comes first to clear whatever the play on
// awake began, or the counts below would start off wrong. loop keeps its default, so a test that
// wants endless emission sets it.
ParticleSystem* MakeSystem(World& world) {
  GameObject* o = world.CreateObject("Sparks");
  auto* ps = o->AddComponent<ParticleSystem>();  // playOnAwake ran with the defaults
  ps->Stop(true);
  ps->startLifetime = 0.5f;
  ps->emissionRate = 20;
  ps->duration = 1;
  ps->burstCount = 0;
  return ps;
}

TEST(RenderData, ParticlesEmitLiveOutAndReportStopped) {
  World world(Seeded(3));
  ParticleSystem* ps = MakeSystem(world);
  EXPECT_TRUE(ps->isStopped());
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  // Directions are random, but each stays within spreadAngle degrees of forward; the small slack
  // absorbs float rounding.
  for (const Particle& p : ps->particles()) EXPECT_LE(math::Angle(p.velocity, math::kForward), ps->spreadAngle + 1e-3f);
  // Emit alone, without Play, counts as not stopped for as long as its particles live.
  EXPECT_FALSE(ps->isStopped());
  // 31 frames are about 0.517 seconds, just past the 0.5 second lifetime.
  for (int i = 0; i < 31; ++i) world.RunFrame(kFrame60);  // past their half-second life
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());

  // A play: the burst at once, then the rate for the duration; then it dies out by itself.
  ps->burstCount = 4;
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 4);
  for (int i = 0; i < 16; ++i) world.RunFrame(kFrame60);  // just over a quarter second: 4 + 5
  // 16 frames are about 0.267 seconds, and 20 a second over that gives 5.33, so 5 whole births
  // join the burst of 4. None has yet reached half a second of age.
  EXPECT_EQ(ps->particleCount(), 9);
  EXPECT_TRUE(ps->isPlaying());

  // Paused, nothing moves, nothing is born and nothing dies.
  world.time().SetTimeScale(0);
  const Vector3 before = ps->particles().front().position;
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame60);
  EXPECT_EQ(ps->particleCount(), 9);
  EXPECT_EQ(ps->particles().front().position, before);
  world.time().SetTimeScale(1);

  // The first 60 frames use up the rest of the one-second play, and the next 31 outlast the
  // particle born last.
  for (int i = 0; i < 60 + 31; ++i) world.RunFrame(kFrame60);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isStopped());

  // Stop ends the emission; live particles play out first.
  ps->loop = true;
  ps->Play();
  for (int i = 0; i < 10; ++i) world.RunFrame(kFrame60);
  ps->Stop();
  EXPECT_FALSE(ps->isStopped());
  int count = ps->particleCount();
  world.RunFrame(kFrame60);
  EXPECT_LE(ps->particleCount(), count);
  for (int i = 0; i < 31; ++i) world.RunFrame(kFrame60);
  EXPECT_TRUE(ps->isStopped());

  // Over its duration a play emits its burst and the rate for exactly that long.
  ps->loop = false;
  ps->startLifetime = 5;
  // 0.99 seconds at 20 a second is 19.8, so 19 whole births, plus the burst of 4 still set from
  // above. The 90 frames last 1.5 seconds, well inside the 5 second lifetime, so nothing dies and
  // the live count equals the number born.
  ps->duration = 0.99f;
  ps->Play();
  for (int i = 0; i < 90; ++i) world.RunFrame(kFrame60);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_EQ(ps->particleCount(), 4 + 19);
}

TEST(RenderData, ParticlesNeverDrawOnTheSharedRandomSource) {
  // Two seeded worlds, one with a fountain of particles: the game's own draws stay the same, so
  // tuning an effect never changes how a seeded run plays; the particles still replay per seed.
  World plain(Seeded(8)), fountain(Seeded(8)), again(Seeded(8));
  for (World* world : {&fountain, &again}) {
    ParticleSystem* ps = MakeSystem(*world);
    ps->loop = true;
    ps->emissionRate = 200;
    ps->Play();
  }
  for (int i = 0; i < 30; ++i) {
    plain.RunFrame(kFrame60);
    fountain.RunFrame(kFrame60);
    again.RunFrame(kFrame60);
  }
  // A draw taken by the particles would have moved the fountain's sequence on, and the next
  // numbers would differ.
  EXPECT_EQ(plain.random().NextUInt(), fountain.random().NextUInt());
  auto* a = fountain.Find("Sparks")->GetComponent<ParticleSystem>();
  auto* b = again.Find("Sparks")->GetComponent<ParticleSystem>();
  // An assertion rather than an expectation, because back() on an empty list is undefined.
  ASSERT_GT(a->particleCount(), 0);
  EXPECT_EQ(a->particles().back().velocity, b->particles().back().velocity);
}

TEST(RenderData, ParticleNumbersBeyondReasonStayWithinBudget) {
  World world(Seeded(5));
  // A rate no float-to-int conversion can hold, set by code (content is held to its range).
  ParticleSystem* flood = MakeSystem(world);
  flood->emissionRate = 1e30f;
  flood->loop = true;
  flood->Play();
  for (int i = 0; i < 3; ++i) world.RunFrame(kFrame60);
  EXPECT_EQ(flood->particleCount(), flood->maxParticles) << "a system never holds more than its maximum";
  // Clears the flood's particles, which would otherwise take up part of the budget measured below.
  flood->Stop(true);

  // However many systems burst at once, a world holds at most its budget of live particles.
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 15; ++i) {
    // The 15 systems ask for 150,000 particles between them. The last one must get none, so the
    // test relies on a budget of at most 140,000; a larger one would need more systems here.
    ParticleSystem* ps = MakeSystem(world);
    ps->maxParticles = 10'000;
    ps->burstCount = 10'000;
    ps->startLifetime = 0.05f;
    ps->emissionRate = 0;
    systems.push_back(ps);
  }
  auto alive = [&] {
    int total = 0;
    for (ParticleSystem* ps : systems) total += ps->particleCount();
    return total;
  };
  world.RunFrame(kFrame60);  // the world counts what lives afresh, without the flood's particles
  // Each burst is born inside Play, so room is handed out in the order of this loop and the last
  // systems go short.
  for (ParticleSystem* ps : systems) ps->Play();
  EXPECT_EQ(alive(), ParticleSimulation::kMaxParticlesAlive);
  EXPECT_EQ(systems.back()->particleCount(), 0) << "the last systems found no room";
  // A life of 0.05 seconds is three frames, so five are enough.
  for (int i = 0; i < 5; ++i) world.RunFrame(kFrame60);  // the bursts die out
  EXPECT_EQ(alive(), 0);
  systems.back()->Play();
  EXPECT_EQ(systems.back()->particleCount(), 10'000) << "room comes back as particles die";
}

TEST(RenderData, ParticlesReplayExactlyFromTheSameSeed) {
  // The positions are copied out because the world, and the particles with it, ends with the call.
  // They are compared exactly, without tolerance.
  auto run = [](uint64_t seed) {
    World world(Seeded(seed));
    ParticleSystem* ps = MakeSystem(world);
    ps->gravityModifier = 1;
    ps->Emit(20);
    for (int i = 0; i < 10; ++i) world.RunFrame(kFrame60);
    std::vector<Vector3> positions;
    for (const Particle& p : ps->particles()) positions.push_back(p.position);
    return positions;
  };
  EXPECT_EQ(run(11), run(11));
  EXPECT_NE(run(11), run(12));
}

TEST(RenderData, PrimitivesAreClosedAndFaceOutward) {
  for (const std::string& name : PrimitiveNames()) {
    std::shared_ptr<Mesh> mesh = PrimitiveMesh(name);
    ASSERT_TRUE(mesh) << name;
    EXPECT_TRUE(mesh->Check().empty()) << name;
    EXPECT_GT(mesh->triangleCount(), 0u) << name;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
      Vector3 a = mesh->vertices[mesh->indices[t]], b = mesh->vertices[mesh->indices[t + 1]],
              c = mesh->vertices[mesh->indices[t + 2]];
      Vector3 centre = (a + b + c) / 3.f;
      // The cross product points to the side from which a, b, c run counterclockwise. The
      // primitives sit around the origin, so a triangle's centre doubles as its outward direction,
      // and a positive dot product means the winding is right. Swapping two indices would flip the
      // sign.
      Vector3 facing = glm::cross(b - a, c - a);
      // Every primitive is convex about its centre (a plane faces up).
      Vector3 out = name == "plane" ? Vector3(0, 1, 0) : centre;
      ASSERT_GT(glm::dot(facing, out), 0) << name << " triangle " << t / 3;
    }
  }
  // Compares addresses, not contents: both calls return the same mesh, so changing one changes it
  // for every user.
  EXPECT_EQ(PrimitiveMesh("box"), PrimitiveMesh("box"));  // shared
  EXPECT_EQ(PrimitiveMesh("teapot"), nullptr);
  std::shared_ptr<Mesh> capsule = PrimitiveMesh("capsule");
  // The capsule is 2 tall and 1 wide, centred on the origin.
  EXPECT_NEAR(capsule->boundsMax().y, 1, 1e-5f);
  EXPECT_NEAR(capsule->boundsMax().x, 0.5f, 1e-5f);
}

TEST(RenderData, CombiningKeepsEveryVertexAndPlacesPartsByTheirTransforms) {
  std::shared_ptr<Mesh> box = Mesh::Box();
  // One part is only moved; the other is doubled, turned and raised, so scale and rotation show up
  // too. The part with no mesh must add nothing.
  std::vector<CombinePart> parts{
      {box, math::TRS({5, 0, 0}, math::kIdentity, {1, 1, 1})},
      {box, math::TRS({0, 2, 0}, math::Euler(0, 90, 0), {2, 2, 2})},
      {nullptr, Matrix4(1)},
  };
  auto combined = std::make_shared<Mesh>();
  CombineMeshes(*combined, parts);
  EXPECT_EQ(combined->vertexCount(), 2 * box->vertexCount());
  EXPECT_EQ(combined->triangleCount(), 2 * box->triangleCount());
  EXPECT_TRUE(combined->Check().empty());
  // The box reaches 0.5 each way. Moved by 5, the first spans 4.5 to 5.5 in x and goes down to
  // -0.5 in y; the second, doubled and raised by 2, spans -1 to 1 in x and z and 1 to 3 in y.
  EXPECT_TRUE(math::ApproximatelyEqual(combined->boundsMax(), {5.5f, 3, 1}));
  EXPECT_TRUE(math::ApproximatelyEqual(combined->boundsMin(), {-1, -0.5f, -1}));
  for (size_t i = 0; i < box->vertexCount(); ++i) {
    // Parts are laid out in the order given, so the first box's vertices come first and the
    // second's start at vertexCount().
    EXPECT_TRUE(math::ApproximatelyEqual(combined->vertices[i], box->vertices[i] + Vector3(5, 0, 0)));
    // The turned part's normals turn with it and stay unit length.
    const size_t j = box->vertexCount() + i;
    EXPECT_NEAR(glm::length(combined->normals[j]), 1, 1e-5f);
    EXPECT_TRUE(math::ApproximatelyEqual(combined->normals[j], math::Euler(0, 90, 0) * box->normals[i]));
  }
  // Second part's triangles point at its own vertices.
  EXPECT_GE(*std::min_element(combined->indices.begin() + static_cast<long>(box->indices.size()), combined->indices.end()),
            static_cast<int>(box->vertexCount()));
}

TEST(RenderData, TextureRecipes) {
  Texture checker;
  checker.width = checker.height = 8;
  checker.recipe = TextureRecipe::Checker;
  checker.cells = 4;
  checker.colorA = Color::Red();
  checker.colorB = Color::Blue();
  checker.OnEnable();
  EXPECT_TRUE(checker.problems().empty());
  EXPECT_EQ(checker.pixels().size(), 8u * 8u * 4u);
  // 8 pixels over 4 cells make cells of 2 by 2. Pixels (0,0) and (1,1) share the first cell; (2,0)
  // is one cell along and takes the other colour; (2,2) is one along and one up, which brings back
  // the first.
  EXPECT_EQ(checker.PixelAt(0, 0), Color::Red());
  EXPECT_EQ(checker.PixelAt(1, 1), Color::Red());
  EXPECT_EQ(checker.PixelAt(2, 0), Color::Blue());
  EXPECT_EQ(checker.PixelAt(2, 2), Color::Red());

  Texture gradient;
  gradient.width = 16;
  gradient.height = 2;
  gradient.recipe = TextureRecipe::Gradient;
  gradient.OnEnable();
  EXPECT_EQ(gradient.PixelAt(0, 0), Color::White());
  EXPECT_EQ(gradient.PixelAt(15, 1), Color::Black());

  auto noise = [](int seed) {
    Texture t;
    t.recipe = TextureRecipe::Noise;
    t.seed = seed;
    t.OnEnable();
    return t.pixels();
  };
  EXPECT_EQ(noise(4), noise(4));
  EXPECT_NE(noise(4), noise(5));

  Texture huge;
  huge.width = 100000;
  huge.OnEnable();
  ASSERT_EQ(huge.problems().size(), 1u);
  EXPECT_NE(huge.problems()[0].find("width"), std::string::npos);
  EXPECT_EQ(huge.pixels().size(), 4u);  // a single pixel rather than a giant allocation
}

TEST(RenderData, SurfacesRepeatWithoutASeam) {
  // A wall tiled with the picture must not show where one copy meets the next.
  for (int period : {1, 3, 8}) {
    for (float y : {0.0f, 0.4f, 2.7f}) {
      for (float x : {0.0f, 0.25f, 1.6f}) {
        // The noise repeats after period in x and after 5 in y, whatever the period, even 1.
        EXPECT_FLOAT_EQ(TilingNoise(x, y, period, 5, 9), TilingNoise(x + static_cast<float>(period), y, period, 5, 9));
        EXPECT_FLOAT_EQ(TilingNoise(x, y, period, 5, 9), TilingNoise(x, y + 5, period, 5, 9));
      }
    }
  }
  const PatternShape shape{3, 4, 0.08f, 0.4f, 7};
  // Here u runs from 0 to 1 across one copy, so u + 1 is the same spot in the next. The tolerance
  // is for the bits u loses when 1 is added.
  for (auto pattern : {&BlocksPattern, &PlanksPattern, &PlatesPattern, &VeinsPattern}) {
    for (float u : {0.01f, 0.3f, 0.77f}) {
      for (float v : {0.05f, 0.5f, 0.93f}) EXPECT_NEAR(pattern(shape, u, v), pattern(shape, u + 1, v), 1e-5f) << u << "," << v;
    }
  }
}

TEST(RenderData, BlocksAreLaidInCoursesWithMortarBetween) {
  Texture wall;
  wall.width = wall.height = 64;
  wall.recipe = TextureRecipe::Blocks;
  // Two cells and four rows on 64 pixels give blocks 32 wide and 16 high. With grain at 0, no
  // speckle disturbs the shades compared below.
  wall.cells = 2;
  wall.rows = 4;
  wall.seam = 0.1f;
  wall.grain = 0;
  wall.colorA = Color::White();
  wall.colorB = Color::Black();
  wall.OnEnable();
  ASSERT_TRUE(wall.problems().empty());
  // The courses meet every 16 pixels up; the mortar there is dark, the middle of a block light.
  EXPECT_LT(wall.PixelAt(8, 16).r, 0.3f);
  EXPECT_LT(wall.PixelAt(8, 0).r, 0.3f) << "the picture's edge is a joint, so copies meet at mortar";
  EXPECT_GT(wall.PixelAt(8, 8).r, 0.5f);
  // Every other course is laid half a block along: a joint below is the middle of a block above.
  EXPECT_LT(wall.PixelAt(32, 8).r, 0.3f);
  EXPECT_GT(wall.PixelAt(32, 24).r, 0.5f);
  EXPECT_LT(wall.PixelAt(16, 24).r, 0.3f);
  // Blocks differ in shade.
  std::set<int> shades;
  for (int row = 0; row < 4; ++row) {
    // Samples the same spot in each of the 8 blocks, halfway up its course and 8 pixels past its
    // left joint. Odd rows add 16 for their shift, so row 1 is read at x 24 and 56. Multiplying by
    // 20 and cutting to int groups shades in steps of 0.05, so a tiny difference seldom counts as
    // another shade.
    for (int column = 0; column < 2; ++column) shades.insert(static_cast<int>(wall.PixelAt(column * 32 + 8 + row % 2 * 16, row * 16 + 8).r * 20));
  }
  EXPECT_GT(shades.size(), 2u);
}

TEST(RenderData, SurfaceRecipesRefuseShapesOutOfRange) {
  struct Case {
    const char* field;
    void (*spoil)(Texture&);
  };
  // Each entry spoils one field of an otherwise valid texture, so exactly one problem naming that
  // field is expected. The lambdas capture nothing, which lets them convert to plain function
  // pointers.
  const Case cases[] = {
      {"rows", [](Texture& t) { t.rows = 0; }},
      {"seam", [](Texture& t) { t.seam = 0.7f; }},
      {"grain", [](Texture& t) { t.grain = -1; }},
      {"cells", [](Texture& t) { t.cells = 0; }},
  };
  for (const Case& c : cases) {
    Texture t;
    t.recipe = TextureRecipe::Planks;
    c.spoil(t);
    t.OnEnable();
    ASSERT_EQ(t.problems().size(), 1u) << c.field;
    EXPECT_NE(t.problems()[0].find(c.field), std::string::npos);
    EXPECT_EQ(t.pixels().size(), 4u) << "one pixel of the first colour, never a broken picture";
  }
}

TEST(RenderData, APulsingGlowSwellsAndFadesByItsShare) {
  Material steady;
  EXPECT_EQ(steady.GlowAt(3.7f), 1.0f);
  Material lava;
  lava.pulse = 0.25f;
  lava.pulseRate = 0.6f;
  // Both start outside the possible range, so the first sample replaces them.
  float low = 2, high = 0;
  for (int frame = 0; frame < 600; ++frame) {
    const float glow = lava.GlowAt(static_cast<float>(frame) / 60.0f);
    low = std::min(low, glow);
    high = std::max(high, glow);
  }
  // A pulse of 0.25 keeps the glow within 1 - 0.25 and 1 + 0.25. The full swing is thus 0.5, of
  // which the samples must show at least 0.3.
  EXPECT_GE(low, 0.75f);
  EXPECT_LE(high, 1.25f);
  EXPECT_GT(high - low, 0.3f) << "it visibly swells within ten seconds";
}

TEST(RenderData, ShapesArePaintedOverTheRecipeInOrder) {
  Texture icon;
  icon.width = 40;
  icon.height = 20;
  icon.colorA = Color::Black();
  auto shape = [](ShapeKind kind, Vector2 min, Vector2 max, Color color, float rotation = 0) {
    TextureShape s;
    s.kind = kind;
    s.min = min;
    s.max = max;
    s.color = color;
    s.rotation = rotation;
    return s;
  };
  // Corners are given as shares of the picture, so the first rectangle covers x 0 to 20 of the 40
  // pixels. Later shapes cover earlier ones, which is why the bar comes last.
  icon.shapes = {shape(ShapeKind::Rect, {0, 0}, {0.5f, 1}, Color::Red()),
                 shape(ShapeKind::Ellipse, {0.5f, 0}, {1, 1}, Color(0, 0, 1, 0.5f)),
                 // A bar across the middle, turned upright: it covers the centre column only.
                 shape(ShapeKind::Rect, {0.25f, 0.45f}, {0.75f, 0.55f}, Color::Green(), 90)};
  icon.OnEnable();
  EXPECT_TRUE(icon.problems().empty());
  EXPECT_EQ(icon.PixelAt(2, 2), Color::Red()) << "the left half is the rectangle";
  EXPECT_EQ(icon.PixelAt(39, 0), Color::Black()) << "the ellipse leaves the corners";
  Color blended = icon.PixelAt(30, 10);
  EXPECT_NEAR(blended.b, 0.5f, 0.01f) << "half blue over black";
  EXPECT_NEAR(blended.a, 1.0f, 0.01f);
  // The bar is 20 pixels long and 2 thick before turning. It turns in pixels, not in shares, so
  // upright it still measures 20 and fills the whole height; turned in shares it would reach only
  // from y 5 to 15 and miss this pixel.
  EXPECT_EQ(icon.PixelAt(20, 18), Color::Green()) << "the turned bar stands across the height";
  EXPECT_EQ(icon.PixelAt(12, 10), Color::Red()) << "and no longer reaches along the width";

  // One shape over the limit; the added ones are default shapes, since only their number matters.
  icon.shapes.resize(Texture::kMaxShapes + 1);
  icon.OnEnable();
  ASSERT_EQ(icon.problems().size(), 1u);
  EXPECT_NE(icon.problems()[0].find("shapes"), std::string::npos);
  EXPECT_EQ(icon.pixels().size(), 4u) << "a picture of too many shapes is one pixel, not a long paint";
}

}  // namespace
}  // namespace engine::testing
