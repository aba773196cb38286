/*
 * Turns level triangles into a Detour navigation mesh of one tile. The input is checked first,
 * then Recast voxelises it, filters the voxels, erodes them by the agent radius, splits them into
 * regions and traces polygons with height detail, which Detour packs into its own format. The
 * stages feed one another, so their order is fixed. A failure ends the build with an error text
 * and a null mesh, and smart pointers free the Recast intermediates on the way out.
 */
#include "platform/nav/nav_builder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

namespace hh {

namespace {

// Recast reports problems through its context; keep the last error for the caller's log line.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) {}
  std::string lastError;

 protected:
  // The text is copied because Recast formats it in a temporary buffer. A later error replaces an
  // earlier one.
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<std::size_t>(len));
  }
};

// Recast uses its own allocator, so an object must go back through its matching rcFree function
// and not through delete.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastDeleter>;

// Voxel counts from metres. The small epsilon keeps 0.25 / 0.05 at 5 and not 6.
int voxelsUp(float metres, float voxel) { return static_cast<int>(std::ceil(metres / voxel - 1e-4f)); }
int voxelsDown(float metres, float voxel) { return static_cast<int>(std::floor(metres / voxel + 1e-4f)); }

// Gives "erode: " plus Recast's text, or just "erode" when no error was logged.
NavBuildResult fail(NavBuildResult r, const BuildContext& ctx, const char* step) {
  r.error = std::string(step) + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
  return r;
}

}  // namespace

NavBuildResult BuildSoloNavMesh(const NavInputGeometry& geometry, const NavMeshSettings& s) {
  const auto t0 = std::chrono::steady_clock::now();
  NavBuildResult result;
  BuildContext ctx;
  if (geometry.empty()) {
    result.error = "no static geometry";
    return result;
  }
  // Passing this loop also proves that there is a vertex: at least three indices exist here, and
  // none can be in range of an empty array. Taking vertices[0] below relies on it.
  for (int i : geometry.indices) {
    if (i < 0 || static_cast<std::size_t>(i) >= geometry.vertices.size()) {
      result.error = "triangle index out of range";
      return result;
    }
  }
  for (const Vec3& v : geometry.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      result.error = "vertex is not a finite number";
      return result;
    }
  }

  const float* verts = &geometry.vertices[0].x;
  const int nverts = static_cast<int>(geometry.vertices.size());
  const int* tris = geometry.indices.data();
  const int ntris = static_cast<int>(geometry.triangleCount());

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // An agent fits where the clearance is at least its height. Two voxels come off: this Recast
  // keeps only spans with more than walkableHeight voxels of clearance, and the half-voxel shift
  // below rounds a floor up and a ceiling down by half a voxel each.
  cfg.walkableHeight = std::max(3, voxelsUp(s.agentHeight, s.cellHeight) - 2);
  // Rounded down so that no step above the limit is granted: 0.25 / 0.05 gives 5 voxels. The
  // clearance above comes to 36 - 2 = 34 with the defaults.
  cfg.walkableClimb = voxelsDown(s.agentMaxClimb, s.cellHeight);
  // Rounded up so that erosion covers the whole radius: 0.3 / 0.1 gives 3 cells.
  cfg.walkableRadius = voxelsUp(s.agentRadius, s.cellSize);
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError / s.cellSize;
  // Areas become cell counts: a cell covers 0.1 x 0.1 = 0.01 m^2, so 0.64 m^2 is about 64 cells.
  // The cast drops fractions.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize / (s.cellSize * s.cellSize));
  cfg.maxVertsPerPoly = 6;
  // Sampling finer than the voxels finds nothing new, so a too small distance becomes 0, which
  // switches sampling off. The default 0.6 m is above the limit of 0.09 m and stays.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0.f : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // Floors at whole voxels would land on either side of a voxel boundary by rounding noise; half a
  // voxel down puts them mid-voxel, and the finished mesh is lowered by that half again.
  const float halfVoxel = 0.5f * cfg.ch;
  // Must precede the creation of the heightfield, which takes its origin from bmin.
  cfg.bmin[1] -= halfVoxel;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Rasterise the triangles; upward faces within the slope limit are walkable.
  RcPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail(result, ctx, "heightfield");
  // Zero is Recast's null area. Marking writes only the triangles that are flat enough, so the
  // rest depend on this start value.
  std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb))
    return fail(result, ctx, "rasterise");

  // Steps stay walkable, ledges and low spaces go.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  // These two only take walkability away, so they follow the obstacle filter, which grants it and
  // could bring back spans they had removed.
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  // Compact, erode by the agent radius, partition into regions.
  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail(result, ctx, "compact heightfield");
  // The compact heightfield has its own copy of the spans, so the voxel memory can go early.
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail(result, ctx, "erode");
  switch (s.partition) {
    case NavMeshSettings::Partition::Watershed:
      // Only the watershed grows its regions from a distance field, so the other two cases skip
      // this.
      if (!rcBuildDistanceField(&ctx, *chf)) return fail(result, ctx, "distance field");
      if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail(result, ctx, "regions");
      break;
    case NavMeshSettings::Partition::Monotone:
      if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail(result, ctx, "regions");
      break;
    case NavMeshSettings::Partition::Layers:
      if (!rcBuildLayerRegions(&ctx, *chf, 0, cfg.minRegionArea)) return fail(result, ctx, "regions");
      break;
  }

  // Outlines, polygons, height detail.
  RcPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail(result, ctx, "contours");
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return fail(result, ctx, "polygon mesh");
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail(result, ctx, "detail mesh");
  if (pmesh->npolys == 0) {
    result.error = "no walkable surface";
    return result;
  }

  // Polygon vertices are voxel counts from bmin, so moving the bounds moves them all. Detail
  // vertices are world positions and are shifted one by one.
  pmesh->bmin[1] -= halfVoxel;
  pmesh->bmax[1] -= halfVoxel;
  for (int i = 0; i < dmesh->nverts; ++i) dmesh->verts[i * 3 + 1] -= halfVoxel;
  // The flags must be non-zero because a Detour filter rejects a polygon that shares no bit with
  // its include flags.
  for (int i = 0; i < pmesh->npolys; ++i) {
    if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = kWalkableArea;
    pmesh->flags[i] = kWalkableFlag;
  }

  // Detour data, in world units.
  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof(params));
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    result.error = "detour data (too many vertices for one tile?)";
    return result;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh) {
    dtFree(data);
    result.error = "out of memory";
    return result;
  }
  // With DT_TILE_FREE_DATA the mesh frees the buffer itself, but only once init has accepted it.
  // Until then it has to be freed here.
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    result.error = "detour init";
    return result;
  }
  result.mesh = mesh;
  result.polygons = pmesh->npolys;
  result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return result;
}

}  // namespace hh
