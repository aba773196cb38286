/*
 * Keeps the list of switched-on animators, advances them each frame and settles who moves their
 * objects. Animators join and leave through add and remove; animate walks a copy of the list, and
 * an animator whose advance reports a step goes on to handOverRootMotion. Entries whose animator
 * has gone are swept out after the walk.
 */
#include "platform/anim/animation_module.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace hh {

namespace detail {
extern thread_local bool g_animatorMoveUnhandled;
}

HH_ENGINE_MODULE(AnimationModule);

void AnimationModule::add(Animator* a) {
  for (auto& r : animators_)
    if (r.get() == a) return;
  animators_.emplace_back(a);
}

void AnimationModule::remove(Animator* a) {
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                  [a](const Ref<Animator>& r) { return !r || r.get() == a; }),
                   animators_.end());
}

std::size_t AnimationModule::animatorCount() const {
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return bool(r); }));
}

void AnimationModule::animate(float dt) {
  (void)engine_;
  // The negated comparison turns away a NaN frame time as well.
  if (!(dt > 0.f)) return;
  // A copy: root motion handlers may switch animators on or off.
  std::vector<Ref<Animator>> list = animators_;
  for (auto& r : list) {
    Animator* a = r.get();
    if (!a || !a->isActiveAndEnabled()) continue;
    if (a->advance(dt)) handOverRootMotion(a);
  }
  animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& r) { return !r; }),
                   animators_.end());
}

void AnimationModule::handOverRootMotion(Animator* a) {
  GameObject* go = a->gameObject();
  bool handled = false;
  const auto& comps = go->components();
  for (std::size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c == a || !GameObject::componentAlive(c) || !c->isActiveAndEnabled()) continue;
    // Cleared before each call; if it is still false afterwards, the component counts as having
    // handled the motion.
    detail::g_animatorMoveUnhandled = false;
    c->OnAnimatorMove();
    if (!detail::g_animatorMoveUnhandled) handled = true;
    // The handler may have destroyed either one, and comps belongs to the object, so the loop
    // cannot go on.
    if (!a->alive() || !go->alive()) return;
  }
  if (!handled && a->applyRootMotion) {
    go->transform().setPosition(a->rootPosition());
    go->transform().setRotation(a->rootRotation());
  }
}

}  // namespace hh
