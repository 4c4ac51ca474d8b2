#pragma once

// The Detour side of NavMesh, shared by the navigation sources only.

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

#include "engine/navigation/avoidance_params_internal.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

// Every polygon of our meshes carries this flag; the query filters include it.
inline constexpr unsigned short kWalkableFlag = 1;
inline constexpr int kMaxPathPolygons = 512;
// The crowd's corridors hold fewer polygons than a path may have (its own limit is 256).
inline constexpr int kMaxCorridorPolygons = 255;
inline constexpr int kQueryNodes = 8192;
inline constexpr float kMaxCrowdAgentRadius = 2.0f;

// What the mesh is built from, in world space.
struct NavMeshGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices per triangle
  // Solid upright boxes: their inside is not floor, whatever lies under them.
  struct SolidBox {
    float footprint[4 * 3];  // corners on the ground plane, in order around the box
    float minY;
    float maxY;
  };
  std::vector<SolidBox> solids;
};

// Runs the voxel pipeline; returns Detour tile data (dtAlloc'ed) or null with `error` set. An
// empty walkable surface returns null with `error` empty.
unsigned char* BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                int& dataSize, std::string& error);

struct NavMesh::Impl {
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  int crowdCapacity = 0;
  // The most any tile of the mesh lets an agent step up: within it, the crowd's own search for the
  // polygon under an agent takes polygons above or below alike.
  float climb = 0;
  dtQueryFilter filter;  // every area type

  Impl();
  ~Impl();
  void FreeAll();
  float PathLength(const float* start, const float* end, const dtPolyRef* path, int count) const;
};

}  // namespace engine
