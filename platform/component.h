// Component: a behaviour attached to a GameObject and driven by the engine's callbacks.
//
// Order within a frame (see Engine::step): Start (once, before the component's first fixed step or
// frame), FixedUpdate (per 0.02 s fixed step, then physics, then trigger notices), Update, routines
// and delayed calls, navigation and animation, LateUpdate, destroys and scene loads, rendering and
// the immediate-mode pass (OnGUI). Awake and OnEnable run at once when the object is created active
// (for scene objects: after every object of the scene exists and has its fields).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/gameobject.h"
#include "platform/routine.h"

namespace hh {

class Collider;
struct ControllerColliderHit;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const { return owner_->transform(); }
  const std::string& name() const { return owner_->name(); }
  const std::string& tag() const { return owner_->tag(); }
  bool compareTag(std::string_view t) const { return owner_->compareTag(t); }

  // Behaviour switch. Switching a component off calls OnDisable and stops its Update/FixedUpdate/
  // LateUpdate calls; its routines keep running (they end with the object being switched off).
  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && awake_; }
  bool started() const { return started_; }

  // Registered class name ("FirstPersonController"); "Component" for unregistered types.
  virtual std::string_view typeName() const;

  template <class T>
  T* getComponent() const { return owner_->getComponent<T>(); }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const { return owner_->getComponentInChildren<T>(includeInactive); }
  template <class T>
  T* getComponentInParent() const { return owner_->getComponentInParent<T>(); }

  // Timed routines. The first step runs at once, inside this call. The routine belongs to this
  // component: it ends when the component is destroyed or its object is switched off.
  RoutineHandle startCoroutine(Routine routine);
  void stopCoroutine(const RoutineHandle& handle);
  void stopAllCoroutines();

  // Delayed calls on the scaled game clock; they belong to this component like routines.
  void invoke(std::function<void()> fn, float delaySeconds);
  // Calls fn first after `delaySeconds`, then every `periodSeconds`; `name` identifies it for cancel.
  void invokeRepeating(std::string name, std::function<void()> fn, float delaySeconds, float periodSeconds);
  void cancelInvoke(std::string_view name);
  void cancelInvoke();  // every delayed call of this component
  bool isInvoking(std::string_view name) const;

  // Engine callbacks -------------------------------------------------------------
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A collider entered or left a trigger volume on this object (or this object's collider entered
  // or left someone's trigger); `other` is the other collider. Called after each physics step.
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  // The character motor on this object touched a collider during a move.
  virtual void OnControllerColliderHit(const ControllerColliderHit& hit) {}
  // Root motion of the animation controller on this object, after each animation step. The
  // animator moves the object itself only when no component on it overrides this.
  virtual void OnAnimatorMove();
  // Immediate-mode UI pass, after the scene and the widget UI are drawn.
  virtual void OnGUI() {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable did not yet
};

}  // namespace hh
