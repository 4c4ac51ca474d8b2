#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/navigation/avoidance_obstacle.h"
#include "engine/navigation/local_avoidance.h"
#include "engine/navigation/local_avoidance_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/random/random.h"
#include "scene_fixture.h"

namespace engine::testing {
namespace {

constexpr float kDt = 1.0f / 60.0f;

GameObject* Box(World& world, const char* name, Vector3 position, Vector3 size) {
  GameObject* o = world.CreateObject(name);
  o->transform().SetPosition(position);
  o->AddComponent<BoxCollider>()->size = size;
  return o;
}

// Two 10 x 10 rooms side by side (x < 0 and x > 0), split by a wall along x = 0 with a doorway
// two units wide at z in [-1, 1]; a 3 x 3 pillar stands in the left room.
class NavMeshRooms : public ::testing::Test {
protected:
  void SetUp() override {
    Box(world, "Floor", {0, -0.5f, 0}, {20, 1, 10});
    Box(world, "WallSouth", {0, 1.5f, -3}, {0.5f, 3, 4});
    Box(world, "WallNorth", {0, 1.5f, 3}, {0.5f, 3, 4});
    Box(world, "Pillar", {-6, 1.5f, -2.5f}, {3, 3, 3});
    ASSERT_TRUE(nav().Rebuild()) << nav().lastError();
    ASSERT_TRUE(nav().hasMesh());
  }
  NavMesh& nav() { return NavMesh::Of(world); }
  NavMeshAgent* Agent(Vector3 at) {
    GameObject* o = world.CreateObject("Enemy");
    o->transform().SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }
  void Frame() { world.RunFrame(kFrame60); }

  World world{[] {
    WorldOptions o;
    o.seed = 7;
    return o;
  }()};
};

TEST_F(NavMeshRooms, AgentWalksThroughTheDoorwayAndNeverThroughTheWall) {
  NavMeshAgent* agent = Agent({-6, 0, 3});
  ASSERT_TRUE(agent->isOnNavMesh());
  agent->speed = 4;
  ASSERT_TRUE(agent->SetDestination({6, 0, 3}));
  Vector3 previous = agent->transform().position();
  bool crossed = false;
  for (int frame = 0; frame < 60 * 15 && !crossed; ++frame) {
    Frame();
    const Vector3 p = agent->transform().position();
    // Inside the wall's slab (with the agent's radius), only the doorway is open.
    if (std::abs(p.x) < 0.25f + 0.45f) {
      ASSERT_LT(std::abs(p.z), 1.0f) << "frame " << frame << " at " << p.x << ", " << p.z;
    }
    if (previous.x < 0 && p.x >= 0) {
      ASSERT_LT(std::abs(p.z), 1.0f) << "crossed the wall outside the doorway";
    }
    previous = p;
    if (p.x > 0) crossed = true;
  }
  ASSERT_TRUE(crossed);
  for (int frame = 0; frame < 60 * 10; ++frame) Frame();
  EXPECT_LT(math::Distance(agent->transform().position(), Vector3(6, 0, 3)), 0.3f);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_LT(agent->remainingDistance(), 0.3f);
  // It faces the way it last walked (toward +z after leaving the doorway, roughly).
  EXPECT_GT(agent->transform().forward().x + agent->transform().forward().z, 0.0f);
}

TEST_F(NavMeshRooms, PathPendingAndRemainingDistanceAsAStateReadsThem) {
  NavMeshAgent* agent = Agent({-6, 0, 3});
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);  // no path: nothing left to walk

  ASSERT_TRUE(agent->SetDestination({6, 0, 3}));
  EXPECT_TRUE(agent->pathPending());
  EXPECT_EQ(agent->remainingDistance(), std::numeric_limits<float>::infinity());  // "< 1" must not pass

  Frame();
  EXPECT_FALSE(agent->pathPending());
  EXPECT_TRUE(agent->hasPath());
  const float first = agent->remainingDistance();
  // Around the wall through the doorway: longer than the straight 12 units, far from < 1.
  EXPECT_GT(first, 12.5f);
  EXPECT_LT(first, 16.0f);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_LT(agent->remainingDistance(), first - 1.0f);

