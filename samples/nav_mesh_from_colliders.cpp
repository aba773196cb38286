/*
 * Awake gathers the boxes into one geometry set and hands it to the navigation module in a single
 * build. Without a module it does nothing; without boxes it warns and skips the build.
 */
#include "samples/nav_mesh_from_colliders.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/collider.h"
#include "platform/reflect.h"

namespace hh {

void NavMeshFromColliders::collect(NavInputGeometry& out) const {
  for (BoxCollider* box : gameObject()->getComponentsInChildren<BoxCollider>()) {
    if (!box->enabled() || box->isTrigger || box->attachedRigidbody()) continue;
    const Transform& t = box->transform();
    // The box is passed as half extents: size 4 at scale 2 reaches 4 to each side.
    out.addOrientedBox(t.transformPoint(box->center), box->size * t.lossyScale() * 0.5f, t.rotation());
  }
}

void NavMeshFromColliders::Awake() {
  auto* nav = Engine::current().module<NavMeshModule>();
  if (!nav) return;
  NavInputGeometry g;
  collect(g);
  if (g.empty()) {
    Debug::LogWarning("NavMeshFromColliders on '" + gameObject()->path() + "': no box colliders to walk on");
    return;
  }
  nav->build(g);
}

HH_COMPONENT(NavMeshFromColliders) {}

}  // namespace hh
