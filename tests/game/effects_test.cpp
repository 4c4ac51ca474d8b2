/*
 * Checks five small visual components by running a world frame by frame: random scaling, two kinds
 * of circling, timed return to the object pool, and hiding by message. Each test places objects,
 * sets the component's public fields and then compares transforms or the active flag with values
 * worked out from the elapsed time.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "framework/object_pool.h"
#include "game/effects/disabler.h"
#include "game/effects/orbit_around_target.h"
#include "game/effects/random_scale.h"
#include "game/effects/rotate.h"
#include "game/effects/timed_pooler.h"

namespace {

using namespace engine;
// The frame length is a sixtieth of a second in nanoseconds, rounded up, so 60 frames come to
// slightly more than one second and 30 to slightly more than half.
constexpr int64_t kFrame = 16'666'667;

TEST(RandomScale, ScalesOnceOnItsFirstFrameWithinItsBounds) {
  WorldOptions options;
  options.seed = 3;
  World world(std::move(options));
  GameObject* exact = world.CreateObject("Exact");
  exact->transform().SetLocalScale({1, 2, 3});
  auto* fixed = exact->AddComponent<game::RandomScale>();
  // Equal bounds leave no choice to the generator, so the expected scale is exact: (1, 2, 3)
  // becomes (1.5, 3, 4.5).
  fixed->minimumScaleMultiplier = fixed->maximumScaleMultiplier = 1.5f;
  GameObject* ranged = world.CreateObject("Ranged");
  auto* range = ranged->AddComponent<game::RandomScale>();
  range->minimumScaleMultiplier = 0.5f;
  range->maximumScaleMultiplier = 2.0f;

  // Several frames are run to show that the scaling is not repeated. Applied on all five, a factor
  // of 1.5 would grow to about 7.6.
  for (int i = 0; i < 5; ++i) world.RunFrame(kFrame);
  Vector3 scale = exact->transform().localScale();
  EXPECT_FLOAT_EQ(scale.x, 1.5f);
  EXPECT_FLOAT_EQ(scale.y, 3.0f);
  EXPECT_FLOAT_EQ(scale.z, 4.5f) << "equal bounds scale by exactly that factor, once";
  float s = ranged->transform().localScale().x;
  EXPECT_GE(s, 0.5f);
  EXPECT_LE(s, 2.0f);
  EXPECT_FLOAT_EQ(ranged->transform().localScale().y, s) << "the same factor on all three axes";
}

TEST(Rotate, CirclesItsTargetAboutWorldUp) {
  World world;
  GameObject* centre = world.CreateObject("Centre");
  centre->transform().SetPosition({1, 0, 1});
  GameObject* moon = world.CreateObject("Moon");
  moon->transform().SetPosition({1, 0, 3});
  auto* rotate = moon->AddComponent<game::Rotate>();
  rotate->Target = &centre->transform();
  // At 90 degrees per second the offset from the centre turns from (0, 0, 2) to (2, 0, 0) in one
  // second, which puts the moon at (3, 0, 1).
  rotate->RotationFactor = 90;
  for (int i = 0; i < 60; ++i) world.RunFrame(kFrame);  // one second: a quarter turn
  Vector3 p = moon->transform().position();
  EXPECT_NEAR(p.x, 3.0f, 1e-3f) << "clockwise seen from above: forward turns to the right";
  EXPECT_NEAR(p.z, 1.0f, 1e-3f);
  EXPECT_NEAR(math::Distance(p, centre->transform().position()), 2.0f, 1e-4f);

  // The target may be cleared while the component is running. The object then stays where it was.
  rotate->Target = nullptr;
  world.RunFrame(kFrame);
  EXPECT_NEAR(moon->transform().position().x, p.x, 1e-6f) << "no target, no motion";
}

TEST(OrbitAroundTarget, OrbitsAndFacesTheTarget) {
  World world;
  GameObject* centre = world.CreateObject("Centre");
  GameObject* wisp = world.CreateObject("Wisp");
  wisp->transform().SetPosition({0, 0, -4});
  wisp->AddComponent<game::OrbitAroundTarget>()->target = centre;
  for (int i = 0; i < 30; ++i) world.RunFrame(kFrame);  // half a second at 20 degrees per second
  Vector3 p = wisp->transform().position();
  // The centre is at the origin, so the wisp's position is also its offset, and the angle between
  // old and new positions is the angle travelled: 20 * 0.5 = 10 degrees.
  EXPECT_NEAR(math::Angle(Vector3(0, 0, -4), p), 10.0f, 0.01f);
  EXPECT_NEAR(math::Angle(wisp->transform().forward(), -p), 0.0f, 0.01f) << "it looks at the target";
}

TEST(TimedPooler, DespawnsAfterItsTimeAndCountsAfreshWhenReused) {
  World world;
  GameObject* templateObject = world.CreateObject("Spark");
  templateObject->AddComponent<game::TimedPooler>()->timeToDespawn = 0.5f;
  // The template is switched off so that its own timer does not run. The spawned copy is the one
  // being timed.
  templateObject->SetActive(false);
  GameObject* spark = fw::ObjectPool::Of(world).Spawn(*templateObject, {}, Quaternion(1, 0, 0, 0));

  int frames = 0;
  // The cap of 100 frames turns an object that never despawns into a failed count instead of an
  // endless loop.
  while (spark->activeSelf() && frames < 100) {
    world.RunFrame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 31) << "checked before adding the frame time: the 31st frame sees 30 frames, 0.5 s, counted";

  // The result is not needed, because the pool is expected to hand back the same object. The check
  // on spark below would fail if it gave out another one, or if the old count of 0.5 s had been
  // kept.
  fw::ObjectPool::Of(world).Spawn(*templateObject, {}, Quaternion(1, 0, 0, 0));
  world.RunFrame(kFrame);
  EXPECT_TRUE(spark->activeSelf()) << "a reused object counts from zero again";

  GameObject* instant = world.CreateObject("Instant");
  instant->AddComponent<game::TimedPooler>()->timeToDespawn = 0;
  world.RunFrame(kFrame);
  EXPECT_FALSE(instant->activeSelf()) << "a time of 0 despawns on the first frame";
}

TEST(Disabler, HidesItsObjectWhenCalledByName) {
  World world;
  GameObject* panel = world.CreateObject("Panel");
  panel->AddComponent<game::Disabler>();
  // The method is reached by its name alone, so renaming it in the component would break callers
  // that the compiler cannot point out.
  EXPECT_EQ(panel->SendMessage("DisableObject"), 1);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
