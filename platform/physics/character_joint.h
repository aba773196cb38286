// A ball-and-socket joint with a swing cone and a twist limit, tying this object's Rigidbody to
// `connectedBody` (a ragdoll's limb to its parent limb). The joint works only while at least one
// of the two bodies is dynamic; between two kinematic bodies it waits, and it is made again from
// the bodies' placements whenever one of them changes kind (a ragdoll let go starts from the
// animated pose). The two bodies never collide with each other.
//
// Fields are plain values read when the joint is made. Main thread only.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace hh {

class Rigidbody;

class CharacterJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;  // null: the joint does nothing
  Vec3 anchor{0.f};              // joint centre in this object's local space
  // Degrees. The twist axis is this object's local -Y (a limb hanging from its joint).
  float swingLimit = 60.f;
  float twistLimit = 30.f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hh
