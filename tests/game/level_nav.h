// The game's rule for the navigation mesh (the static solid colliders, door leaves left out), set
// again by tests that load scenes: other tests replace or clear the program-wide source.
#pragma once

#include <vector>

#include "platform/layers.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/physics_module.h"

namespace hh::test {

inline void UseLevelNavGeometry() {
  NavMeshModule::SetGeometrySource([](NavInputGeometry& g) {
    PhysicsModule* physics = PhysicsModule::current();
    if (!physics) return;
    std::vector<Vec3> v;
    std::vector<int> i;
    physics->collectStaticTriangles(v, i, LayerMask::GetMask({"DoorMainLayer"}));
    const int base = static_cast<int>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), v.begin(), v.end());
    for (int k : i) g.indices.push_back(base + k);
  });
}

}  // namespace hh::test
