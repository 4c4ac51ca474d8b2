#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

constexpr int64_t kOneStep = 20'000'000;  // exactly one fixed step per frame

// Counts fixed steps, so contact reports can be matched to the step they came in.
struct StepCounter : Behaviour {
  UC_COMPONENT(StepCounter, Behaviour)
public:
  static int& Steps() {
    static int steps = 0;
    return steps;
  }
  void FixedUpdate() override { ++Steps(); }
};

// Writes every contact report it gets, with the other collider's object and the step number.
struct ContactLog : Behaviour {
  UC_COMPONENT(ContactLog, Behaviour)
public:
  struct Entry {
    std::string what;
    std::string other;
    int step;
  };
  std::vector<Entry> entries;
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& other) override { Write("enter", other); }
  void OnTriggerStay(Collider& other) override { Write("stay", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    Write("collision", *collision.collider);
    collisions.push_back(collision);
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : entries) n += e.what == what;
    return n;
  }

private:
  void Write(const char* what, Collider& other) { entries.push_back({what, other.gameObject().name(), StepCounter::Steps()}); }
};

class PhysicsTest : public ::testing::Test {
protected:
  void SetUp() override {
    StepCounter::Steps() = 0;
    world.CreateObject("Clock")->AddComponent<StepCounter>();
  }

  BoxCollider* Box(const char* name, Vector3 position, Vector3 size, int layer = 0, bool trigger = false) {
    GameObject* o = world.CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }

  // A sphere moved by code (kinematic) or by physics.
  Rigidbody* Ball(const char* name, Vector3 position, float radius, bool kinematic) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(position);
    auto* body = o->AddComponent<Rigidbody>();
    body->isKinematic = kinematic;
    o->AddComponent<SphereCollider>()->radius = radius;
    return body;
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(kOneStep);
  }

  World world;
};

// --- trigger contacts --------------------------------------------------------------------------

TEST_F(PhysicsTest, TriggerReportsEnterOnceStayEveryFixedStepAndExitOnce) {
  BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, 0, true);
  auto* zoneLog = zone->gameObject().AddComponent<ContactLog>();
  // The body's object holds the log and the body; its collider sits on a child.
  GameObject* mover = world.CreateObject("Mover");
  mover->transform().SetPosition({5, 0, 0});
  mover->AddComponent<Rigidbody>()->isKinematic = true;
  auto* moverLog = mover->AddComponent<ContactLog>();
  GameObject* shell = world.CreateObject("Shell", &mover->transform());
  shell->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* shellLog = shell->AddComponent<ContactLog>();

  // Frames of 1/60 s: some carry no fixed step, so stays are counted in steps, not frames.
  for (int i = 0; i < 5; ++i) world.RunFrame(kFrame60);
  mover->transform().SetPosition({0.5f, 0, 0});
  for (int i = 0; i < 40; ++i) world.RunFrame(kFrame60);
  mover->transform().SetPosition({5, 0, 0});
  for (int i = 0; i < 10; ++i) world.RunFrame(kFrame60);

  for (ContactLog* log : {zoneLog, moverLog, shellLog}) {
    ASSERT_EQ(log->Count("enter"), 1);
    ASSERT_EQ(log->Count("exit"), 1);
    std::vector<int> stays;
    int enterStep = 0, exitStep = 0;
    for (const auto& e : log->entries) {
      if (e.what == "enter") enterStep = e.step;
      if (e.what == "exit") exitStep = e.step;
      if (e.what == "stay") stays.push_back(e.step);
    }
    ASSERT_GT(exitStep, enterStep + 1);
    // One stay in every step strictly between the enter and the exit, and nowhere else.
    ASSERT_EQ(static_cast<int>(stays.size()), exitStep - enterStep - 1);
    for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], enterStep + 1 + static_cast<int>(i));
  }
  EXPECT_EQ(zoneLog->entries.front().other, "Shell");
  EXPECT_EQ(moverLog->entries.front().other, "Zone");
  // 40 frames of 1/60 s hold 33 or 34 fixed steps.
  EXPECT_NEAR(zoneLog->Count("stay"), 33, 1);
}

