/*
 * Runs static geometry through Recast's voxel pipeline and packs the result as one Detour tile.
 * Triangles become voxels, then walkable areas, regions, outlines and polygons, and each stage
 * reads what the one before it produced. Intermediate results sit in owning pointers, so an early
 * return releases them. Callers must tell two null results apart: with an error text the build
 * failed, with an empty one there is nothing to walk on.
 */
#include <Recast.h>
#include <DetourNavMeshBuilder.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "engine/navigation/nav_mesh_internal.h"

namespace engine {
namespace {

// Keeps Recast's own complaints so a failed build can say why.
class BuildContext : public rcContext {
public:
  // Logging has to stay on for doLog to be called; only the timers are switched off.
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string messages;

protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) {
      if (!messages.empty()) messages += "; ";
      messages.append(msg, static_cast<size_t>(len));
    }
  }
};

// Recast allocates these objects through its own allocator, so each type has to go back through
// its matching free function, not delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A grid this wide on a side is far beyond any floor we build; refusing it keeps a bad scale in
// content from eating the machine's memory.
constexpr int kMaxGridSide = 8192;

// NaN already fails the comparison, but infinity would pass it, hence the finite test.
bool Positive(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

// On success the caller owns the returned buffer and must release it with dtFree or hand it to a
// dtNavMesh that does. In the other cases dataSize stays 0.
unsigned char* BuildNavMeshData(const NavMeshGeometry& geometry, const NavMeshSettings& s,
                                int& dataSize, std::string& error) {
  dataSize = 0;
  error.clear();
  // Both cell sizes are divisors below, so zero has to be refused here. Radius and climb may be
  // zero.
  if (!Positive(s.cellSize) || !Positive(s.cellHeight) || !Positive(s.agentHeight) ||
      !std::isfinite(s.agentRadius) || s.agentRadius < 0 || !std::isfinite(s.agentMaxClimb) ||
      s.agentMaxClimb < 0 || !std::isfinite(s.agentMaxSlope) || s.agentMaxSlope < 0 || s.agentMaxSlope >= 90) {
    error = "navigation settings: cell size, cell height and agent height must be positive, radius "
            "and climb non-negative and the slope within 0..90 degrees";
    return nullptr;
  }
  const int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
  const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
  if (vertexCount == 0 || triangleCount == 0) return nullptr;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Recast counts in cells. Height and radius round up and climb rounds down, so the grid never
  // grants more room or step than the settings allow. With the defaults this gives 20 cells of
  // height, 4 of climb and 2 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxSimplificationError;
  // An area in square units becomes a cell count: 1 / (0.25 * 0.25) = 16 cells by default.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  // Already in cells: regions under 400 cells are merged into a neighbour where possible, which is
  // 25 square units at the default cell size.
  cfg.mergeRegionArea = static_cast<int>(20 * 20);
  // Detour polygons hold at most six vertices, and packing refuses a mesh that allows more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch * 1;
  rcCalcBounds(geometry.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
  // Headroom above the highest surface, so floors at the top still get their clearance.
  cfg.bmax[1] += s.agentHeight;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Tested before the grid is allocated. At the default cell size the limit is 8192 * 0.25 = 2048
  // units a side.
  if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "static geometry spans %.0f x %.0f units, more than the %d-cell grid allows at cell size %g",
                  static_cast<double>(cfg.bmax[0] - cfg.bmin[0]), static_cast<double>(cfg.bmax[2] - cfg.bmin[2]),
                  kMaxGridSide, static_cast<double>(cfg.cs));
    error = buffer;
    return nullptr;
  }

  BuildContext ctx;
  auto fail = [&](const char* step) -> unsigned char* {
    error = std::string("navigation mesh build failed at ") + step;
    if (!ctx.messages.empty()) error += ": " + ctx.messages;
    return nullptr;
  };

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return fail("the voxel grid");
  }
  // Zero is Recast's unwalkable area, and only triangles facing up within the slope limit are
  // marked otherwise, so winding matters. Steep ones are still rasterised and act as obstacles.
  std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                          geometry.triangles.data(), triangleCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), vertexCount, geometry.triangles.data(),
                            areas.data(), triangleCount, *solid, cfg.walkableClimb)) {
    return fail("rasterising the geometry");
  }
  // Order matters: the first filter can make low obstacles walkable, and the next two then remove
  // ledges and places without headroom from that result.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return fail("compacting the voxels");
  }
  solid.reset();

  // Only surfaces are rasterised: the floor inside a tall box would otherwise stay walkable.
  // The box's top is kept (two cells below it are left alone), so crates can still be stood on.
  for (const auto& box : geometry.solids) {
    // With 0.1 cells, a box from 0 to 1 clears surfaces between -0.1 and 0.8 and keeps its top at
    // 1. A box no more than two cells high has nothing left to clear and is skipped.
    const float top = box.maxY - 2 * cfg.ch;
    if (top <= box.minY) continue;
    rcMarkConvexPolyArea(&ctx, box.footprint, 4, box.minY - cfg.ch, top, RC_NULL_AREA, *chf);
  }

  // Erosion follows the box cut so that the agent radius is also kept around the cut-out areas.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("keeping clear of walls");
  // The region step reads this distance field, so it has to be built first.
  if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("the regions");

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return fail("the outlines");
  }
  // No outlines means that nothing walkable was left, which is not a failure, so the error stays
  // empty.
  if (contours->nconts == 0) return nullptr;
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return fail("the polygons");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
    return fail("the height detail");
  }
  if (pmesh->npolys == 0) return nullptr;
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Detour's default filter finds no polygon without flags.
    pmesh->flags[i] = kWalkableFlag;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in world units, unlike their cell-count namesakes in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  // Detour refuses a tile with 65535 or more vertices, since its polygons index them with 16 bits.
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "navigation mesh build failed at packing the mesh (too many vertices for one tile?)";
    return nullptr;
  }
  return data;
}

}  // namespace engine
