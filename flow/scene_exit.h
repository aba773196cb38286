// Leaves a scene for "SchoolSceneMenu" when the escape key (the phone's back key) goes down.
#pragma once

#include "platform/component.h"

namespace hh {

class SceneExit : public Component {
 public:
  // Once per press: a held key does not load again every frame.
  void Update() override;
};

}  // namespace hh
