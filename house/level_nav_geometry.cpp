/*
 * Feeds the navigation mesh with oriented boxes made from static level colliders, and registers
 * itself as the source through a constant whose initializer runs the installation.
 */
#include "house/level_nav_geometry.h"

#include "platform/engine.h"
#include "platform/layers.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"

namespace hh {

void CollectLevelNavGeometry(NavInputGeometry& out) {
  for (GameObject* go : Engine::current().allObjects()) {
    if (!go->activeInHierarchy()) continue;
    if (go->layer() == layers::DoorMainLayer || go->layer() == layers::LockLayer || go->compareTag("Pick")) continue;
    for (const auto& c : go->components()) {
      auto* box = dynamic_cast<BoxCollider*>(c.get());
      if (!box || !box->enabled() || box->isTrigger || box->attachedRigidbody()) continue;
      const Transform& t = go->transform();
      // The collider's size is a full edge length, so a size of 2 under a scale of 3 gives a half
      // extent of 3. Mirrored objects have a negative scale, hence the glm::abs below.
      const Vec3 half = box->size * t.lossyScale() * 0.5f;
      out.addOrientedBox(t.transformPoint(box->center), glm::abs(half), t.rotation());
    }
  }
}

namespace {
[[maybe_unused]] const bool kInstalled = [] {
  NavMeshModule::SetGeometrySource(CollectLevelNavGeometry);
  return true;
}();
}  // namespace

}  // namespace hh
