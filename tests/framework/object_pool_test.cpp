/*
 * Spawns, despawns and destroys objects through the pool that belongs to a world, and checks which
 * instance comes back. A component that counts its own life-cycle calls shows that reuse means
 * enabling an existing object again, not making a new one.
 */
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "framework/object_pool.h"

namespace {

using namespace engine;

struct Bolt : Behaviour {
  UC_COMPONENT(Bolt, Behaviour)
public:
  int awakes = 0, enables = 0, starts = 0;
  float damage = 10;
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v("damage", damage);
  }
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void Start() override {
    ++starts;
    damage += 5;  // raised once per object, as floor modifiers are
  }
};

TEST(ObjectPool, ReusesADespawnedInstanceAndOnlyReenablesIt) {
  World world;
  GameObject* templateObject = world.CreateObject("BoltTemplate");
  templateObject->AddComponent<Bolt>();
  templateObject->SetActive(false);
  fw::ObjectPool& pool = fw::ObjectPool::Of(world);
  EXPECT_EQ(&fw::ObjectPool::Of(world), &pool);

  GameObject* first = pool.Spawn(*templateObject, {1, 2, 3}, Quaternion(1, 0, 0, 0));
  EXPECT_TRUE(first->activeSelf()) << "a spawned instance is active even when its template is not";
  world.RunFrame(16'666'667);
  EXPECT_TRUE(pool.IsSpawned(*first));
  pool.Despawn(*first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(pool.IsSpawned(*first));
  EXPECT_EQ(pool.freeCount(*templateObject), 1u);

  GameObject* again = pool.Spawn(*templateObject, {4, 5, 6}, math::Euler(0, 90, 0));
  EXPECT_EQ(again, first);
  EXPECT_NEAR(again->transform().position().x, 4.0f, 1e-5f);
  world.RunFrame(16'666'667);
  auto* bolt = again->GetComponent<Bolt>();
  // Two spawns of one object: the first wakes, enables and starts it, raising damage from 10 to
  // 15; the second only adds an enable. A second Start would have left 20.
  EXPECT_EQ(bolt->awakes, 1);
  EXPECT_EQ(bolt->enables, 2);
  EXPECT_EQ(bolt->starts, 1);
  EXPECT_EQ(bolt->damage, 15) << "Start runs once per object, so a reused one keeps its first raise";

  GameObject* second = pool.Spawn(*templateObject, {}, Quaternion(1, 0, 0, 0));
  EXPECT_NE(second, first) << "no free instance: a new clone";
}

TEST(ObjectPool, ForgetsInstancesThatWereDestroyed) {
  World world;
  GameObject* templateObject = world.CreateObject("Gore");
  fw::ObjectPool& pool = fw::ObjectPool::Of(world);
  GameObject* bit = pool.Spawn(*templateObject, {}, Quaternion(1, 0, 0, 0));
  pool.Despawn(*bit);
  // The instance is destroyed while it waits in the free list. The pool has to drop it there, or
  // the next Spawn would hand out an object that no longer exists.
  world.Destroy(*bit);
  world.RunFrame(16'666'667);
  EXPECT_EQ(pool.freeCount(*templateObject), 0u);
  EXPECT_NE(pool.Spawn(*templateObject, {}, Quaternion(1, 0, 0, 0)), nullptr);
}

}  // namespace
