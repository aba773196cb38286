// Builds a single-tile Detour navigation mesh from level triangles with Recast. Used by the
// navigation module; game code never sees it. Main thread or any thread (no shared state).
#pragma once

#include <string>

#include "platform/nav/nav_geometry.h"

class dtNavMesh;

namespace hh {

// The one navigation area so far: "Walkable", area 0, bit 1 of an area mask.
inline constexpr unsigned char kWalkableArea = 0;
inline constexpr unsigned short kWalkableFlag = 1 << kWalkableArea;

struct NavBuildResult {
  dtNavMesh* mesh = nullptr;  // owned by the caller (dtFreeNavMesh); null on failure
  int polygons = 0;
  double milliseconds = 0.0;  // wall time of the whole build
  std::string error;          // why it failed, for the log
};

NavBuildResult BuildSoloNavMesh(const NavInputGeometry& geometry, const NavMeshSettings& settings);

}  // namespace hh