TEST_F(PhysicsTest, TriggerTouchedByABodylessColliderReportsOnlyWhenItMovesAsABody) {
  // The player's controller has no Rigidbody; it marks its collider as moving instead.
  for (bool movesAsBody : {false, true}) {
    World w;
    GameObject* zone = w.CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* player = w.CreateObject("Player");
    player->transform().SetPosition({5, 0, 0});
    player->AddComponent<CapsuleCollider>()->movesAsBody = movesAsBody;
    auto* playerLog = player->AddComponent<ContactLog>();
    w.RunFrame(kOneStep);
    player->transform().SetPosition({0.5f, 0, 0});
    for (int i = 0; i < 3; ++i) w.RunFrame(kOneStep);
    SCOPED_TRACE(movesAsBody);
    EXPECT_EQ(zoneLog->Count("enter"), movesAsBody ? 1 : 0);
    EXPECT_EQ(zoneLog->Count("stay"), movesAsBody ? 2 : 0);
    EXPECT_EQ(playerLog->Count("enter"), movesAsBody ? 1 : 0);
  }
}

TEST_F(PhysicsTest, TriggerKeepsReportingABodyThatFellAsleepInsideIt) {
  // Lava hurts whatever lies in it, every step, even a body that came to rest there.
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* lava = Box("Lava", {0, 0.5f, 0}, {4, 1, 4}, 0, true)->gameObject().AddComponent<ContactLog>();
  Rigidbody* corpse = Ball("Corpse", {0, 0.6f, 0}, 0.5f, false);
  Steps(200);
  ASSERT_TRUE(corpse->IsSleeping());
  EXPECT_EQ(lava->Count("enter"), 1);
  EXPECT_EQ(lava->Count("stay"), 199);
  EXPECT_EQ(lava->Count("exit"), 0);
}

TEST_F(PhysicsTest, TriggersStopReportingWhenEitherSideGoesAway) {
  enum class Gone { BodyDeactivated, BodyDestroyed, BodyColliderDisabled, ZoneDeactivated, ZoneDestroyed };
  struct Case {
    Gone gone;
    int exitsToTheOtherSide;
  };
  // The side still there hears of an exit when the other was switched off, not when destroyed.
  const Case cases[] = {{Gone::BodyDeactivated, 1}, {Gone::BodyDestroyed, 0}, {Gone::BodyColliderDisabled, 1},
                        {Gone::ZoneDeactivated, 1}, {Gone::ZoneDestroyed, 0}};
  for (const Case& c : cases) {
    World w;
    GameObject* zone = w.CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* body = w.CreateObject("Body");
    body->AddComponent<Rigidbody>()->isKinematic = true;
    auto* sphere = body->AddComponent<SphereCollider>();
    auto* bodyLog = body->AddComponent<ContactLog>();
    for (int i = 0; i < 3; ++i) w.RunFrame(kOneStep);
    ASSERT_EQ(zoneLog->Count("enter"), 1);
    ASSERT_EQ(zoneLog->Count("stay"), 2);

    const size_t zoneBefore = zoneLog->entries.size(), bodyBefore = bodyLog->entries.size();
    switch (c.gone) {
      case Gone::BodyDeactivated: body->SetActive(false); break;
      case Gone::BodyDestroyed: w.Destroy(*body); break;
      case Gone::BodyColliderDisabled: sphere->SetEnabled(false); break;
      case Gone::ZoneDeactivated: zone->SetActive(false); break;
      case Gone::ZoneDestroyed: w.Destroy(*zone); break;
    }
    const bool zoneGone = c.gone == Gone::ZoneDeactivated || c.gone == Gone::ZoneDestroyed;
    const bool destroyed = c.gone == Gone::BodyDestroyed || c.gone == Gone::ZoneDestroyed;
    for (int i = 0; i < 5; ++i) w.RunFrame(kOneStep);

    SCOPED_TRACE(static_cast<int>(c.gone));
    ContactLog* alive = zoneGone ? bodyLog : zoneLog;
    ContactLog* gone = zoneGone ? zoneLog : bodyLog;
    const size_t aliveBefore = zoneGone ? bodyBefore : zoneBefore;
    if (!destroyed) {
      EXPECT_EQ(gone->entries.size(), zoneGone ? zoneBefore : bodyBefore);  // never called again
    }
    ASSERT_EQ(alive->entries.size(), aliveBefore + static_cast<size_t>(c.exitsToTheOtherSide));
    if (c.exitsToTheOtherSide > 0) {
      EXPECT_EQ(alive->entries.back().what, "exit");
    }
  }
}

