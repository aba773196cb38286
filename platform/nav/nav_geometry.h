// Input of a navigation mesh build: world-space triangles of the static level, and the settings of
// the agent the mesh is built for. Plain data, no library types; main thread or any thread.
#pragma once

#include <vector>

#include "platform/math.h"

namespace hh {

// Triangles in world space (metres, +Y up). A triangle (a, b, c) must be wound so that
// cross(b - a, c - a) points out of the solid: only faces whose outward normal is within the slope
// limit of +Y become walkable. The add* helpers below wind their faces that way.
struct NavInputGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle, into `vertices`

  std::size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.size() < 3; }

  // An axis-aligned box given by its minimum and maximum corners.
  void addBox(const Vec3& min, const Vec3& max);
  // A box of the given half extents, centred on `center` and turned by `rotation` (colliders).
  void addOrientedBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation);
  // Appends another geometry (its indices are shifted).
  void append(const NavInputGeometry& other);
};

// What the mesh is built for. Lengths in metres, angles in degrees.
struct NavMeshSettings {
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.25f;
  float agentMaxSlope = 45.f;
  float cellSize = 0.1f;    // horizontal voxel size; about a third of the radius keeps 1 m stairs
  float cellHeight = 0.05f;  // vertical voxel size
  float regionMinSize = 0.64f;   // m^2: smaller islands are dropped
  float regionMergeSize = 4.f;   // m^2: smaller regions merge into neighbours
  float edgeMaxLength = 12.f;    // m: longer outline edges are split
  float edgeMaxError = 0.13f;    // m: how far a simplified outline may stray from the voxels
  float detailSampleDistance = 0.6f;  // m
  float detailSampleMaxError = 0.05f;  // m
  // How walkable ground is cut into regions before polygons are made. Layers never leave holes
  // in a region, so furniture in a room stays cheap to build around; watershed gives the most
  // even polygons; monotone is the fastest and the most sliver-prone.
  enum class Partition { Watershed, Monotone, Layers };
  Partition partition = Partition::Monotone;
};

}  // namespace hh
