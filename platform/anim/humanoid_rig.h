// A humanoid rig built of boxes: bone objects named after HumanBodyBones under a root whose
// origin is between the feet, each with a child "<Bone>Box" carrying the box visual. Bones hang
// their limbs along -Y from the joint, so rotating a bone swings its segment about that joint.
// Main thread, with an engine running; the root must be a live object.
#pragma once

#include <string>

#include "platform/math.h"

namespace hh {

class GameObject;

struct RigOptions {
  float height = 1.8f;                     // metres from the soles to the top of the head
  Vec4 color{0.75f, 0.65f, 0.55f, 1.f};    // box colour (linear RGBA)
  std::string material;                    // renderer material name; empty: the renderer's default
  bool visuals = true;                     // false: bones only (no box objects)
};

class HumanoidRig {
 public:
  // Creates the bones under `root` and returns the hips. The box visual is the component
  // registered as "MeshRenderer" (mesh "box"), added only when such a component is registered.
  static GameObject* Build(GameObject* root, const RigOptions& options);
};

}  // namespace hh