TEST_F(PhysicsTest, ColliderEnabledInsideATriggerEntersAndStays) {
  // A contact volume switched on while a body is already inside it still finds the body.
  BoxCollider* blade = Box("Blade", {0, 0, 0}, {2, 2, 2}, 0, true);
  blade->SetEnabled(false);
  auto* log = blade->gameObject().AddComponent<ContactLog>();
  Ball("Player", {0, 0, 0}, 0.3f, true);
  Steps(3);
  EXPECT_TRUE(log->entries.empty());
  blade->SetEnabled(true);
  Steps(3);
  EXPECT_EQ(log->Count("enter"), 1);
  EXPECT_EQ(log->Count("stay"), 2);
}

// --- queries -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, SphereCastSeesAThinWallAProjectileWouldSkipInOneFrame) {
  Box("Wall", {0, 0, 5}, {4, 4, 0.05f});
  Collider* found[4];
  // Where the projectile stands before and after a frame at 600 units per second, nothing is touched.
  ASSERT_EQ(Physics::OverlapSphere(world, {0, 0, 0}, 0.2f, found, 4), 0);
  ASSERT_EQ(Physics::OverlapSphere(world, {0, 0, 10}, 0.2f, found, 4), 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(world, {0, 0, 0}, 0.2f, {0, 0, 1}, hit, 10));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_NEAR(hit.distance, 5 - 0.025f - 0.2f, 0.02f);
  EXPECT_NEAR(hit.point.z, 5 - 0.025f, 0.02f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_FALSE(Physics::SphereCast(world, {0, 0, 0}, 0.2f, {0, 0, 1}, hit, 4.5f));
  EXPECT_FALSE(Physics::SphereCast(world, {0, 0, 0}, 0.2f, {0, 0, -1}, hit, 10));
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedSinceTheLastStep) {
  BoxCollider* wall = Box("Wall", {0, 0, 5}, {4, 4, 0.5f});
  Steps(1);
  wall->transform().SetPosition({0, 0, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 1.75f, 1e-3f);
  wall->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
  wall->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
  wall->gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
}

// Between steps a query reads only the transforms that moved since the last read: a move that
// reaches a collider through its parent, a body moved by code, a collider destroyed after moving,
// and moves in another world must all be seen where they are.
TEST_F(PhysicsTest, QueriesBetweenStepsSeeEveryMoveHoweverItCame) {
  GameObject* holder = world.CreateObject("Holder");
  BoxCollider* hung = Box("Hung", {0, 0, 5}, {4, 4, 0.5f});
  hung->transform().SetParent(&holder->transform());
  Rigidbody* ball = Ball("Ball", {10, 0, 5}, 0.5f, true);
  BoxCollider* spare = Box("Spare", {-10, 0, 5}, {1, 1, 1});
  World other;
  GameObject* far = other.CreateObject("Far");
  far->transform().SetPosition({0, 0, 8});
  far->AddComponent<BoxCollider>()->size = {4, 4, 0.5f};
  Steps(1);
  other.RunFrame(kOneStep);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);

  holder->transform().SetPosition({0, 0, -2});  // the hung wall now stands at z = 3
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, hung);
  EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);

  spare->transform().SetPosition({0, 0, 1});
  world.Destroy(spare->gameObject());
  world.RunFrame(0);  // gone at the frame's end, no step taken
  ball->transform().SetPosition({0, 0, 1.5f});
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, ball->GetComponent<SphereCollider>());
  EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);

  // A query in one world leaves the other's moves waiting for its own.
  far->transform().SetPosition({0, 0, 6});
  ASSERT_TRUE(Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit));
  ASSERT_TRUE(Physics::Raycast(other, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5.75f, 1e-3f);
}

