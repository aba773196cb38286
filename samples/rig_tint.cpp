#include "samples/rig_tint.h"

#include <string_view>

#include "platform/anim/animator.h"
#include "platform/reflect.h"
#include "platform/render/mesh_renderer.h"

namespace hh {

void RigTint::Start() {
  // Asking for a bone builds the rig if the animator has not done so yet.
  if (auto* anim = getComponent<Animator>()) anim->GetBoneTransform(HumanBodyBones::Hips);
  for (MeshRenderer* r : gameObject()->getComponentsInChildren<MeshRenderer>(true)) {
    std::string_view name = r->gameObject()->name();
    if (name.size() < 3 || name.substr(name.size() - 3) != "Box") continue;
    r->color = (name == "HeadBox" && headColor.w > 0.f) ? headColor : color;
  }
}

HH_COMPONENT(RigTint) {
  r.field("color", &RigTint::color);
  r.field("headColor", &RigTint::headColor);
}

}  // namespace hh
