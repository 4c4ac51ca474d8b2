#include "engine/navigation/nav_mesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_internal.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {

// How far from the mesh an agent's object may stand and still be put onto it.
constexpr float kPlacementDistance = 2.5f;
// Within this much of the end of its path an agent settles without steering around the others.
constexpr float kSettlingDistance = 1.0f;

// Finds the polygon point nearest a position by straight-line distance (Detour's own nearest-
// polygon search weighs height differently).
class NearestPoint : public dtPolyQuery {
public:
  NearestPoint(const dtNavMeshQuery& query, const float* center) : query_(query) { dtVcopy(center_, center); }
  void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
      const float d = dtVdistSqr(center_, closest);
      if (d < bestSqr) {
        bestSqr = d;
        best = refs[i];
        dtVcopy(point, closest);
      }
    }
  }
  dtPolyRef best = 0;
  float bestSqr = std::numeric_limits<float>::infinity();
  float point[3] = {0, 0, 0};

private:
  const dtNavMeshQuery& query_;
  float center_[3];
};

bool NearestWithin(const NavMesh::Impl& impl, Vector3 at, float reach, dtPolyRef& ref, Vector3& point) {
  const float center[3] = {at.x, at.y, at.z};
  const float extents[3] = {reach, reach, reach};
  NearestPoint collector(*impl.query, center);
  impl.query->queryPolygons(center, extents, &impl.filter, &collector);
  if (!collector.best || collector.bestSqr > reach * reach) return false;
  ref = collector.best;
  point = {collector.point[0], collector.point[1], collector.point[2]};
  return true;
}

bool Nearest(const NavMesh::Impl& impl, Vector3 at, float maxDistance, dtPolyRef& ref, Vector3& point) {
  ref = 0;
  if (!impl.query || !std::isfinite(maxDistance) || maxDistance < 0 || !std::isfinite(at.x) ||
      !std::isfinite(at.y) || !std::isfinite(at.z)) {
    return false;
  }
  // Most positions asked about stand on the mesh or just above it, and a small box around them
  // meets a few polygons where the whole reach meets dozens. A polygon found within the small
  // box's half-size is the nearest of all: any polygon outside the box lies farther than that.
  constexpr float kFirstReach = 0.5f;
  if (maxDistance > kFirstReach && NearestWithin(impl, at, kFirstReach, ref, point)) return true;
  return NearestWithin(impl, at, maxDistance, ref, point);
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A box that stands upright (one of its axes vertical) has an inside we can cut out of the floor.
bool UprightBoxSolid(const BoxCollider& box, NavMeshGeometry::SolidBox& solid) {
  const Transform& t = box.transform();
  const Vector3 c = t.TransformPoint(box.center);
  const Vector3 axes[3] = {t.TransformVector({box.size.x, 0, 0}), t.TransformVector({0, box.size.y, 0}),
                           t.TransformVector({0, 0, box.size.z})};
  for (int up = 0; up < 3; ++up) {
    const float length = math::Magnitude(axes[up]);
    if (length <= 0 || std::abs(axes[up].y) < 0.999f * length) continue;
    const Vector3 a = axes[(up + 1) % 3] * 0.5f;
    const Vector3 b = axes[(up + 2) % 3] * 0.5f;
    const Vector3 corners[4] = {c + a + b, c + a - b, c - a - b, c - a + b};
    for (int i = 0; i < 4; ++i) {
      solid.footprint[i * 3 + 0] = corners[i].x;
      solid.footprint[i * 3 + 1] = c.y;
      solid.footprint[i * 3 + 2] = corners[i].z;
    }
    solid.minY = c.y - std::abs(axes[up].y) * 0.5f;
    solid.maxY = c.y + std::abs(axes[up].y) * 0.5f;
    return true;
  }
  return false;
}

}  // namespace

float NavMeshPath::Length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += math::Distance(corners[i - 1], corners[i]);
  return total;
}

NavMesh::Impl::Impl() {
  filter.setIncludeFlags(0xffff);
  filter.setExcludeFlags(0);
}

NavMesh::Impl::~Impl() { FreeAll(); }

void NavMesh::Impl::FreeAll() {
  dtFreeCrowd(crowd);
  crowd = nullptr;
  crowdCapacity = 0;
  dtFreeNavMeshQuery(query);
  query = nullptr;
  dtFreeNavMesh(mesh);
  mesh = nullptr;
}

