// Builds the navigation mesh from the solid box colliders under its object (a courtyard's floor,
// walls and blocks) when the scene wakes. For sample scenes that bring their own ground; levels
// get theirs from the level's static geometry. Main thread only.
#pragma once

#include "platform/component.h"

namespace hh {

struct NavInputGeometry;

class NavMeshFromColliders : public Component {
 public:
  // Boxes of enabled, solid colliders without a body, in world space.
  void collect(NavInputGeometry& out) const;
  void Awake() override;
};

}  // namespace hh
