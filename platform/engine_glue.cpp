// Connections between engine modules that do not know each other: the navigation mesh is built
// from the physics module's static colliders, and debug keys switch the overlays.
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/layers.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/physics_module.h"

namespace hh {

namespace {

// Door leaves stand in their openings; leaving them out keeps doorways walkable (doors open for
// the neighbor as he passes).
[[maybe_unused]] const bool kNavFromPhysics = [] {
  NavMeshModule::SetGeometrySource([](NavInputGeometry& geometry) {
    if (PhysicsModule* physics = PhysicsModule::current()) {
      std::vector<Vec3> vertices;
      std::vector<int> indices;
      physics->collectStaticTriangles(vertices, indices, LayerMask::GetMask({"DoorMainLayer"}));
      int base = static_cast<int>(geometry.vertices.size());
      geometry.vertices.insert(geometry.vertices.end(), vertices.begin(), vertices.end());
      for (int i : indices) geometry.indices.push_back(base + i);
    }
  });
  return true;
}();

// F3: the navigation mesh and agents' paths; F2: collider outlines.
class DebugKeysModule : public EngineModule {
 public:
  explicit DebugKeysModule(Engine&) {}
  void afterUpdate() override {
    if (Input::GetKeyDown("f3")) NavMeshModule::ToggleDebugView();
    if (Input::GetKeyDown("f2")) {
      if (PhysicsModule* physics = PhysicsModule::current()) {
        debugPhysics_ = !debugPhysics_;
        physics->setDebugDraw(debugPhysics_);
      }
    }
  }

 private:
  bool debugPhysics_ = false;
};
HH_ENGINE_MODULE(DebugKeysModule);

}  // namespace

}  // namespace hh