  // Stopping and dropping the path, as a state's exit does.
  agent->SetVelocity({0, 0, 0});
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  const Vector3 stoppedAt = agent->transform().position();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_LT(math::Distance(agent->transform().position(), stoppedAt), 1e-3f);
  EXPECT_LT(math::Magnitude(agent->velocity()), 1e-3f);
}

TEST_F(NavMeshRooms, UnreachableDestinationGivesAPartialPathToTheClosestPoint) {
  // An island two units beyond the east edge, not joined to the rooms.
  Box(world, "Island", {14, -0.5f, 0}, {4, 1, 4});
  ASSERT_TRUE(nav().Rebuild()) << nav().lastError();
  NavMeshAgent* agent = Agent({6, 0, 0});
  ASSERT_TRUE(agent->SetDestination({14, 0, 0}));
  Frame();
  EXPECT_TRUE(agent->pathPartial());
  for (int i = 0; i < 60 * 5; ++i) Frame();
  const Vector3 p = agent->transform().position();
  EXPECT_GT(p.x, 8.5f);   // walked to the east edge...
  EXPECT_LT(p.x, 10.0f);  // ...and not off it
  EXPECT_FALSE(agent->pathPending());
  EXPECT_LT(agent->remainingDistance(), 1.0f);  // held off the mesh's edge by about its radius

  NavMeshPath path;
  ASSERT_TRUE(nav().CalculatePath({-6, 0, 3}, {14, 0, 0}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
  ASSERT_TRUE(nav().CalculatePath({-6, 0, 3}, {6, 0, 3}, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
  EXPECT_GT(path.Length(), 12.5f);
}

TEST_F(NavMeshRooms, NearestPointWithinTheMaximumDistance) {
  struct Case {
    const char* what;
    Vector3 point;
    float maxDistance;
    bool found;
    float distance;  // when found
  };
  const Case cases[] = {
      {"on the floor", {5, 0, 0}, 1, true, 0},
      {"above the floor, within reach", {5, 0.6f, 0}, 1, true, 0.6f},
      {"above the floor, out of reach", {5, 1.6f, 0}, 1, false, 0},
      {"beyond the floor's edge, within reach", {10.0f, 0, 0}, 1, true, 0.75f},
      {"beyond the floor's edge, out of reach", {11.2f, 0, 0}, 1, false, 0},
      {"inside the solid pillar", {-6, 0, -2.5f}, 1, false, 0},
      {"in the wall, beside the doorway", {0, 0, 1.4f}, 1.2f, true, 0.9f},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    EXPECT_EQ(nav().SamplePosition(c.point, c.maxDistance, hit), c.found) << c.what;
    EXPECT_EQ(hit.hit, c.found) << c.what;
    if (c.found && hit.hit) {
      EXPECT_NEAR(hit.distance, c.distance, 0.3f) << c.what;  // within a voxel or so
      EXPECT_NEAR(math::Distance(hit.position, c.point), hit.distance, 1e-4f) << c.what;
      EXPECT_LE(hit.distance, c.maxDistance) << c.what;
    }
  }
}

TEST_F(NavMeshRooms, StaticGeometryIsOnlyCollidersWithoutBodiesAndNotTriggers) {
  const int before = nav().polygonCount();
  GameObject* crate = Box(world, "Crate", {5, 1, 0}, {3, 2, 3});
  crate->AddComponent<Rigidbody>();
  GameObject* zone = Box(world, "Zone", {5, 1, 3}, {3, 2, 3});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  ASSERT_TRUE(nav().Rebuild());
  EXPECT_EQ(nav().polygonCount(), before);
  NavMeshHit hit;
  EXPECT_TRUE(nav().SamplePosition({5, 0, 0}, 0.3f, hit));
}

TEST_F(NavMeshRooms, AgentsComeOntoTheMeshAtEnableAndOffItDoNothing) {
  NavMeshAgent* near = Agent({3, 0.8f, 2});
  EXPECT_TRUE(near->isOnNavMesh());
  EXPECT_NEAR(near->transform().position().y, 0.0f, 0.15f);

  NavMeshAgent* far = Agent({3, 30, 2});
  EXPECT_FALSE(far->isOnNavMesh());
  EXPECT_FALSE(far->SetDestination({6, 0, 0}));
  Frame();
  EXPECT_EQ(far->transform().position(), Vector3(3, 30, 2));

  // Moved onto the floor by someone else (a spawner): it joins the mesh there.
  far->transform().SetPosition({-3, 0, -3});
  Frame();
  EXPECT_TRUE(far->isOnNavMesh());
  EXPECT_TRUE(far->SetDestination({-3, 0, 3}));

  // Disabled, it leaves the crowd; a rebuild keeps enabled agents and their destinations.
  near->SetEnabled(false);
  EXPECT_FALSE(near->isOnNavMesh());
  ASSERT_TRUE(nav().Rebuild());
  EXPECT_EQ(nav().agentCount(), 1);
  EXPECT_TRUE(far->isOnNavMesh());
  for (int i = 0; i < 60 * 4; ++i) Frame();
  EXPECT_LT(math::Distance(far->transform().position(), Vector3(-3, 0, 3)), 0.3f);
}

TEST_F(NavMeshRooms, StoppingDistanceHoldsTheAgentShortOfItsDestination) {
  NavMeshAgent* agent = Agent({3, 0, -3});
  agent->stoppingDistance = 2;
  ASSERT_TRUE(agent->SetDestination({3, 0, 3}));
  for (int i = 0; i < 60 * 5; ++i) Frame();
  const float left = math::Distance(agent->transform().position(), Vector3(3, 0, 3));
  EXPECT_GT(left, 1.4f);
  EXPECT_LT(left, 2.3f);
}

TEST_F(NavMeshRooms, CrowdGrowsWithoutLosingAgentsOrTheirDestinations) {
  Box(world, "Yard", {40, -0.5f, 0}, {20, 1, 20});
  ASSERT_TRUE(nav().Rebuild());
  // A hundred agents in a loose grid, each told to step forward as it joins; the crowd is
  // rebuilt larger on the way and the earlier agents must keep their destinations.
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> goals;
  for (int i = 0; i < 100; ++i) {
    const Vector3 at{32.5f + (i % 10) * 1.5f, 0, -7.5f + (i / 10) * 1.5f};
    NavMeshAgent* agent = Agent(at);
    ASSERT_TRUE(agent->isOnNavMesh()) << i;
    ASSERT_TRUE(agent->SetDestination(at + Vector3(0, 0, 0.75f))) << i;
    agents.push_back(agent);
    goals.push_back(agent->destination());
    if (i % 25 == 0) Frame();
  }
  for (int i = 0; i < 90; ++i) Frame();
  for (size_t i = 0; i < agents.size(); ++i) {
    EXPECT_TRUE(agents[i]->isOnNavMesh()) << i;
    EXPECT_LT(math::Distance(agents[i]->transform().position(), goals[i]), 0.2f) << i;
  }
}

// The closest two agents of a crowd come to each other, centre to centre.
float ClosestPair(const std::vector<NavMeshAgent*>& agents) {
  float closest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < agents.size(); ++i) {
    for (size_t j = i + 1; j < agents.size(); ++j) {
      const Vector3 a = agents[i]->transform().position(), b = agents[j]->transform().position();
      closest = std::min(closest, std::hypot(a.x - b.x, a.z - b.z));
    }
  }
  return closest;
}

// Two files of walkers swap ends of the room along the same lanes: each steps aside for the one
// coming the other way, and everyone arrives.
TEST_F(NavMeshRooms, WalkersMeetingHeadOnStepAroundEachOtherAndAllArrive) {
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> goals;
  for (float z : {-3.0f, -1.0f, 1.0f, 3.0f}) {
    for (const auto& [from, to] : {std::pair{1.5f, 8.5f}, std::pair{8.5f, 1.5f}}) {
      NavMeshAgent* agent = Agent({from, 0, z});
      ASSERT_TRUE(agent->isOnNavMesh());
      agent->speed = 3.5f;
      ASSERT_TRUE(agent->SetDestination({to, 0, z}));
      agents.push_back(agent);
      goals.push_back({to, 0, z});
    }
  }
  float closest = std::numeric_limits<float>::max();
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Frame();
    closest = std::min(closest, ClosestPair(agents));
  }
  // Radii of 0.5: the crowd lets two brush, never pass through one another.
  EXPECT_GT(closest, 0.75f);
  for (size_t i = 0; i < agents.size(); ++i) {
    EXPECT_LT(math::Distance(agents[i]->transform().position(), goals[i]), 0.5f) << "walker " << i;
  }
}

// A pack chasing a point that circles keeps up with it and keeps its members apart.
TEST_F(NavMeshRooms, APackChasingAMovingPointKeepsUpWithoutPilingUp) {
  std::vector<NavMeshAgent*> agents;
  Random random(11);
  for (int i = 0; i < 16; ++i) {
    NavMeshAgent* agent = Agent({random.Range(1.0f, 9.0f), 0, random.Range(-4.0f, 4.0f)});
    ASSERT_TRUE(agent->isOnNavMesh());
    agent->speed = 3.5f;
    agent->stoppingDistance = 1.5f;
    agents.push_back(agent);
  }
  float closest = std::numeric_limits<float>::max();
  float meanDistance = 0;
  constexpr int kFrames = 60 * 10;
  for (int frame = 0; frame < kFrames; ++frame) {
    const float t = static_cast<float>(frame) * kDt * 0.5f;
    const Vector3 point{5 + 2.5f * std::cos(t), 0, 2.5f * std::sin(t)};
    for (NavMeshAgent* agent : agents) agent->SetDestination(point);
    Frame();
    // Judged once the pack has had three seconds to gather.
    if (frame < 180) continue;
    closest = std::min(closest, ClosestPair(agents));
    float sum = 0;
    for (NavMeshAgent* agent : agents) sum += math::Distance(agent->transform().position(), point);
    meanDistance += sum / static_cast<float>(agents.size()) / static_cast<float>(kFrames - 180);
  }
  EXPECT_GT(closest, 0.88f) << "no two walk through each other, nor even press into each other";
  EXPECT_LT(meanDistance, 3.5f) << "the pack stays on the point";
}

TEST_F(NavMeshRooms, BadGeometryAndSettingsAreReportedByName) {
  GameObject* ramp = world.CreateObject("Ramp");
  auto* mesh = ramp->AddComponent<MeshCollider>();
  mesh->vertices = {{0, 0, 0}, {1, std::numeric_limits<float>::quiet_NaN(), 0}, {0, 0, 1}};
  mesh->triangles = {0, 1, 2};
  EXPECT_TRUE(nav().Rebuild());  // the rest of the scene still gets its mesh
  EXPECT_NE(nav().lastError().find("Ramp"), std::string::npos) << nav().lastError();
  EXPECT_TRUE(nav().hasMesh());

  nav().settings.cellSize = 0;
  EXPECT_FALSE(nav().Rebuild());
  EXPECT_NE(nav().lastError().find("cell size"), std::string::npos) << nav().lastError();
  EXPECT_FALSE(nav().hasMesh());
}

class NavMeshSceneLoad : public ::testing::Test {
protected:
  // A 10 x 10 floor centred on `middle`, with an enemy standing at `enemy` if given.
  void Floor(const char* name, Vector3 middle, const Vector3* enemy) {
    const bool withEnemy = enemy != nullptr;
    const Vector3 at = enemy ? *enemy : Vector3{};
    scenes.scenes[name] = [middle, withEnemy, at](World& w) {
      Box(w, "Floor", middle - Vector3(0, 0.5f, 0), {10, 1, 10});
      if (!withEnemy) return;
      GameObject* e = w.CreateObject("Enemy");
      e->transform().SetPosition(at);
      e->AddComponent<NavMeshAgent>();
    };
  }
  World MakeWorld() {
    WorldOptions options;
    options.scenes = &scenes;
    return World(std::move(options));
  }
  CodeScenes scenes;
};

TEST_F(NavMeshSceneLoad, EachLoadedSceneGetsItsOwnMeshBeforeItsAgentsArePlaced) {
  const Vector3 west{-3, 0.5f, -3}, east{6, 0.5f, 0};
  Floor("West", {0, 0, 0}, &west);
  Floor("East", {9, 0, 0}, &east);  // overlaps the west floor's edge, where the enemy stands
  World world(MakeWorld());

  ASSERT_TRUE(world.LoadSceneNow("West"));
  NavMeshAgent* agent = world.Find("Enemy")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.15f);
  ASSERT_TRUE(agent->SetDestination({3, 0, 3}));
  for (int i = 0; i < 60 * 4; ++i) world.RunFrame(kFrame60);
  EXPECT_LT(math::Distance(agent->transform().position(), Vector3(3, 0, 3)), 0.3f);

  // The east enemy must be placed on the east floor where it stands, not pulled toward the edge
  // of the floor that was just unloaded.
  ASSERT_TRUE(world.LoadSceneNow("East"));
  agent = world.Find("Enemy")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform().position().x, 6.0f, 0.05f);
  EXPECT_NEAR(agent->transform().position().z, 0.0f, 0.05f);
}

TEST_F(NavMeshSceneLoad, SceneWithoutAgentsGetsItsMeshWhenFirstAskedFor) {
  Floor("Hall", {0, -20, 0}, nullptr);
  World world(MakeWorld());
  ASSERT_TRUE(world.LoadSceneNow("Hall"));
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::Of(world).SamplePosition({0, -20, 0}, 0.3f, hit));
  // An enemy spawned later, its destination set before any navigation step has run.
  GameObject* late = world.CreateObject("Late");
  late->transform().SetPosition({2, -20, 2});
  EXPECT_TRUE(late->AddComponent<NavMeshAgent>()->SetDestination({-2, -20, -2}));
}