float NavMesh::Impl::PathLength(const float* start, const float* end, const dtPolyRef* path, int count) const {
  constexpr int kMaxCorners = 64;
  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  if (!query || count <= 0 ||
      dtStatusFailed(query->findStraightPath(start, end, path, count, corners, nullptr, nullptr, &cornerCount,
                                             kMaxCorners)) ||
      cornerCount == 0) {
    return dtVdist(start, end);
  }
  float total = 0;
  for (int i = 1; i < cornerCount; ++i) total += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
  // A path with more turns than we ask for: the rest counted as the straight line to its end.
  total += dtVdist(&corners[(cornerCount - 1) * 3], end);
  return total;
}

NavMesh& NavMesh::Of(World& world) {
  if (NavMesh* existing = world.system<NavMesh>()) return *existing;
  return *world.AddSystem(std::make_unique<NavMesh>(world));
}

NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() {
  for (NavMeshAgent* agent : agents_) {
    agent->system_ = nullptr;
    agent->crowdIndex_ = -1;
  }
}

bool NavMesh::hasMesh() {
  EnsureBuilt();
  return impl_->mesh != nullptr;
}

void NavMesh::EnsureBuilt() {
  if (!built_ || Stale()) Rebuild();
}

bool NavMesh::Stale() const { return built_ && hasSentinel_ && !sentinel_; }

int NavMesh::polygonCount() {
  EnsureBuilt();
  if (!impl_->mesh) return 0;
  const dtNavMesh& mesh = *impl_->mesh;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

bool NavMesh::Rebuild() {
  built_ = true;
  hasSentinel_ = false;
  sentinel_ = nullptr;
  lastError_.clear();
  NavMeshGeometry geometry;
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  std::function<void(GameObject&)> gather = [&](GameObject& object) {
    if (!object.activeInHierarchy() || object.isMarkedForDestroy()) return;
    for (const auto& component : object.components()) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (!collider || !collider->enabled() || collider->isMarkedForDestroy() || collider->isTrigger ||
          collider->attachedRigidbody()) {
        continue;
      }
      vertices.clear();
      indices.clear();
      collider->AppendTriangles(vertices, indices);
      bool valid = indices.size() % 3 == 0;
      for (const Vector3& v : vertices) valid = valid && Finite(v);
      for (int i : indices) valid = valid && i >= 0 && static_cast<size_t>(i) < vertices.size();
      if (!valid) {
        const std::string problem = object.HierarchyPath() + ": " + collider->TypeName() +
                                    " gives broken triangles (non-finite positions or bad indices); left "
                                    "out of the navigation mesh";
        std::fprintf(stderr, "navigation: %s\n", problem.c_str());
        lastError_ += (lastError_.empty() ? "" : "; ") + problem;
        continue;
      }
      // Closed shapes are turned to face outward whatever their winding, so their tops are floor
      // and their undersides are not.
      const bool closedShape = dynamic_cast<const MeshCollider*>(collider) == nullptr;
      Vector3 middle{0, 0, 0};
      for (const Vector3& v : vertices) middle += v;
      if (!vertices.empty()) middle /= static_cast<float>(vertices.size());
      const int base = static_cast<int>(geometry.vertices.size() / 3);
      for (const Vector3& v : vertices) geometry.vertices.insert(geometry.vertices.end(), {v.x, v.y, v.z});
      for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (closedShape) {
          const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
          const Vector3 out = (vertices[a] + vertices[b] + vertices[c]) / 3.0f - middle;
          if (glm::dot(n, out) < 0) std::swap(b, c);
        }
        geometry.triangles.insert(geometry.triangles.end(), {base + a, base + b, base + c});
      }
      if (!hasSentinel_) {
        sentinel_ = const_cast<Collider*>(collider);
        hasSentinel_ = true;
      }
      if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
        NavMeshGeometry::SolidBox solid{};
        if (UprightBoxSolid(*box, solid)) geometry.solids.push_back(solid);
      }
    }
    for (Transform* child : object.transform().children()) gather(child->gameObject());
  };
  for (GameObject* root : world_.activeScene().roots) gather(*root);

  for (NavMeshAgent* agent : agents_) agent->crowdIndex_ = -1;
  impl_->FreeAll();
  lastDestination_ = {};

  std::string error;
  int size = 0;
  unsigned char* data = BuildNavMeshData(geometry, settings, size, error);
  if (!data) {
    if (!error.empty()) {
      std::fprintf(stderr, "navigation: %s\n", error.c_str());
      lastError_ += (lastError_.empty() ? "" : "; ") + error;
      return false;
    }
    return true;  // nothing walkable: agents stay off the mesh
  }
  impl_->mesh = dtAllocNavMesh();
  if (!impl_->mesh || dtStatusFailed(impl_->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    // A mesh that failed to take the tile does not own it.
    dtFree(data);
    impl_->FreeAll();
    lastError_ = "navigation mesh could not be set up from the built data";
    return false;
  }
  impl_->query = dtAllocNavMeshQuery();
  if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->mesh, kQueryNodes))) {
    impl_->FreeAll();
    lastError_ = "navigation query could not be set up";
    return false;
  }
  RecreateCrowd(std::max<int>(64, static_cast<int>(agents_.size()) * 2));
  return true;
}

