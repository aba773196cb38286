/*
 * Copies floorNumber to the static playerFloor or to the neighbor's own currentFloor, chosen by
 * the collider's tag.
 */
#include "house/currrent_floor.h"

#include "flow/minimap_camera_script.h"
#include "neighbor/neighbor_control.h"
#include "platform/physics/collider.h"
#include "platform/reflect.h"

namespace hh {

void CurrrentFloor::OnTriggerEnter(Collider* other) {
  if (!other) return;
  if (other->compareTag("Player")) MinimapCameraScript::playerFloor = floorNumber;
  if (other->compareTag("Enemy")) {
    // The tagged collider may sit below the object that holds NeighborControl.
    if (auto* neighbor = other->getComponentInParent<NeighborControl>()) neighbor->currentFloor = floorNumber;
  }
}

HH_COMPONENT(CurrrentFloor) { r.field("floorNumber", &CurrrentFloor::floorNumber); }

}  // namespace hh
