/*
 * Holds the shipped enemies to rules about how they are drawn: triangle budget, size, glow,
 * animated parts, boss portraits and closed meshes. The tests walk the same kKinds table, so a
 * kind added there is checked by them too, its boss flag choosing the budget and whether a
 * portrait is expected. Most tests read templates straight from the content library without
 * running a frame. The eye test needs a running world, and there it changes placed clones, not the
 * templates the other tests read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render_data/material.h"
#include "engine/render_data/mesh_filter.h"
#include "engine/render_data/mesh_renderer.h"
#include "engine/render_data/texture.h"
#include "game/effects/wind_up_glow.h"
#include "game_fixture.h"

namespace {

using namespace gametest;

// What every enemy kind as it ships is drawn with.
struct Look {
  size_t triangles = 0;
  size_t shapeParts = 0, otherParts = 0;
  bool glows = false, rimmed = false;
  // The bounds start inside out, so the first vertex measured replaces both corners.
  Vector3 low{1e9f}, high{-1e9f};
};

// Adds up all renderers at or below the enemy's root. A missing mesh is reported with EXPECT and
// then skipped, because ASSERT cannot be used in a function that returns a value.
Look LookOf(const GameObject& enemy) {
  Look look;
  std::vector<MeshRenderer*> renderers;
  enemy.GetComponentsInChildren<MeshRenderer>(renderers);
  const Matrix4 toEnemy = enemy.transform().worldToLocalMatrix();
  for (const MeshRenderer* renderer : renderers) {
    const GameObject& part = renderer->gameObject();
    const std::shared_ptr<Mesh> mesh = part.GetComponent<MeshFilter>()->sharedMesh();
    EXPECT_TRUE(mesh && mesh->triangleCount() > 0) << enemy.name() << "/" << part.name() << " draws nothing";
    if (!mesh) continue;
    look.triangles += mesh->triangleCount();
    (mesh->shapes.empty() ? look.otherParts : look.shapeParts)++;
    const Material* material = renderer->material.get();
    if (material) {
      // One bright part is enough for the whole enemy: an emission of (0.5, 0.4, 0.2) sums to 1.1
      // and counts as glowing.
      look.glows = look.glows || material->emission.r + material->emission.g + material->emission.b > 1;
      look.rimmed = look.rimmed || material->rim.r + material->rim.g + material->rim.b > 0.5f;
    }
    // Takes a vertex from its part's space through the world into the root's space, so the bounds
    // do not depend on where the template stands.
    const Matrix4 m = toEnemy * part.transform().localToWorldMatrix();
    for (const Vector3& v : mesh->vertices) {
      const Vector3 p(m * Vector4(v, 1));
      look.low = glm::min(look.low, p);
      look.high = glm::max(look.high, p);
    }
  }
  return look;
}

struct Kind {
  const char* name;
  bool boss;
};

const Kind kKinds[] = {
    {"enemies/brute", false},           {"enemies/cultist", false},       {"enemies/eye", false},
    {"enemies/ghoul", false},           {"enemies/hound", false},         {"enemies/husk", false},
    {"enemies/imp", false},             {"enemies/skeleton_archer", false}, {"enemies/totem", false},
    {"enemies/bosses/cyclops", true},   {"enemies/bosses/broodmother", true},
    {"enemies/bosses/bone_colossus", true}, {"enemies/bosses/archfiend", true},
};

// Can return null, in which case a caller has to stop before using it. The message is built only
// when the expectation fails, so front() is not called on an empty list.
GameObject* Template(const char* name) {
  std::vector<ContentError> errors;
  GameObject* found = Content().GetTemplate(name, errors);
  EXPECT_TRUE(errors.empty()) << errors.front().ToString();
  return found;
}

TEST(EnemyLooks, EveryKindIsASmoothBodyWithinItsTriangleBudgetThatGlowsAndStandsOut) {
  float largestEnemy = 0, smallestBoss = 1e9f;
  for (const Kind& kind : kKinds) {
    GameObject* enemy = Template(kind.name);
    ASSERT_NE(enemy, nullptr) << kind.name;
    const Look look = LookOf(*enemy);
    // Software rendering pays for every vertex of every enemy in a room.
    EXPECT_LE(look.triangles, kind.boss ? 6000u : 2500u) << kind.name;
    EXPECT_GE(look.shapeParts, 3u) << kind.name << " is built of smooth shapes";
    EXPECT_LE(look.otherParts, 1u) << kind.name << " keeps at most one plain primitive (a post, a pole)";
    EXPECT_TRUE(look.glows) << kind.name << " has glowing eyes";
    EXPECT_TRUE(look.rimmed) << kind.name << " has a rim that outlines it against the walls";
    EXPECT_GT(look.low.y, -0.1f) << kind.name << " stands on the ground, not in it";
    const Vector3 extent = look.high - look.low;
    // The volume of the box around the body. If the largest ordinary enemy measures 1 x 2 x 1 = 2,
    // the smallest boss must exceed 4; comparing just these two extremes covers every pair.
    const float room = extent.x * extent.y * extent.z;
    if (kind.boss) {
      smallestBoss = std::min(smallestBoss, room);
    } else {
      largestEnemy = std::max(largestEnemy, room);
    }
  }
  EXPECT_GT(smallestBoss, largestEnemy * 2) << "every boss takes twice the room of any other enemy";
}

TEST(EnemyLooks, EveryPartTheAnimationsMoveIsStillThere) {
  for (const Kind& kind : kKinds) {
    GameObject* enemy = Template(kind.name);
    ASSERT_NE(enemy, nullptr) << kind.name;
    const auto* animator = enemy->GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->controller.get()) << kind.name;
    // Counted so that a controller whose clips hold no curves fails, instead of passing because
    // there was nothing to look up.
    size_t curves = 0;
    for (const AnimatorState& state : animator->controller.get()->states) {
      if (!state.clip) continue;
      for (const AnimationCurve& curve : state.clip->curves) {
        ++curves;
        EXPECT_NE(enemy->transform().Find(curve.path), nullptr)
            << kind.name << ": clip " << state.clip->assetName() << " moves \"" << curve.path << "\", which is gone";
      }
    }
    EXPECT_GT(curves, 0u) << kind.name;
  }
}

TEST(EnemyLooks, EachBossPictureIsItsOwnModelOnAClearGround) {
  std::vector<std::vector<uint8_t>> pictures;
  for (const Kind& kind : kKinds) {
    if (!kind.boss) continue;
    // Skips the 15 characters of the folder prefix, so "enemies/bosses/cyclops" becomes
    // "bosses/cyclops". The boss check above must come first: "enemies/imp" has 11 characters, and
    // the offset would run past its end.
    const std::string name = std::string("bosses/") + (kind.name + std::string("enemies/bosses/").size());
    std::vector<ContentError> errors;
    auto picture = Content().GetAsset<Texture>(name, errors);
    ASSERT_TRUE(picture) << name;
    EXPECT_EQ(picture->recipe, TextureRecipe::Portrait) << name;
    // Compares addresses: the portrait must refer to the very template the library returns, not to
    // an equal copy.
    EXPECT_EQ(picture->model.get(), Template(kind.name)) << name << " shows its own boss";
    const std::vector<uint8_t>& pixels = picture->pixels();
    size_t opaque = 0;
    // Looks at every fourth byte from index 3, the alpha of each pixel. A 64 x 64 picture has 4096
    // pixels, so more than 682 and fewer than 3686 of them must be opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) opaque += pixels[i] > 128;
    const size_t count = pixels.size() / 4;
    EXPECT_GT(opaque, count / 6) << name << " fills its picture";
    EXPECT_LT(opaque, count * 9 / 10) << name << " leaves its ground clear";
    // The first pixel of the last row, which is the top one here. In a picture 4 wide and 3 high
    // it is pixel 8, with its alpha at byte 35; the right corner is pixel 11, with its alpha at
    // byte 47.
    const size_t topLeft = static_cast<size_t>(picture->height - 1) * static_cast<size_t>(picture->width);
    EXPECT_EQ(pixels[topLeft * 4 + 3], 0) << name << ": clear beside the head";
    EXPECT_EQ(pixels[(topLeft + static_cast<size_t>(picture->width) - 1) * 4 + 3], 0) << name << ": clear beside the head";
    pictures.push_back(pixels);
  }
  for (size_t a = 0; a < pictures.size(); ++a)
    for (size_t b = a + 1; b < pictures.size(); ++b) EXPECT_NE(pictures[a], pictures[b]) << "bosses " << a << " and " << b;
}

// No material counts as no light, so the comparisons below work on a null pointer too.
float Glow(const Material* m) { return m ? m->emission.r + m->emission.g + m->emission.b : 0; }

TEST(EnemyLooks, EyesFlareThroughEveryAttackAndGoOutAtDeath) {
  GameWorld game;
  // An empty scene, registered before it is loaded, so nothing but the placed enemy is there to
  // affect the eyes.
  game.scenes().code["Bare"] = [](World&) {};
  game.Load("Bare");
  for (const Kind& kind : kKinds) {
    GameObject* enemy = game.Place(kind.name);
    ASSERT_NE(enemy, nullptr) << kind.name;
    auto* glow = enemy->GetComponent<game::WindUpGlow>();
    ASSERT_TRUE(glow && glow->eyes) << kind.name << " has eyes that flare";
    // Its own mind would pick its moves; here the test picks them.
    std::vector<Behaviour*> behaviours;
    enemy->GetComponents<Behaviour>(behaviours);
    for (Behaviour* b : behaviours) {
      if (b != glow) b->SetEnabled(false);
    }
    auto* animator = enemy->GetComponent<Animator>();
    game.Frames(1);
    // The baseline for the steps below, read before any state is played by hand.
    const Material* rest = glow->eyes->material.get();
    ASSERT_NE(rest, nullptr) << kind.name;
    struct Step {
      const char* state;
      const char* eyes;
    };
    // Calm states stand between the attacks, so a flare that fails to fade is caught before the
    // next one starts. Death comes last because no step expects the eyes to recover from it.
    for (const Step& step : {Step{"Run", "rest"}, Step{"Melee", "flare"}, Step{"Idle", "rest"}, Step{"RangeAttack", "flare"},
                             Step{"Hit", "rest"}, Step{"Leap", "flare"}, Step{"Die", "dead"}}) {
      // A kind whose mind never strikes in a way has no state for it (the husk only shoots).
      if (animator->controller->FindState(step.state) < 0) continue;
      animator->Play(step.state);
      game.Frames(1);
      const Material* shown = glow->eyes->material.get();
      const std::string eyes = step.eyes;
      const std::string what = std::string(kind.name) + " in " + step.state;
      if (eyes == "rest") {
        // At rest the same material object must be back, not merely one of equal brightness.
        EXPECT_EQ(shown, rest) << what;
      } else if (eyes == "flare") {
        // With a resting glow of 2, a flare must exceed 3 and dead eyes must stay below 0.4.
        EXPECT_GT(Glow(shown), Glow(rest) * 1.5f) << what << ": the eyes flare";
      } else {
        EXPECT_LT(Glow(shown), Glow(rest) * 0.2f) << what << ": the eyes go out";
      }
    }
    // The kinds share one world and are placed at the same spot, so each is removed and a frame
    // run before the next arrives.
    game.world.Destroy(*enemy);
    game.Frames(1);
  }
}

TEST(EnemyLooks, NoBodyHasAHoleToSeeInto) {
  // Faces turned away are not drawn, so an edge used by one triangle only would show a hole.
  for (const Kind& kind : kKinds) {
    std::vector<MeshRenderer*> renderers;
    Template(kind.name)->GetComponentsInChildren<MeshRenderer>(renderers);
    for (const MeshRenderer* renderer : renderers) {
      const auto mesh = renderer->gameObject().GetComponent<MeshFilter>()->sharedMesh();
      if (!mesh || mesh->shapes.empty()) continue;
      // Counts how many triangles use each edge, with the smaller index first so that direction
      // does not matter. Triangles (0,1,2) and (2,1,3) share edge 1-2, which gets 2, while the
      // other four edges get 1 and are open. Edges match by index, not position: two vertices at
      // the same point with different indices leave a seam that counts as open.
      std::map<std::pair<int, int>, int> uses;
      for (size_t t = 0; t < mesh->indices.size(); t += 3)
        for (size_t k = 0; k < 3; ++k) ++uses[std::minmax(mesh->indices[t + k], mesh->indices[t + (k + 1) % 3])];
      const auto open = std::count_if(uses.begin(), uses.end(), [](const auto& edge) { return edge.second == 1; });
      EXPECT_EQ(open, 0) << kind.name << "/" << renderer->gameObject().name();
    }
  }
}

}  // namespace
