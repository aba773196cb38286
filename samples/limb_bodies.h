// Gives a humanoid box rig the limb bodies a ragdoll needs: a Rigidbody and a BoxCollider on each
// limb bone, fitted to that bone's box, and a CharacterJoint tying each limb to the one above it.
// The bodies start kinematic and without collisions, so the animation keeps driving the bones
// until something (RagdollToggle) lets them go.
//
// Joints stretch a little under a hard push. When every body is kinematic again the bones are put
// back at their joints (their rest offsets), so the animated character is whole.
// Main thread only.
#pragma once

#include <vector>

#include "platform/component.h"

namespace hh {

class Animator;
class Rigidbody;

class LimbBodies : public Component {
 public:
  // kg, the whole body; each limb gets a share by the volume of its box.
  float totalMass = 70.f;

  // Adds the bodies under `animator`'s rig (built first if the animator asks for one). Bones
  // that already carry a body are left alone. Returns how many bodies were added.
  static int Build(Animator& animator, float totalMass);

  void Awake() override;
  void LateUpdate() override;

 private:
  struct Joint {
    Ref<GameObject> bone;
    Vec3 rest{0.f};
  };
  void rememberJoints(Animator& animator);

  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Joint> joints_;
  bool loose_ = false;
};

}  // namespace hh