void NavMesh::RecreateCrowd(int capacity) {
  dtFreeCrowd(impl_->crowd);
  impl_->crowd = nullptr;
  impl_->crowdCapacity = 0;
  for (NavMeshAgent* agent : agents_) agent->crowdIndex_ = -1;
  if (!impl_->mesh) return;
  impl_->crowd = dtAllocCrowd();
  if (!impl_->crowd || !impl_->crowd->init(capacity, kMaxCrowdAgentRadius, impl_->mesh)) {
    dtFreeCrowd(impl_->crowd);
    impl_->crowd = nullptr;
    lastError_ = "navigation crowd could not be set up";
    return;
  }
  impl_->crowdCapacity = capacity;
  impl_->climb = 0;
  const dtNavMesh& mesh = *impl_->mesh;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) {
      impl_->climb = std::max(impl_->climb, tile->header->walkableClimb);
    }
  }
  const dtObstacleAvoidanceParams params = AdaptiveAvoidanceParams(0.5f, 2.5f, 1);
  for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i) impl_->crowd->setObstacleAvoidanceParams(i, &params);
  for (NavMeshAgent* agent : agents_) {
    Place(*agent);
    // Destinations survive the rebuild: they are planned again on the new crowd.
    if (agent->crowdIndex_ >= 0 && agent->hasTarget_ && !agent->requestPending_) {
      agent->SetDestination(agent->targetPosition_);
    }
  }
}

void NavMesh::EnsureCrowdCapacity(int needed) {
  if (!impl_->crowd || needed <= impl_->crowdCapacity) return;
  RecreateCrowd(std::max(needed, impl_->crowdCapacity * 2));
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) {
  EnsureBuilt();
  hit = NavMeshHit{};
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (!Nearest(*impl_, point, maxDistance, ref, nearest)) return false;
  hit.position = nearest;
  hit.distance = math::Distance(point, nearest);
  hit.hit = true;
  return true;
}

bool NavMesh::SampleDestination(Vector3 point, float maxDistance, Vector3& onMesh, unsigned int& ref) {
  EnsureBuilt();
  DestinationSample& last = lastDestination_;
  if (!last.valid || last.point != point || last.maxDistance != maxDistance) {
    last = DestinationSample{true, point, maxDistance, false, {0, 0, 0}, 0};
    dtPolyRef nearest = 0;
    Vector3 at;
    if (Nearest(*impl_, point, maxDistance, nearest, at)) {
      last.found = true;
      last.onMesh = at;
      last.ref = nearest;
    }
  }
  onMesh = last.onMesh;
  ref = last.ref;
  return last.found;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) {
  EnsureBuilt();
  path.corners.clear();
  path.status = NavMeshPathStatus::Invalid;
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!Nearest(*impl_, from, kPlacementDistance, startRef, start) || !Nearest(*impl_, to, kPlacementDistance, endRef, end)) {
    return false;
  }
  std::vector<dtPolyRef> polys(kMaxPathPolygons);
  int count = 0;
  const float s[3] = {start.x, start.y, start.z};
  float e[3] = {end.x, end.y, end.z};
  const dtStatus status =
      impl_->query->findPath(startRef, endRef, s, e, &impl_->filter, polys.data(), &count, kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return false;
  // An unreachable target still "succeeds": the flag and the last polygon tell.
  const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
  if (polys[count - 1] != endRef) impl_->query->closestPointOnPoly(polys[count - 1], e, e, nullptr);
  constexpr int kMaxCorners = 256;
  std::vector<float> corners(kMaxCorners * 3);
  int cornerCount = 0;
  if (dtStatusFailed(impl_->query->findStraightPath(s, e, polys.data(), count, corners.data(), nullptr, nullptr,
                                                    &cornerCount, kMaxCorners))) {
    return false;
  }
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  return true;
}

