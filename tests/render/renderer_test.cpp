/*
 * Draws small hand-built worlds through a shared offscreen renderer and judges the frames chiefly
 * by pixels read back, with tolerances or bounds instead of stored images. Each test starts from
 * the fixture's camera and overhead light, adds its objects and calls Draw. The world and the
 * camera's settings last from one draw to the next within a test, so a test can change one thing
 * and draw again. Pixel rows count from the bottom, so a larger y is higher up. Positions written
 * as plain numbers assume a 320 × 180 framebuffer with its centre at (160, 90).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render_data/camera.h"
#include "engine/render_data/light.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"
#include "engine/render_data/particle_system.h"
#include "engine/render_data/texture.h"
#include "engine/ui/button.h"
#include "framework/player/simple_crosshair.h"
#include "framework/weapons/weapon.h"
#include "game/ai/ai_state_machine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_snap_list.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "offscreen_gl.h"
#include "render/frame/screenshot.h"
#include "render/scene/scene_lighting.h"

namespace render::testing {
namespace {

using namespace engine;

constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};

// A world with a camera at eye height looking along +z over a floor, and a light from above.
class SceneTest : public ::testing::Test {
protected:
  SceneTest() {
    GameObject* eye = world.CreateObject("MainCamera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({0, 1.6f, 0});
    camera = eye->AddComponent<Camera>();
    camera->backgroundColor = kSky;
    camera->ambientLight = {0.3f, 0.3f, 0.3f, 1};
    GameObject* sun = world.CreateObject("Sun");
    sun->transform().SetEulerAngles({90, 0, 0});  // shining straight down
    sun->AddComponent<Light>()->lightType = LightType::Directional;
  }

  // Each object gets a material of its own, so a test can change one object's rim, emission or
  // flow without touching the others. Objects start without a parent; a test that needs a
  // hierarchy calls SetParent afterwards.
  GameObject* Solid(const char* name, const char* primitive, Vector3 position, Color color, Vector3 scale = {1, 1, 1}) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshFilter>()->primitive = primitive;
    auto material = std::make_shared<Material>();
    material->color = color;
    o->AddComponent<MeshRenderer>()->material = AssetRef<Material>(material);
    return o;
  }

  // Without a renderer this returns an empty picture, which is why many tests assert a width above
  // 0 before they read pixels. It draws the world as it stands and does not run it: for time to
  // pass between two draws, the test must call RunFrame itself.
  Picture Draw(const PointerLook& pointer = {}) {
    OffscreenGl& gl = SharedGl();
    if (!gl.renderer) return {};
    const int w = gl.window->drawableWidth(), h = gl.window->drawableHeight();
    gl.renderer->Draw(world, gl.window->pointSize(), w, h, pointer);
    return ReadFramebuffer(w, h);
  }
  // A canvas laid out 1:1 on the 320 × 180 test window.
  Transform& MakeCanvas() {
    GameObject* canvasObject = world.CreateObject("Canvas");
    canvasObject->AddComponent<engine::Canvas>()->referenceResolution = {320, 180};
    canvasObject->AddComponent<UIRect>();
    return canvasObject->transform();
  }
  // The anchors stay at their defaults, so the centre counts from the middle of the parent: on the
  // 320-wide canvas an x of -80 puts the widget's middle at pixel 80, and an x of 80 puts it at
  // 240.
  GameObject* Widget(const char* name, Transform& parent, Vector2 centre, Vector2 size) {
    GameObject* o = world.CreateObject(name, &parent);
    auto* rect = o->AddComponent<UIRect>();
    rect->anchoredPosition = centre;
    rect->sizeDelta = size;
    return o;
  }

  World world;
  Camera* camera;
};

::testing::AssertionResult Near(Picture::Pixel p, Color c, int tolerance = 3) {
  // Adding 0.5 before the cast rounds to the nearest step instead of cutting off: 0.5 gives 127.5
  // + 0.5 = 128. Alpha is left out of the comparison.
  const int r = static_cast<int>(c.r * 255 + 0.5f), g = static_cast<int>(c.g * 255 + 0.5f),
            b = static_cast<int>(c.b * 255 + 0.5f);
  if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << int(p.r) << ", " << int(p.g) << ", " << int(p.b)
                                       << ") is not near (" << r << ", " << g << ", " << b << ")";
}

TEST_F(SceneTest, ARedCubeAheadIsRedAtTheCentreOverAFloorUnderTheSky) {
  Solid("Cube", "box", {0, 1.6f, 3}, Color::Red());
  Solid("Floor", "plane", {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
  const Picture picture = Draw();
  ASSERT_GT(picture.width, 0);
  // The sun shines straight down and adds nothing to this upright face. Full red under the ambient
  // 0.3 comes to about 76 of 255, which is why the bound is 60 and not something near 255.
  const auto centre = picture.At(picture.width / 2, picture.height / 2);
  EXPECT_GT(centre.r, 60) << "the cube's face toward the camera, lit by the ambient light";
  EXPECT_LT(centre.g, 5);
  EXPECT_LT(centre.b, 5);
  EXPECT_TRUE(Near(picture.At(2, picture.height - 3), kSky)) << "the top corner is open sky";
  // Row 4 is close to the bottom edge, where the view meets the floor. The floor faces the sun
  // squarely and takes 1 from it plus 0.3 of ambient light: 0.5 × 1.3 = 0.65, or 166 of 255.
  const auto floor = picture.At(picture.width / 2, 4);
  EXPECT_TRUE(Near(floor, {0.5f * 1.3f, 0.5f * 1.3f, 0.5f * 1.3f}, 4))
      << "the floor seen from above faces the camera (front faces run clockwise) and gets sun and ambient";
}

// See-through surfaces blend from the farthest to the nearest, whatever order the scene holds
// them in: the nearer one's colour is the stronger where they overlap.
TEST_F(SceneTest, SeeThroughSurfacesBlendFromTheFarthestToTheNearest) {
  for (const bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst ? "the near one made first" : "the far one made first");
    const auto make = [this](bool near) {
      // The far cube is twice the size at twice the distance, so it looks as large as the near one
      // and both cover the centre pixel.
      return near ? Solid("NearGlass", "box", {0, 1.6f, 3}, {1, 0, 0, 0.5f})
                  : Solid("FarGlass", "box", {0, 1.6f, 6}, {0, 1, 0, 0.5f}, {2, 2, 2});
    };
    GameObject* first = make(nearFirst);
    GameObject* second = make(!nearFirst);
    const Picture picture = Draw();
    const auto centre = picture.At(picture.width / 2, picture.height / 2);
    // Blending in the order of creation would put green on top in the pass that makes the near
    // cube first, so running both orders shows that distance decides.
    EXPECT_GT(centre.r, centre.g + 10) << "red over green, at " << int(centre.r) << "," << int(centre.g);
    // The world lives on through both passes; without switching this pair off, the next pass would
    // blend four cubes instead of two.
    first->SetActive(false);
    second->SetActive(false);
  }
}

TEST_F(SceneTest, ARimLightsTheEdgeOfASurfaceTurningAwayAndLeavesItsMiddleAlone) {
  camera->backgroundColor = Color::Black();
  GameObject* ball = Solid("Ball", "sphere", {0, 1.6f, 3}, {0.2f, 0.2f, 0.2f, 1}, {1.5f, 1.5f, 1.5f});
  ball->GetComponent<MeshRenderer>()->material->rim = {0, 0, 1, 1};
  const Picture picture = Draw();
  ASSERT_GT(picture.width, 0);
  const auto middle = picture.At(picture.width / 2, picture.height / 2);
  // The ball is an even grey, so any blue beyond the red comes from the rim. The same difference,
  // blue minus red, measures the glow further down.
  EXPECT_NEAR(middle.b, middle.r, 6) << "facing the viewer, the surface keeps its own colour";
  // Across the ball from its middle to its outline, the blue rises.
  int lastBlue = -1, edgeX = -1;
  // Walks right from the middle until the black background begins, leaving edgeX on the last pixel
  // of the ball. This needs the black background set above: against the sky colour the loop would
  // run on to the picture's edge.
  for (int x = picture.width / 2; x < picture.width; ++x) {
    if (picture.At(x, picture.height / 2).r == 0 && picture.At(x, picture.height / 2).b == 0) break;
    edgeX = x;
  }
  ASSERT_GT(edgeX, picture.width / 2 + 10) << "the ball is in view";
  // Samples the middle, halfway out and two pixels inside the outline. Each must glow at least as
  // much as the one before; lastBlue starts at -1, so the middle may have one step less blue than
  // red.
  for (int x : {picture.width / 2, (picture.width / 2 + edgeX) / 2, edgeX - 2}) {
    const auto p = picture.At(x, picture.height / 2);
    EXPECT_GE(p.b - p.r, lastBlue) << "at x " << x;
    lastBlue = p.b - p.r;
  }
  EXPECT_GT(lastBlue, 30) << "the outline glows in the rim's colour";
}

TEST_F(SceneTest, TheWeaponInHandIsDrawnOverAWallItReachesInto) {
  Solid("Wall", "box", {0, 1.6f, 0.5f}, Color::Red(), {4, 4, 0.2f});
  GameObject* weapon = world.CreateObject("Pistol", &camera->transform());
  weapon->AddComponent<fw::Weapon>()->SetEnabled(false);  // only its place in the hierarchy matters here
  // The wall fills z 0.4 to 0.6 and the model z 0.65 to 0.95, so by depth alone the wall would
  // hide it completely.
  GameObject* model = Solid("Model", "box", {0, 1.6f, 0.8f}, Color::Green(), {0.2f, 0.2f, 0.3f});
  // The model is placed in world space first, and the test relies on SetParent keeping it there.
  // Were (0, 1.6, 0.8) read relative to the eye, the model would hang 1.6 above the line of sight
  // and miss the centre pixel.
  model->transform().SetParent(&weapon->transform());
  const auto centre = Draw().At(160, 90);
  EXPECT_GT(centre.g, 60) << "the barrel pokes through the wall in front of the player, yet shows";
  EXPECT_LT(centre.r, 5);
}

TEST_F(SceneTest, AnEnemyTheEyeIsInsideIsNotDrawnAtAll) {
  // An enemy's body around the eye and its claw held out ahead of it; a statue built the same way.
  auto creature = [this](const char* name, bool enemy, float z) {
    GameObject* root = world.CreateObject(name);
    // This component on the root is the one difference between enemy and statue; body and claw
    // carry no mark and count as an enemy's through their parent.
    if (enemy) root->AddComponent<game::AIStateMachine>()->SetEnabled(false);  // only its place matters
    GameObject* body = Solid("Body", "box", {0, 1.6f, z}, Color::Blue(), {1, 1.5f, 1});
    body->transform().SetParent(&root->transform());
    // For z 0.1 the body spans -0.4 to 0.6 and so holds the eye at 0, while the claw, centred at
    // 2.1, lies clear ahead on the line of sight. Hiding only the part around the eye would leave
    // the claw's green at the centre.
    GameObject* claw = Solid("Claw", "box", {0, 1.6f, z + 2}, Color::Green(), {0.6f, 0.6f, 0.6f});
    claw->transform().SetParent(&root->transform());
    return root;
  };
  GameObject* enemy = creature("Ghoul", true, 0.1f);
  Picture picture = Draw();
  ASSERT_GT(picture.width, 0);
  EXPECT_TRUE(Near(picture.At(160, 90), kSky)) << "standing in the enemy, none of it shows, its claw neither";

  // Moving the root takes both parts along: the body now spans 1.6 to 2.6 and covers the claw
  // behind it, so the centre turns blue.
  enemy->transform().SetPosition({0, 0, 2});  // the eye now outside its body
  EXPECT_GT(Draw().At(160, 90).b, 60) << "an enemy ahead of the eye is drawn";

  world.Destroy(*enemy);
  creature("Statue", false, 0.1f);
  world.RunFrame(16'666'667);  // the enemy goes at the end of the frame
  // The eye is inside the statue's body as it was inside the enemy's. The body's walls do not show
  // from within, so the centre pixel reaches the green claw.
  EXPECT_GT(Draw().At(160, 90).g, 60) << "anything else is drawn as ever";
}

TEST_F(SceneTest, AFlowingSurfaceMovesAndGlowsInItsVeinsWhileAStillOneKeepsItsLook) {
  auto veins = std::make_shared<Texture>();
  veins->width = veins->height = 64;
  veins->recipe = TextureRecipe::Veins;
  veins->cells = veins->rows = 4;
  veins->seam = 0.15f;
  veins->colorA = Color::Black();
  veins->colorB = Color::White();
  veins->OnEnable();
  auto wall = [&](const char* name, float x, Vector2 flow) {
    GameObject* o = Solid(name, "box", {x, 1.6f, 3}, Color::Black(), {1.6f, 2, 0.2f});
    // The surface is black, so its brightness comes from the emission, which is strongest in red,
    // the channel sampled below. Both walls share one texture and differ only in place and flow.
    Material& m = *o->GetComponent<MeshRenderer>()->material;
    m.texture = AssetRef<Texture>(veins);
    m.emission = {1, 0.5f, 0.1f, 1};
    m.textureGlows = true;
    m.flow = flow;
  };
  wall("Lava", -0.9f, {0.3f, 0.1f});
  wall("Still", 0.9f, {0, 0});
  // Returns the red samples themselves in a fixed order, not a total, so two frames are compared
  // place by place. Columns 100 to 150 fall on the left wall, the flowing one, and 170 to 220 on
  // the still one.
  auto sum = [](const Picture& p, int x0, int x1) {
    std::vector<int> column;
    for (int x = x0; x < x1; x += 3) {
      for (int y = 60; y < 120; y += 3) column.push_back(p.At(x, y).r);
    }
    return column;
  };
  const Picture first = Draw();
  ASSERT_GT(first.width, 0);
  // Lets time pass between the two draws. Camera and walls stay where they are, so a changed
  // sample can only come from the texture moving across the surface.
  for (int i = 0; i < 40; ++i) world.RunFrame(16'666'667);
  const Picture later = Draw();
  EXPECT_NE(sum(first, 100, 150), sum(later, 100, 150)) << "the lava's veins have moved";
  EXPECT_EQ(sum(first, 170, 220), sum(later, 170, 220)) << "the still wall has not";
  const std::vector<int> glow = sum(later, 100, 150);
  EXPECT_GT(*std::max_element(glow.begin(), glow.end()), 150) << "a black surface glows where its veins run";
  EXPECT_LT(*std::min_element(glow.begin(), glow.end()), 60) << "and stays dark in its crust";
}

TEST_F(SceneTest, OnlyWhatTheCameraCanSeeIsDrawn) {
  Solid("Ahead", "box", {0, 1.6f, 3}, Color::Red());
  Solid("Behind", "box", {0, 1.6f, -3}, Color::Green());
  Solid("FarLeft", "box", {-60, 1.6f, 3}, Color::Green());
  Solid("Overhead", "box", {0, 40, 3}, Color::Green());
  // A long wall beside the player: its middle lies behind the camera, its far end reaches into view.
  Solid("SideWall", "box", {1.5f, 1.6f, -10}, Color::Blue(), {0.2f, 3, 30});
  const Picture picture = Draw();
  ASSERT_GT(picture.width, 0);
  // The side wall reaches from z -25 to 5. Testing only its middle at -10 would drop it and give
  // 1; drawing everything would give 5. The renderer is shared between tests, so its counts must
  // be read right after the draw they belong to.
  EXPECT_EQ(SharedGl().renderer->sceneStats().meshesDrawn, 2) << "the cube ahead and the side wall";
  EXPECT_GT(picture.At(picture.width - 3, picture.height / 2).b, 60) << "the side wall shows at the right edge";
}

TEST_F(SceneTest, FogFadesFarSurfacesIntoTheBackground) {
  GameObject* far = Solid("FarWall", "box", {0, 1.6f, 80}, Color::Red(), {40, 40, 1});
  camera->fogDensity = 0;
  EXPECT_GT(Draw().At(160, 90).r, 60) << "clear air: the far wall shows";
  camera->fogDensity = 0.1f;
  // The wall is big enough to cover the centre at this distance, as the clear draw before showed,
  // so sky colour here means the fog has taken on the camera's background colour.
  EXPECT_TRUE(Near(Draw().At(160, 90), kSky)) << "80 m into a thick fog is all fog";
  far->transform().SetPosition({0, 1.6f, 4});
  const auto near = Draw().At(160, 90);
  // With a linear mix and a fog share f, red is 0.3(1 - f) + 0.2f and blue is 0.8f, so red leads
  // as long as the fog's share stays below a third.
  EXPECT_GT(near.r, near.b) << "4 m into the same fog the wall still reads red";
}

TEST_F(SceneTest, PointLightsReachOnlyTheirRangeAndFlickerOnlyWhenAsked) {
  camera->ambientLight = Color::Black();
  // With the sun off and the ambient light black, the torch is the one light left, and whatever
  // shows on the wall is its doing.
  world.Find("Sun")->SetActive(false);
  Solid("Wall", "box", {0, 1.6f, 5}, Color::White(), {20, 20, 1});
  GameObject* torch = world.CreateObject("Torch");
  torch->transform().SetPosition({0, 1.6f, 3});
  auto* light = torch->AddComponent<Light>();
  light->color = {1, 0.5f, 0};
  light->range = 4;
  const auto lit = Draw().At(160, 90);
  EXPECT_GT(lit.r, 100) << "a torch 2 m from the wall lights it";
  EXPECT_GT(lit.r, lit.g);
  // The wall's near face stands at z 4.5, which is 1.5 from the torch. A range of 4 reaches well
  // past it, while 1.5 ends right at the face, so the light must have faded to nothing by the end
  // of its range.
  light->range = 1.5f;
  EXPECT_TRUE(Near(Draw().At(160, 90), Color::Black())) << "out of its range the wall stays dark";

  EXPECT_FLOAT_EQ(SceneLighting::FlickerFactor(0, 1.23f, 4), 1) << "a steady light";
  // Each starts at the opposite end of the allowed 0 to 2, so the samples pull them in to the true
  // extremes. A factor stuck at 1 would leave both at 1 and fail the swing check.
  float low = 2, high = 0;
  for (int i = 0; i < 400; ++i) {
    const float f = SceneLighting::FlickerFactor(1, static_cast<float>(i) * 0.01f, 0);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  EXPECT_GE(low, 0.0f);
  EXPECT_LE(high, 2.0f);
  EXPECT_GT(high - low, 0.8f) << "a full flicker swings far in four seconds";
}

TEST_F(SceneTest, ParticlesGlowWhereTheyAre) {
  GameObject* sparks = world.CreateObject("Sparks");
  sparks->transform().SetPosition({0, 1.6f, 3});
  auto* system = sparks->AddComponent<ParticleSystem>();
  system->playOnAwake = false;
  system->startSpeed = 0;
  system->startSize = 1.5f;
  system->startColor = {1, 0.8f, 0.2f, 1};
  camera->backgroundColor = Color::Black();
  // Emits the one particle the test looks at: playOnAwake is off so the system adds none by
  // itself, and a start speed of 0 keeps this one at the object's position, in the middle of the
  // view.
  system->Emit(1);
  const Picture picture = Draw();
  const auto centre = picture.At(160, 90);
  EXPECT_GT(centre.r, 150);
  EXPECT_GT(centre.g, 100);
  EXPECT_TRUE(Near(picture.At(20, 20), Color::Black())) << "nothing drawn away from the spark";
}

TEST_F(SceneTest, TheUiDrawsOverTheSceneAnchoredToTheScreen) {
  GameObject* canvasObject = world.CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->referenceResolution = {320, 180};
  canvasObject->AddComponent<UIRect>();
  // A bar along the bottom edge, whatever the screen's width, and a label top right.
  GameObject* bar = world.CreateObject("Bar", &canvasObject->transform());
  auto* barRect = bar->AddComponent<UIRect>();
  // The anchors span the parent's whole width and sizeDelta adds 0 to it, so the bar is as wide as
  // the screen. With the pivot at the bottom it fills rows 0 to 20, which puts both probes, at
  // rows 2 and 17, inside it.
  barRect->anchorMin = {0, 0};
  barRect->anchorMax = {1, 0};
  barRect->pivot = {0.5f, 0};
  barRect->sizeDelta = {0, 20};
  bar->AddComponent<Image>()->color = Color::Green();
  GameObject* label = world.CreateObject("Label", &canvasObject->transform());
  auto* labelRect = label->AddComponent<UIRect>();
  // Anchors and pivot all sit in the top right corner, so the 120 × 40 label covers x 200 to 320
  // and y 140 to 180, exactly the area searched for red below.
  labelRect->anchorMin = labelRect->anchorMax = labelRect->pivot = {1, 1};
  labelRect->sizeDelta = {120, 40};
  auto* text = label->AddComponent<Text>();
  text->text = "<color=red>WWW</color>";
  text->fontSize = 36;
  text->alignment = TextAnchor::MiddleRight;

  const Picture picture = Draw();
  EXPECT_TRUE(Near(picture.At(2, 2), Color::Green())) << "the bar's left end";
  EXPECT_TRUE(Near(picture.At(317, 17), Color::Green())) << "the bar's right end";
  EXPECT_TRUE(Near(picture.At(160, 90), kSky)) << "the middle shows the scene";
  int red = 0;
  for (int y = 140; y < 180; ++y) {
    for (int x = 200; x < 320; ++x) {
      const auto p = picture.At(x, y);
      // Each matching pixel adds 1. Counting over the whole label keeps the test free of the exact
      // letter shapes, which a single probe would depend on.
      red += p.r > 200 && p.g < 60 && p.b < 60;
    }
  }
  EXPECT_GT(red, 100) << "the label's colour tag makes its letters red";
  text->text.clear();
  const Picture blank = Draw();
  for (int x = 200; x < 320; x += 7) EXPECT_TRUE(Near(blank.At(x, 160), kSky)) << "no text, no letters";
}

// An outlined text is ringed dark on every side, so a pale number reads on a pale floor; a plain
// text only casts its shadow down and to the right.
TEST_F(SceneTest, AnOutlinedTextIsEdgedDarkOnEverySide) {
  Transform& canvas = MakeCanvas();
  Widget("Floor", canvas, {0, 0}, {320, 180})->AddComponent<Image>()->color = Color::White();
  auto* text = Widget("Count", canvas, {0, 0}, {200, 60})->AddComponent<Text>();
  text->text = "100";
  text->fontSize = 40;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = Color::White();
  struct Extent {
    // The starting values lie beyond any pixel, so the first dark one replaces both. With no dark
    // pixel they would stay and mean nothing, hence the assertion on the count before the edges
    // are compared.
    int left = 1 << 20, top = -1, dark = 0;
  };
  auto darkExtent = [&]() {
    const Picture picture = Draw();
    Extent e;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const auto p = picture.At(x, y);
        // White adds up to 765. Letters and floor are both white and fall out here, which leaves
        // the shadow or the outline as the only thing counted.
        if (p.r + p.g + p.b > 300) continue;
        ++e.dark;
        e.left = std::min(e.left, x);
        e.top = std::max(e.top, y);
      }
    }
    return e;
  };
  const Extent shadowed = darkExtent();
  text->outline = 3;
  const Extent outlined = darkExtent();
  ASSERT_GT(shadowed.dark, 0) << "the shadow shows on white";
  EXPECT_GT(outlined.dark, shadowed.dark * 3 / 2) << "more of an edge than a shadow";
  // One canvas unit is one pixel here, so an outline of 3 must move the upper and left edges out
  // by at least 3 pixels. The shadow falls down and to the right and cannot account for either.
  EXPECT_GE(outlined.top, shadowed.top + 3) << "edged above the letters too";
  EXPECT_LE(outlined.left, shadowed.left - 3) << "and to their left";
}

TEST_F(SceneTest, AButtonLightsUnderThePointerDarkensWhenHeldAndFadesWhenItCannotBePressed) {
  camera->backgroundColor = Color::Black();
  Transform& canvas = MakeCanvas();
  GameObject* plain = Widget("Plain", canvas, {-80, 0}, {100, 60});
  auto* plainButton = plain->AddComponent<Button>();
  GameObject* pictured = Widget("Pictured", canvas, {80, 0}, {100, 60});
  pictured->AddComponent<Image>()->color = {0.5f, 0.5f, 0.5f, 1};
  auto* picturedButton = pictured->AddComponent<Button>();
  const auto brightness = [](Picture::Pixel p) { return p.r + p.g + p.b; };
  // The middle of each button: the plain one's panel, the other's picture.
  const int plainX = 80, picturedX = 240, y = 90;

  const Picture rest = Draw();
  // The first field names the button under the pointer, the second the one held down. They are
  // passed anew with each draw and nothing else changes between these three, so a difference in
  // brightness comes from the pointer alone.
  const Picture hovered = Draw({plainButton, nullptr});
  const Picture held = Draw({plainButton, plainButton});
  EXPECT_GT(brightness(hovered.At(plainX, y)), brightness(rest.At(plainX, y)) + 20) << "under the pointer";
  EXPECT_LT(brightness(held.At(plainX, y)), brightness(rest.At(plainX, y))) << "held down";
  EXPECT_EQ(brightness(hovered.At(picturedX, y)), brightness(rest.At(picturedX, y))) << "only the hovered one lights";

  EXPECT_TRUE(Near(rest.At(picturedX, y), {0.5f, 0.5f, 0.5f})) << "a button's picture in its own colour";
  EXPECT_GT(brightness(Draw({picturedButton, nullptr}).At(picturedX, y)), brightness(rest.At(picturedX, y)) + 20)
      << "the picture of a hovered button lights the same way";
  // Comes last because it stays in force: a later draw would find this button faded too.
  picturedButton->SetInteractable(false);
  EXPECT_LT(brightness(Draw().At(picturedX, y)), brightness(rest.At(picturedX, y)) / 2) << "faded: cannot be pressed";
}

TEST_F(SceneTest, TheFrameworksCrosshairIsAReticleAroundAnOpenCentre) {
  camera->backgroundColor = Color::Black();
  auto* crosshair = camera->gameObject().AddComponent<fw::SimpleCrosshair>();
  const auto white = std::make_shared<Texture>();
  crosshair->SetTexture(AssetRef<Texture>(white));
  const Picture picture = Draw();
  // Both probes lie 9 pixels from the aim point, one above it and one to its left.
  EXPECT_GT(picture.At(160, 90 + 9).r, 200) << "the upper stroke";
  EXPECT_GT(picture.At(160 - 9, 90).r, 200) << "the left stroke";
  EXPECT_TRUE(Near(picture.At(160, 90), Color::Black())) << "the aim point itself stays open";
  // The component stays on the camera and only its texture reference is emptied, so having a
  // texture is what decides whether the crosshair appears.
  crosshair->SetTexture({});
  EXPECT_TRUE(Near(Draw().At(160, 90 + 9), Color::Black())) << "no picture, no crosshair";
}

TEST_F(SceneTest, APagedListShowsOnlyWhatLiesInsideIt) {
  camera->backgroundColor = Color::Black();
  Transform& canvas = MakeCanvas();
  // A list 100 points wide in the middle, its second page 120 points to the right: off the list.
  GameObject* list = Widget("Weapons", canvas, {0, 0}, {100, 60});
  list->AddComponent<ScrollSnapList>();
  Widget("Page0", list->transform(), {0, 0}, {100, 60})->AddComponent<Image>()->color = Color::Red();
  // Positions inside the list count from its middle at pixel 160, so this page covers x 230 to 330
  // while the list ends at 210. The probe at 280 hits the page's middle and would be green if the
  // list did not cut it off.
  Widget("Page1", list->transform(), {120, 0}, {100, 60})->AddComponent<Image>()->color = Color::Green();
  const Picture picture = Draw();
  EXPECT_TRUE(Near(picture.At(160, 90), Color::Red())) << "the page in view";
  EXPECT_TRUE(Near(picture.At(280, 90), Color::Black())) << "the next page stays hidden outside the list";
}

}  // namespace
}  // namespace render::testing