// --- flying ---------------------------------------------------------------------------------

// An upright box in its object's local axes, as scene pieces register them.
class BoxObstacle : public AvoidanceObstacle {
  UC_COMPONENT(BoxObstacle, AvoidanceObstacle)
public:
  Vector3 size{2, 4, 4};
  bool isStatic() const override { return false; }
  bool localCoordinates() const override { return true; }
  float height() const override { return size.y; }

protected:
  void CreateObstacles() override {
    const Vector3 h = size * 0.5f;
    AddObstacle({{h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}, {-h.x, 0, -h.z}}, size.y);
  }
};

class LocalAvoidanceFlying : public ::testing::Test {
protected:
  LocalAvoidanceAgent* Flyer(Vector3 at) {
    GameObject* o = world.CreateObject("Bat");
    o->transform().SetPosition(at);
    return o->AddComponent<LocalAvoidanceAgent>();
  }
  // One flying-chase step: head for the target and move by the answer.
  static void Step(LocalAvoidanceAgent& agent, Vector3 target) {
    agent.SetTarget(target, 5, 7);
    Transform& t = agent.transform();
    t.SetPosition(t.position() + agent.CalculateMovementDelta(t.position(), kDt));
  }
  World world;
};

TEST_F(LocalAvoidanceFlying, GoesAroundARegisteredBoxNeverInsideIt) {
  GameObject* block = world.CreateObject("Block");
  block->AddComponent<BoxObstacle>();  // x in [-1, 1], z in [-2, 2], y in [0, 4]
  struct Case {
    const char* what;
    Vector3 from, to;
  };
  const Case cases[] = {
      {"dead centre", {-8, 1, 0}, {8, 1, 0}},
      {"off centre", {-8, 2, 0.7f}, {8, 2, -0.3f}},
      {"along z", {0.2f, 1, -9}, {0, 1, 9}},
  };
  for (const Case& c : cases) {
    LocalAvoidanceAgent* bat = Flyer(c.from);
    const float r = bat->radius;
    bool arrived = false;
    for (int frame = 0; frame < 60 * 10 && !arrived; ++frame) {
      Step(*bat, c.to);
      const Vector3 p = bat->transform().position();
      ASSERT_FALSE(std::abs(p.x) < 1 + r * 0.99f && std::abs(p.z) < 2 + r * 0.99f)
          << c.what << ": inside the box at frame " << frame << " (" << p.x << ", " << p.z << ")";
      arrived = math::Distance(p, c.to) < 0.1f;
    }
    EXPECT_TRUE(arrived) << c.what << " ended at " << bat->transform().position().x << ", "
                         << bat->transform().position().z;
    world.Destroy(bat->gameObject());
    world.RunFrame(kFrame60);
  }
}

