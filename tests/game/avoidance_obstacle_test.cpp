/*
 * Checks the box a CustomObstacle hands to local avoidance, first as raw shapes, then as world
 * corners, and last by steering an agent around it. The shape is built when the component is
 * enabled, so each test sets scale and center first and then enables it, or switches it off and on
 * again. The vertical extent used for avoidance comes from scale.z, while height() reports
 * scale.y.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/navigation/local_avoidance.h"
#include "engine/navigation/local_avoidance_agent.h"
#include "game/ai/custom_obstacle.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

struct ObstacleCase {
  const char* what;
  Vector3 scale, center;
  Vector3 keptScale;
  Vector3 vertices[4];
  // The height passed on is the size of scale.z and the reported one that of scale.y, so a scale
  // of (2, 3, 4) gives 4 and 3.
  float passedHeight, reportedHeight;
};

TEST(CustomObstacle, BuildsItsBoxFromScaleAndCenter) {
  const ObstacleCase cases[] = {
      {"plain", {2, 3, 4}, {0, 0, 0}, {2, 3, 4}, {{1, 0, -2}, {1, 0, 2}, {-1, 0, 2}, {-1, 0, -2}}, 4, 3},
      {"negative scale", {-2, 3, -4}, {0, 0, 0}, {2, 3, 4}, {{1, 0, -2}, {1, 0, 2}, {-1, 0, 2}, {-1, 0, -2}}, 4, 3},
      {"offset centre", {2, -6, 1}, {1, 2, 3}, {2, 6, 1}, {{2, 2, 2.5f}, {2, 2, 3.5f}, {0, 2, 3.5f}, {0, 2, 2.5f}}, 1, 6},
  };
  for (const ObstacleCase& c : cases) {
    engine::World world;
    engine::GameObject* piece = world.CreateObject("Pillar");
    // Switched off before the component is added, so that its first enable already sees the scale
    // and center set below.
    piece->SetActive(false);
    auto* obstacle = piece->AddComponent<CustomObstacle>();
    obstacle->scale = c.scale;
    obstacle->center = c.center;
    piece->SetActive(true);

    EXPECT_EQ(obstacle->scale, c.keptScale) << c.what;
    ASSERT_EQ(obstacle->shapes().size(), 1u) << c.what;
    const auto& shape = obstacle->shapes()[0];
    ASSERT_EQ(shape.vertices.size(), 4u) << c.what;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shape.vertices[i], c.vertices[i]) << c.what << " vertex " << i;
    EXPECT_EQ(shape.height, c.passedHeight) << c.what;
    EXPECT_EQ(obstacle->height(), c.reportedHeight) << c.what;

    // Made again on the next enable, the scale stays positive and the box the same.
    piece->SetActive(false);
    piece->SetActive(true);
    EXPECT_EQ(obstacle->scale, c.keptScale) << c.what;
    // Still one shape after a second enable: the new box replaces the old one and is not added
    // beside it.
    ASSERT_EQ(obstacle->shapes().size(), 1u) << c.what;
    EXPECT_EQ(obstacle->shapes()[0].vertices[0], c.vertices[0]) << c.what;
  }
}

TEST(CustomObstacle, AnswersTheObstacleQuestionsAndFollowsItsObject) {
  engine::World world;
  engine::GameObject* piece = world.CreateObject("Crate");
  piece->transform().SetPosition({10, 1, 0});
  piece->transform().SetEulerAngles({0, 90, 0});
  auto* obstacle = piece->AddComponent<CustomObstacle>();
  obstacle->scale = {2, 3, 4};
  // The object was active when the component was added, so it takes this off and on to rebuild the
  // box from the new scale.
  obstacle->SetEnabled(false);
  obstacle->SetEnabled(true);
  EXPECT_FALSE(obstacle->isStatic());
  EXPECT_TRUE(obstacle->activeInEditor());
  EXPECT_TRUE(obstacle->localCoordinates());
  EXPECT_FALSE(obstacle->debugDrawingOutOfDate());
  ASSERT_EQ(engine::LocalAvoidance::Of(world).obstacles().size(), 1u);

  // Turned a quarter about up: local (1, 0, -2) lies at world offset (-2, 0, -1).
  auto corner = [&] { return obstacle->worldShapes().at(0).corners.at(0); };
  // The object stands at x 10 and z 0, so the offset (-2, 0, -1) puts the corner at x 8 and z -1.
  // A corner has two coordinates, and its y holds world z.
  EXPECT_NEAR(corner().x, 8, 1e-5f);
  EXPECT_NEAR(corner().y, -1, 1e-5f);
  EXPECT_FLOAT_EQ(obstacle->worldShapes()[0].bottom, 1);
  // Bottom is the object's own y of 1, and top adds the depth of 4, not the scale.y of 3.
  EXPECT_FLOAT_EQ(obstacle->worldShapes()[0].top, 5);
  // Moved without enabling again: the world shapes are asked for anew and follow the transform, so
  // z goes from -1 to 6.
  piece->transform().SetPosition({10, 1, 7});
  EXPECT_NEAR(corner().y, 6, 1e-5f);

  obstacle->SetEnabled(false);
  EXPECT_TRUE(engine::LocalAvoidance::Of(world).obstacles().empty());
}

// The straight line from x -6 to 6 at z 0 runs through the middle of the box, and y 1 lies within
// its height, so the agent has to go around.
TEST(CustomObstacle, FlyingEnemyGoesAroundTheBox) {
  engine::World world;
  engine::GameObject* piece = world.CreateObject("Column");
  auto* obstacle = piece->AddComponent<CustomObstacle>();
  obstacle->scale = {2, 4, 4};  // blocks y 0..4 (its depth), x -1..1, z -2..2
  obstacle->SetEnabled(false);
  obstacle->SetEnabled(true);

  engine::GameObject* bat = world.CreateObject("Bat");
  bat->transform().SetPosition({-6, 1, 0});
  auto* agent = bat->AddComponent<engine::LocalAvoidanceAgent>();
  const Vector3 target{6, 1, 0};
  bool arrived = false;
  // At most 600 steps of 1/60 second, ten seconds in all, so an agent that gets stuck ends the
  // loop and fails the arrival check.
  for (int frame = 0; frame < 600 && !arrived; ++frame) {
    agent->SetTarget(target, 5, 7);
    // The agent only works out the step; the test applies it to the transform itself and runs no
    // world frames.
    const Vector3 p = bat->transform().position() + agent->CalculateMovementDelta(bat->transform().position(), 1 / 60.0f);
    bat->transform().SetPosition(p);
    // The forbidden area is the box widened by 0.49 m on each side: 1 + 0.49 in x and 2 + 0.49 in
    // z.
    ASSERT_FALSE(std::abs(p.x) < 1.49f && std::abs(p.z) < 2.49f) << "inside the box at frame " << frame;
    arrived = engine::math::Distance(p, target) < 0.1f;
  }
  EXPECT_TRUE(arrived);
}

}  // namespace
}  // namespace game