TEST_F(PhysicsTest, LayerMasksAndTriggerOptionChooseWhatARaySees) {
  // Along +z: a trigger, then boxes on "Ignore Raycast", layer 0 and layer 8.
  Box("Volume", {0, 0, 1}, {1, 1, 0.2f}, 0, true);
  Box("Ignored", {0, 0, 2}, {1, 1, 0.2f}, ProjectSettings::kIgnoreRaycastLayer);
  Box("Plain", {0, 0, 3}, {1, 1, 0.2f}, 0);
  Box("Ground", {0, 0, 4}, {1, 1, 0.2f}, 8);
  struct Case {
    int mask;
    QueryTriggers triggers;
    const char* first;
  };
  const Case cases[] = {
      {Physics::kDefaultMask, QueryTriggers::Collide, "Volume"},
      {Physics::kDefaultMask, QueryTriggers::Ignore, "Plain"},
      {Physics::kAllLayers, QueryTriggers::Ignore, "Ignored"},
      {1 << 8, QueryTriggers::Collide, "Ground"},
      {1 << 5, QueryTriggers::Collide, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    RaycastHit hit;
    const bool any = Physics::Raycast(world, {0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.triggers);
    if (!c.first) {
      EXPECT_FALSE(any);
      continue;
    }
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.collider->gameObject().name(), c.first);
    RaycastHit sphereHit;
    ASSERT_TRUE(Physics::SphereCast(world, {0, 0, 0}, 0.2f, {0, 0, 1}, sphereHit, 10, c.mask, c.triggers));
    EXPECT_EQ(sphereHit.collider, hit.collider);
  }
  // A short ray down onto the ground layer only, as an enemy looking for the floor under it.
  Box("Floor", {0, -0.1f, 10}, {4, 0.2f, 4}, 8);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {0, 0.3f, 10}, {0, -1, 0}, hit, 0.5f, 1 << 8));
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(world, {0, 0.6f, 10}, {0, -1, 0}, hit, 0.5f, 1 << 8));
}