TEST_F(LocalAvoidanceFlying, AMoveTooLongToMeasureIsStillConstrained) {
  world.CreateObject("Block")->AddComponent<BoxObstacle>();
  LocalAvoidance& avoidance = LocalAvoidance::Of(world);
  // A flyer flung beyond float range: the move's length is infinite, and then not a number.
  const Vector3 far = avoidance.Constrain({-8, 1, 0}, {3e38f, 1, 3e38f}, 0.5f, 0, 2);
  EXPECT_FALSE(std::isnan(far.y));
  const float nan = std::nanf("");
  const Vector3 lost = avoidance.Constrain({-8, 1, 0}, {nan, 1, nan}, 0.5f, 0, 2);
  EXPECT_EQ(lost.y, 1);
}

TEST_F(LocalAvoidanceFlying, ObstacleFollowsItsObjectAndCountsOnlyWhileEnabledAndAtHeight) {
  GameObject* block = world.CreateObject("Block");
  auto* box = block->AddComponent<BoxObstacle>();
  auto straightRun = [&](Vector3 from, Vector3 to) {
    LocalAvoidanceAgent* bat = Flyer(from);
    float worst = 0;
    for (int frame = 0; frame < 60 * 5; ++frame) {
      Step(*bat, to);
      worst = std::max(worst, std::abs(bat->transform().position().z - from.z));
    }
    world.Destroy(bat->gameObject());
    world.RunFrame(kFrame60);
    return worst;  // how far it strayed from the straight line
  };
  EXPECT_GT(straightRun({-8, 1, 0}, {8, 1, 0}), 1.5f);
  EXPECT_LT(straightRun({-8, 5, 0}, {8, 5, 0}), 1e-3f);  // above the box's top

  block->transform().SetPosition({0, 0, 20});
  EXPECT_LT(straightRun({-8, 1, 0}, {8, 1, 0}), 1e-3f);
  EXPECT_GT(straightRun({-8, 1, 20}, {8, 1, 20}), 1.5f);

  box->SetEnabled(false);
  EXPECT_TRUE(LocalAvoidance::Of(world).obstacles().empty());
  EXPECT_LT(straightRun({-8, 1, 20}, {8, 1, 20}), 1e-3f);
}

TEST_F(LocalAvoidanceFlying, AgentsSteerAroundEachOther) {
  LocalAvoidanceAgent* a = Flyer({-6, 1, 0});
  LocalAvoidanceAgent* b = Flyer({6, 1, 0});
  float closest = std::numeric_limits<float>::infinity();
  for (int frame = 0; frame < 60 * 4; ++frame) {
    Step(*a, {6, 1, 0});
    Step(*b, {-6, 1, 0});
    closest = std::min(closest, math::Distance(a->transform().position(), b->transform().position()));
  }
  EXPECT_GT(closest, 0.8f);  // radii 0.5 each: they passed side by side, not through each other
  EXPECT_LT(math::Distance(a->transform().position(), Vector3(6, 1, 0)), 0.2f);
  EXPECT_LT(math::Magnitude(a->velocity()), 0.1f);  // at rest on its target
}

}  // namespace
}  // namespace engine::testing
