#pragma once

// The walkable surface of the loaded scene, for enemies that walk: built from the scene's static
// geometry (colliders on objects without a rigid body, triggers excepted) when a scene loads, and
// again on request. It answers nearest-point and path questions and moves every NavMeshAgent of
// its world once per frame.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class NavMeshAgent;

// How the walkable surface is cut out of the geometry. The defaults fit human-sized enemies.
struct NavMeshSettings {
  float agentRadius = 0.5f;     // walls are kept this far from the walkable area
  float agentHeight = 2.0f;     // minimum headroom
  float agentMaxClimb = 0.4f;   // steps up to this height are walkable
  float agentMaxSlope = 45.0f;  // degrees
  float cellSize = 0.25f;       // horizontal resolution of the voxel grid
  float cellHeight = 0.1f;      // vertical resolution
  float minRegionArea = 1.0f;   // walkable islands smaller than this (square units) are dropped
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;
};

struct NavMeshHit {
  Vector3 position{0, 0, 0};
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

struct NavMeshPath {
  std::vector<Vector3> corners;  // from the start point to the end point
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  float Length() const;
};

class NavMesh final : public WorldSystem {
public:
  static NavMesh& Of(World& world);

  explicit NavMesh(World& world);
  ~NavMesh() override;

  NavMeshSettings settings;

  // Builds the mesh from the loaded scene's static geometry (objects kept alive across loads, the
  // player among them, are not part of it). Agents are placed onto the new mesh and their destinations planned again. False, with
  // the reason in lastError(), when the geometry cannot be made into a mesh; a scene with no
  // walkable surface gives an empty mesh and true.
  bool Rebuild();
  // A NavMesh made after its scene loaded (the first agent spawned later, or a nearest-point
  // question), or left over from a scene since unloaded, builds itself on first use.
  bool hasMesh();
  int polygonCount();
  const std::string& lastError() const { return lastError_; }

  // The nearest point of the mesh within maxDistance of `point` (straight-line distance), over
  // every area type. False when there is none.
  bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);
  // A path between the mesh points nearest to `from` and `to`. A target that cannot be reached
  // gives a Partial path ending at the closest reachable point; false when either end is off the
  // mesh.
  bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path);

  int agentCount() const { return static_cast<int>(agents_.size()); }

  void FrameStep(float dt) override;
  FramePart framePart() const override { return FramePart::Navigation; }
  void SceneLoaded(const Scene& scene) override;

  struct Impl;  // the Detour side; nav_mesh_internal.h

private:
  friend class NavMeshAgent;

  // The mesh point and polygon for a destination, within maxDistance. A pack chasing one player
  // asks for the same point many times a frame: the last answer is kept and given again.
  bool SampleDestination(Vector3 point, float maxDistance, Vector3& onMesh, unsigned int& ref);

  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  // Puts the agent into the crowd at the mesh point nearest to its object; leaves it off the
  // mesh when there is none nearby.
  void Place(NavMeshAgent& agent);
  void EnsureCrowdCapacity(int needed);
  void RecreateCrowd(int capacity);
  void EnsureBuilt();
  // Built from geometry that has since been destroyed: a scene was unloaded.
  bool Stale() const;

  World& world_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavMeshAgent*> agents_;
  std::string lastError_;
  bool built_ = false;
  bool hasSentinel_ = false;
  Ref<Collider> sentinel_;  // one collider the mesh was built from
  struct DestinationSample {
    bool valid = false;
    Vector3 point{0, 0, 0};
    float maxDistance = 0;
    bool found = false;
    Vector3 onMesh{0, 0, 0};
    unsigned int ref = 0;
  };
  DestinationSample lastDestination_;
};

}  // namespace engine
