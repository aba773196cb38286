// Steps every enabled Animator once a frame, after navigation (order 20), and hands root motion to
// the animator's object: OnAnimatorMove on each enabled component there that overrides it, or, when
// none does and applyRootMotion is set, the motion is applied to the object's transform. A frame
// time of 0 (paused) steps nothing. Main thread only.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/object.h"

namespace hh {

class Animator;

class AnimationModule : public EngineModule {
 public:
  explicit AnimationModule(Engine& engine) : engine_(engine) {}
  int order() const override { return 20; }
  void animate(float dt) override;

  // Called by Animator when it is switched on and off.
  void add(Animator* a);
  void remove(Animator* a);
  std::size_t animatorCount() const;

 private:
  void handOverRootMotion(Animator* a);

  Engine& engine_;
  std::vector<Ref<Animator>> animators_;
};

}  // namespace hh