TEST_F(PhysicsTest, OverlapsFillTheCallersArrayUpToItsCapacity) {
  // Five colliders near the origin: three boxes and a body made of two spheres; one far box.
  Box("A", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  Box("B", {1, 0, 0}, {0.5f, 0.5f, 0.5f}, 2);
  Box("C", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
  Box("Far", {10, 0, 0}, {0.5f, 0.5f, 0.5f});
  GameObject* body = world.CreateObject("Body");
  body->transform().SetPosition({-1, 0, 0});
  body->AddComponent<Rigidbody>()->isKinematic = true;
  body->AddComponent<SphereCollider>()->radius = 0.3f;
  GameObject* arm = world.CreateObject("Arm", &body->transform());
  arm->transform().SetLocalPosition({0, -1, 0});
  arm->AddComponent<SphereCollider>()->radius = 0.3f;

  // Rays tell the body's two colliders apart.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {-1, -3, 0}, {0, 1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Arm");
  ASSERT_TRUE(Physics::Raycast(world, {-3, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Body");
  EXPECT_EQ(hit.collider->attachedRigidbody(), body->GetComponent<Rigidbody>());

  Collider* slots[20];
  const int n = Physics::OverlapSphere(world, {0, 0, 0}, 2, slots, 20);
  ASSERT_EQ(n, 5);
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(slots[i]->gameObject().name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "Arm", "B", "Body", "C"}));
  for (int i = n; i < 20; ++i) EXPECT_EQ(slots[i], nullptr);
  // Each of a body's colliders is where it stands: a small sphere by the arm finds the arm alone.
  ASSERT_EQ(Physics::OverlapSphere(world, {-1, -1.5f, 0}, 0.4f, slots, 20), 1);
  EXPECT_EQ(slots[0]->gameObject().name(), "Arm");

  // A small array holds what fits and nothing past its end is written.
  Collider* small[4] = {nullptr, nullptr, nullptr, reinterpret_cast<Collider*>(&slots)};
  EXPECT_EQ(Physics::OverlapSphere(world, {0, 0, 0}, 2, small, 3), 3);
  EXPECT_EQ(small[3], reinterpret_cast<Collider*>(&slots));

  // A thin box turned 45 degrees about z reaches along the diagonal only: C at (0, 1) is off it.
  const Quaternion turn = math::AngleAxis(45, {0, 0, 1});
  EXPECT_EQ(Physics::OverlapBox(world, {0.5f, 0.5f, 0}, {1.2f, 0.05f, 0.05f}, turn, slots, 20), 1);
  EXPECT_EQ(slots[0]->gameObject().name(), "A");
  EXPECT_EQ(Physics::OverlapBox(world, {0.5f, 0.5f, 0}, {0.8f, 0.8f, 0.1f}, math::kIdentity, slots, 20), 3);
  EXPECT_EQ(Physics::OverlapBox(world, {0.5f, 0.5f, 0}, {0.8f, 0.8f, 0.1f}, math::kIdentity, slots, 20,
                                Physics::kAllLayers, QueryTriggers::Ignore),
            2);
}

TEST_F(PhysicsTest, SweepTestFindsTheWallAheadAndIgnoresTheBodysOwnColliders) {
  Box("Wall", {0, 0, 5}, {4, 4, 0.5f});
  GameObject* enemy = world.CreateObject("Enemy");
  auto* body = enemy->AddComponent<Rigidbody>();
  body->isKinematic = true;
  enemy->AddComponent<BoxCollider>()->size = {1, 1, 1};
  GameObject* sense = world.CreateObject("Sense", &enemy->transform());
  auto* senseBox = sense->AddComponent<BoxCollider>();
  senseBox->size = {3, 3, 3};
  senseBox->isTrigger = true;

  RaycastHit hit;
  ASSERT_TRUE(body->SweepTest({0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_NEAR(hit.distance, 5 - 0.25f - 0.5f, 0.02f);
  EXPECT_FALSE(body->SweepTest({0, 0, 1}, hit, 4));
  EXPECT_FALSE(body->SweepTest({0, 0, -1}, hit));

  // A trigger in the way counts by default and not when told to ignore triggers.
  Box("Trigger", {0, 0, 3}, {4, 4, 0.5f}, 0, true);
  ASSERT_TRUE(body->SweepTest({0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Trigger");
  ASSERT_TRUE(body->SweepTest({0, 0, 1}, hit, Physics::kInfinity, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

TEST_F(PhysicsTest, CollidersWithImpossibleSizesAreLeftOutWithAMessageNamingThem) {
  GameObject* room = world.CreateObject("Room");
  struct Case {
    const char* name;
    void (*make)(GameObject&);
    const char* message;
  };
  const Case cases[] = {
      {"Orb", [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 0; }, "Room/Orb: SphereCollider.radius"},
      {"Pill", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->direction = 3; }, "Room/Pill: CapsuleCollider.direction"},
      {"Ramp",
       [](GameObject& o) {
         auto* mesh = o.AddComponent<MeshCollider>();
         mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
         mesh->triangles = {0, 1, 7};
       },
       "Room/Ramp: MeshCollider.triangles: index 7"},
  };
  for (const Case& c : cases) {
    GameObject* o = world.CreateObject(c.name, &room->transform());
    c.make(*o);
    ::testing::internal::CaptureStderr();
    Collider* found[4];
    EXPECT_EQ(Physics::OverlapSphere(world, {0, 0, 0}, 3, found, 4), 0) << c.name;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_FALSE(o->GetComponent<Collider>()->inPhysicsWorld());
    world.Destroy(*o);
  }
  // A good mesh at the same place is found.
  GameObject* ramp = world.CreateObject("GoodRamp");
  auto* mesh = ramp->AddComponent<MeshCollider>();
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
  mesh->triangles = {0, 2, 1};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, {0, 1, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 1, 1e-3f);
}

// Pooled objects come and go: what the physics world kept of one put away is reused for the next
// one brought in, which must act as newly added and not as the one before it.
TEST_F(PhysicsTest, ObjectsBroughtInWhereOthersWerePutAwayActAsNewlyAdded) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody* big = Ball("Big", {0, 3, 0}, 1, false);
  big->SetVelocity({5, 0, 0});
  BoxCollider* zone = Box("Zone", {-10, 1, 0}, {2, 2, 2}, 0, true);
  Steps(2);
  const Vector3 bigWasAt = big->transform().position();
  big->gameObject().SetActive(false);
  zone->gameObject().SetActive(false);

  Rigidbody* small = Ball("Small", {10, 3, 0}, 0.25f, false);
  BoxCollider* wall = Box("Wall", {-20, 1, 0}, {1, 4, 1});
  Steps(1);
  EXPECT_NEAR(small->velocity().x, 0, 1e-5f);
  EXPECT_LT(small->velocity().y, 0);  // falling from rest
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, small->transform().position() + Vector3(0, 5, 0), {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Small");
  EXPECT_NEAR(hit.distance, 5 - 0.25f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(world, bigWasAt + Vector3(0, 5, 0), {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Floor");
  ASSERT_TRUE(Physics::Raycast(world, {-20, 10, 0}, {0, -1, 0}, hit, Physics::kInfinity, Physics::kAllLayers,
                               QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider, wall);  // solid, though it may stand in the trigger's place
  EXPECT_FALSE(Physics::Raycast(world, {-10, 10, 0}, {0, -1, 0}, hit, 8.5f));  // long enough for the zone, short of the floor

  // The one brought back is itself again: its size, and the velocity it was put away with.
  small->gameObject().SetActive(false);
  big->gameObject().SetActive(true);
  EXPECT_NEAR(big->velocity().x, 5, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(world, big->transform().position() + Vector3(0, 5, 0), {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Big");
  EXPECT_NEAR(hit.distance, 5 - 1, 1e-3f);
  EXPECT_EQ(PhysicsSystem::Of(world).colliderCount(), 3);  // floor, wall, big
  EXPECT_EQ(PhysicsSystem::Of(world).bodyCount(), 1);
}

// --- bodies --------------------------------------------------------------------------------------

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity change for 10 units on a 2 kg body over one 0.02 s step
  };
  const Case cases[] = {{ForceMode::Force, 10 * 0.02f / 2},
                        {ForceMode::Acceleration, 10 * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    World w;
    GameObject* o = w.CreateObject("Bit");
    auto* body = o->AddComponent<Rigidbody>();
    body->mass = 2;
    body->useGravity = false;
    o->AddComponent<SphereCollider>();
    // Turned a quarter about up, its own forward is the world's right.
    o->transform().SetRotation(math::AngleAxis(90, math::kUp));
    body->AddRelativeForce({0, 0, 10}, c.mode);
    w.RunFrame(kOneStep);
    SCOPED_TRACE(static_cast<int>(c.mode));
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
    EXPECT_NEAR(body->velocity().z, 0, 1e-4f);
    // Nothing carries over into the next step.
    w.RunFrame(kOneStep);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
  }
}

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndItsTransformFollows) {
  Rigidbody* ball = Ball("Ball", {0, 10, 0}, 0.5f, false);
  Steps(25);  // half a second
  // Each step adds g dt to the velocity, then moves by the new velocity.
  const float dt = 0.02f;
  const float expected = 10 - 9.81f * dt * dt * 25 * 26 / 2;
  EXPECT_NEAR(ball->transform().position().y, expected, 1e-3f);
  EXPECT_NEAR(ball->velocity().y, -9.81f * 0.5f, 1e-3f);

  // Moving the transform teleports the body; it keeps falling from there.
  ball->transform().SetPosition({3, 20, 0});
  Steps(1);
  EXPECT_NEAR(ball->transform().position().x, 3, 1e-4f);
  EXPECT_LT(ball->transform().position().y, 20);
  EXPECT_GT(ball->transform().position().y, 19.8f);

  // A body turned kinematic stops falling and stays where code puts it.
  ball->isKinematic = true;
  const Vector3 held = ball->transform().position();
  Steps(5);
  EXPECT_EQ(ball->transform().position(), held);
}

TEST_F(PhysicsTest, BodyLandingOnABoxReportsOneCollisionToEachSide) {
  BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* floorLog = floor->gameObject().AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Ball", {0, 2, 0}, 0.5f, false);
  auto* ballLog = ball->gameObject().AddComponent<ContactLog>();
  Steps(150);  // three seconds: it lands, settles and falls asleep

  ASSERT_EQ(ballLog->Count("collision"), 1);
  ASSERT_EQ(floorLog->Count("collision"), 1);
  EXPECT_EQ(ballLog->Count("enter"), 0);
  const Collision& seenByBall = ballLog->collisions.front();
  EXPECT_EQ(seenByBall.collider, floor);
  EXPECT_EQ(seenByBall.rigidbody, nullptr);
  EXPECT_NEAR(seenByBall.normal.y, 1, 1e-3f);
  EXPECT_NEAR(seenByBall.point.y, 0, 0.05f);
  EXPECT_LT(seenByBall.relativeVelocity.y, -4);  // it fell from 1.5 above the floor
  const Collision& seenByFloor = floorLog->collisions.front();
  EXPECT_EQ(seenByFloor.rigidbody, ball);
  EXPECT_NEAR(seenByFloor.normal.y, -1, 1e-3f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  EXPECT_TRUE(ball->IsSleeping());

  // A push wakes it.
  ball->AddForce({0, 0, 50});
  EXPECT_FALSE(ball->IsSleeping());
  Steps(5);
  EXPECT_GT(ball->transform().position().z, 0.01f);
}

TEST_F(PhysicsTest, AFastSmallBodyDoesNotTunnelThroughAThinWall) {
  // A grenade-sized ball at 150 m/s moves 3 m a step; the wall is 5 cm thick.
  BoxCollider* wall = Box("Wall", {0, 1, 5}, {4, 4, 0.05f});
  auto* wallLog = wall->gameObject().AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Grenade", {0, 1, 0}, 0.1f, false);
  ball->useGravity = false;
  ball->SetVelocity({0, 0, 150});
  Steps(10);
  EXPECT_EQ(wallLog->Count("collision"), 1);
  EXPECT_LT(ball->transform().position().z, 5.0f) << "it stays on the near side of the wall";
}

TEST_F(PhysicsTest, LayerMatrixKeepsIgnoredLayersApart) {
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, 8);
  Rigidbody* ball = Ball("Ball", {0, 1, 0}, 0.5f, false);
  ball->gameObject().SetLayer(9);
  Physics::IgnoreLayerCollision(world, 8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(world, 9, 8));
  EXPECT_EQ(Physics::CollisionMask(world, 9) & (1 << 8), 0);
  Steps(50);
  EXPECT_LT(ball->transform().position().y, -1);  // fell through
  Physics::IgnoreLayerCollision(world, 8, 9, false);
  ball->transform().SetPosition({0, 1, 0});
  ball->SetVelocity({0, 0, 0});
  Steps(100);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace engine::testing