void NavMesh::Register(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
  agents_.push_back(&agent);
  agent.system_ = this;
  agent.crowdIndex_ = -1;
  // During a scene load the mesh is built once the whole scene is awake, and places everyone.
  if (!built_ || Stale()) return;
  EnsureCrowdCapacity(static_cast<int>(agents_.size()));
  if (agent.crowdIndex_ < 0) Place(agent);
}

void NavMesh::Unregister(NavMeshAgent& agent) {
  if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.system_ = nullptr;
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

namespace {

dtCrowdAgentParams MakeParams(const NavMeshAgent& agent) {
  auto nonNegative = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, nonNegative(agent.radius));
  p.height = std::max(0.1f, nonNegative(agent.height));
  p.maxAcceleration = nonNegative(agent.acceleration);
  p.maxSpeed = nonNegative(agent.speed);
  // Others and walls within eight radii (four body widths) are what an agent steers by: at a
  // chaser's speed that is more than a second of closing in on one standing, and a room's pack no
  // longer has every member weigh every other.
  p.collisionQueryRange = p.radius * 8;
  p.pathOptimizationRange = p.radius * 30;
  // No separation push: it keeps a pack of enemies shuffling about long after they stopped.
  // Overlaps are still resolved by the crowd, and avoidance steers them past each other.
  p.separationWeight = 0;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                  DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = nullptr;
  return p;
}

// The crowd looks again for the polygon under a new agent, in a box as wide as its widest agent
// could need, and takes the one its measure puts nearest, the first of equals in the order it
// meets them. `point` lies on a polygon already, so every polygon that measure could put as near
// touches a thin column around it, as tall as the mesh's climb (within which it weighs polygons
// above and below alike): searched in that column, the crowd meets the same polygons in the same
// order, less the many farther off, and picks the same one for a fraction of the work.
int AddToCrowd(NavMesh::Impl& impl, Vector3 point, const dtCrowdAgentParams& params) {
  constexpr float kColumnHalfWidth = 0.05f;
  dtCrowd& crowd = *impl.crowd;
  // The crowd keeps its box in itself and lends it out read-only; it is only ever read while the
  // crowd searches, and is back as it was before anything else asks.
  float* box = const_cast<float*>(crowd.getQueryHalfExtents());
  const float kept[3] = {box[0], box[1], box[2]};
  box[0] = std::min(kept[0], kColumnHalfWidth);
  box[1] = std::min(kept[1], impl.climb + kColumnHalfWidth);
  box[2] = std::min(kept[2], kColumnHalfWidth);
  const float pos[3] = {point.x, point.y, point.z};
  int index = crowd.addAgent(pos, &params);
  dtVcopy(box, kept);
  // Should the column ever miss (it cannot for a point on the mesh), the crowd's own box decides.
  if (index >= 0 && crowd.getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
    crowd.removeAgent(index);
    index = crowd.addAgent(pos, &params);
  }
  return index;
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags;
}

}  // namespace

void NavMesh::Place(NavMeshAgent& agent) {
  if (impl_->crowd && agent.crowdIndex_ >= 0) impl_->crowd->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.lastPosition_ = agent.transform().position();
  if (!impl_->crowd) return;
  dtPolyRef ref = 0;
  Vector3 point;
  if (!Nearest(*impl_, agent.lastPosition_, kPlacementDistance, ref, point)) return;
  const dtCrowdAgentParams params = MakeParams(agent);
  agent.crowdIndex_ = AddToCrowd(*impl_, point, params);
  if (agent.crowdIndex_ < 0) return;
  agent.transform().SetPosition(point);
  agent.lastPosition_ = point;
  agent.remainingCache_ = -1;
}

