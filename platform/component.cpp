/*
 * Passes a component's requests on to the running engine: switching goes to its enable and disable
 * steps, timed work to its routine scheduler. Timed work is filed under the component's own
 * pointer, which is how the engine finds and ends it on destruction. These calls need a current
 * engine.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/reflect.h"

namespace hh {

Component::~Component() = default;

namespace detail {
// Set by the default OnAnimatorMove, so the animation module can tell whether anyone handled it.
thread_local bool g_animatorMoveUnhandled = false;
}  // namespace detail
void Component::OnAnimatorMove() { detail::g_animatorMoveUnhandled = true; }

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  // On an object the engine has not taken over yet, only the flag changes. enableComponent reads
  // it later, when the object is woken.
  if (!owner_ || !owner_->live()) return;
  Engine& eng = Engine::current();
  if (e) {
    eng.enableComponent(this);
  } else {
    eng.disableComponent(this);
  }
}

std::string_view Component::typeName() const {
  // typeid(*this) yields the most derived type, so this base method finds a subclass's registered
  // name.
  if (const ComponentType* t = ComponentRegistry::findByType(typeid(*this))) return t->name;
  return "Component";
}

RoutineHandle Component::startCoroutine(Routine routine) {
  // A routine can only run on an active object, as it would end at once anyway.
  if (!alive() || !owner_->activeInHierarchy()) return {};
  return Engine::current().routines().start(std::move(routine), this);
}

void Component::stopCoroutine(const RoutineHandle& handle) { Engine::current().routines().stop(handle); }

void Component::stopAllCoroutines() { Engine::current().routines().stopAllOwnedBy(this); }

void Component::invoke(std::function<void()> fn, float delaySeconds) {
  auto& e = Engine::current();
  e.routines().invoke(this, {}, std::move(fn), e.time().time + delaySeconds, 0.0);
}

void Component::invokeRepeating(std::string name, std::function<void()> fn, float delaySeconds, float periodSeconds) {
  auto& e = Engine::current();
  // A period of zero is what invoke() passes for a single call, so zero or less becomes a tiny
  // positive period here to stay repeating.
  e.routines().invoke(this, std::move(name), std::move(fn), e.time().time + delaySeconds,
                      periodSeconds > 0.f ? periodSeconds : 1e-6);
}

void Component::cancelInvoke(std::string_view name) { Engine::current().routines().cancelInvoke(this, name); }
void Component::cancelInvoke() { Engine::current().routines().cancelInvoke(this, {}); }
bool Component::isInvoking(std::string_view name) const { return Engine::current().routines().isInvoking(this, name); }

}  // namespace hh
