// Colours the box visuals of a humanoid rig ("<Bone>Box" objects) once it is built, so a crowd of
// the same rig can be told apart. Anything else under the character (a weapon) keeps its colour.
#pragma once

#include "platform/component.h"

namespace hh {

class RigTint : public Component {
 public:
  Vec4 color{1.f, 1.f, 1.f, 1.f};  // linear RGBA
  Vec4 headColor{0.f};             // alpha 0: the head takes `color` too

  // Runs after the animator's own start, which builds the rig.
  void Start() override;
};

}  // namespace hh