void NavMesh::FrameStep(float dt) {
  if (!agents_.empty()) EnsureBuilt();
  dtCrowd* crowd = impl_->crowd;
  if (!crowd) return;
  for (NavMeshAgent* agent : agents_) {
    const Vector3 at = agent->transform().position();
    // Someone else moved the object (a spawn, a teleport): start again from where it now is.
    if (math::SqrMagnitude(at - agent->lastPosition_) > 1e-6f) {
      const bool hadTarget = agent->hasTarget_ && !agent->requestPending_;
      Place(*agent);
      if (hadTarget && agent->crowdIndex_ >= 0) agent->SetDestination(agent->targetPosition_);
    }
    if (agent->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = crowd->getEditableAgent(agent->crowdIndex_);
    agent->remainingCache_ = -1;
    bool planned = agent->requestPending_;
    if (agent->requestPending_) {
      agent->requestPending_ = false;
      const float target[3] = {agent->requestPosition_.x, agent->requestPosition_.y, agent->requestPosition_.z};
      if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && agent->partial_ && agent->requestRef_ == agent->targetRef_ &&
          math::SqrMagnitude(agent->requestPosition_ - agent->targetPosition_) < 1e-6f) {
        // The same unreachable destination again: the way to its nearest reachable point stands.
        planned = false;
      } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && agent->requestRef_ == ag->targetRef && !agent->partial_ &&
          ag->corridor.getLastPoly() == ag->targetRef &&
          ag->corridor.moveTargetPosition(target, impl_->query, &impl_->filter)) {
        // Same polygon as before (a target that shuffles about): slide the path's end along.
        dtVcopy(ag->targetPos, ag->corridor.getTarget());
      } else {
        dtPolyRef path[kMaxPathPolygons];
        int count = 0;
        const dtStatus status = impl_->query->findPath(ag->corridor.getFirstPoly(), agent->requestRef_, ag->npos,
                                                       target, &impl_->filter, path, &count, kMaxPathPolygons);
        if (dtStatusFailed(status) || count == 0) {
          crowd->resetMoveTarget(agent->crowdIndex_);
          agent->hasTarget_ = false;
          agent->partial_ = false;
        } else {
          float end[3];
          dtVcopy(end, target);
          const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != agent->requestRef_;
          // A path longer than a corridor holds is walked in pieces: the crowd plans the rest as
          // the agent nears the end of the first piece, since the target stays the real one.
          const bool tooLong = count > kMaxCorridorPolygons;
          if (tooLong) count = kMaxCorridorPolygons;
          if (path[count - 1] != agent->requestRef_) impl_->query->closestPointOnPoly(path[count - 1], target, end, nullptr);
          ag->corridor.setCorridor(end, path, count);
          ag->boundary.reset();
          ag->targetRef = tooLong && !partial ? agent->requestRef_ : path[count - 1];
          dtVcopy(ag->targetPos, tooLong && !partial ? target : end);
          ag->targetState = DT_CROWDAGENT_TARGET_VALID;
          ag->targetReplan = false;
          ag->targetReplanTime = 0;
          ag->targetPathqRef = DT_PATHQ_INVALID;
          ag->partial = partial;
          agent->partial_ = partial;
          agent->hasTarget_ = true;
        }
      }
      agent->targetPosition_ = agent->requestPosition_;
      agent->targetRef_ = agent->requestRef_;
    }
    dtCrowdAgentParams params = MakeParams(*agent);
    // Steering around the others is for agents under way: one standing still (turning, striking)
    // or settling onto the end of its path is only stepped around, which keeps a fight's pack cheap
    // and lets arrivals come to rest where they were sent.
    bool underWay = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    // Brakes in time to stop at the end of the path (less stoppingDistance) instead of running
    // past it and turning back; the corners are the crowd's look-ahead from its last step.
    if (!planned && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
      float left = dtVdist2D(ag->npos, ag->cornerVerts);
      for (int i = 1; i < ag->ncorners; ++i) left += dtVdist2D(&ag->cornerVerts[(i - 1) * 3], &ag->cornerVerts[i * 3]);
      const float room = std::max(0.0f, left - std::max(0.0f, agent->stoppingDistance));
      params.maxSpeed = std::min(params.maxSpeed, std::sqrt(2 * params.maxAcceleration * room));
      underWay = room > kSettlingDistance;
    }
    // An agent with no one in reach (as the crowd found them on its last step) has only walls
    // about it, which its path already keeps it from: there is nothing to sample a way past.
    if (ag->nneis == 0) underWay = false;
    if (!underWay) params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    if (!SameParams(params, ag->params)) crowd->updateAgentParameters(agent->crowdIndex_, &params);
  }
  if (dt > 0) crowd->update(dt, nullptr);
  for (NavMeshAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd->getAgent(agent->crowdIndex_);
    const Vector3 position{ag->npos[0], ag->npos[1], ag->npos[2]};
    Transform& t = agent->transform();
    t.SetPosition(position);
    agent->lastPosition_ = t.position();
    agent->remainingCache_ = -1;
    const Vector3 flat{ag->vel[0], 0, ag->vel[2]};
    if (dt > 0 && math::SqrMagnitude(flat) > 0.01f) {  // not for the last creep into place
      const float maxDegrees = std::max(0.0f, agent->angularSpeed) * dt;
      t.SetRotation(math::RotateTowards(t.rotation(), math::LookRotation(flat), maxDegrees));
    }
  }
}

void NavMesh::SceneLoaded(const Scene& /*scene*/) { Rebuild(); }

}  // namespace engine
