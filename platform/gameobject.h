// Scene objects: GameObject with its Transform, and the queries game code uses to find objects and
// components. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace hh {

class GameObject;
class Component;

// Placement of a game object: local position, rotation and scale relative to the parent.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  // World placement.
  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 lossyScale() const;

  // Local placement (relative to the parent; equals the world placement for a root).
  const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p; touch(); }
  const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); touch(); }
  const Vec3& localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s) { localScale_ = s; touch(); }
  Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Euler(e)); }
  Vec3 eulerAngles() const { return EulerAngles(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(Euler(e)); }

  // Unit axes of the world rotation.
  Vec3 forward() const { return rotation() * vec3::forward; }
  Vec3 right() const { return rotation() * vec3::right; }
  Vec3 up() const { return rotation() * vec3::up; }

  // Hierarchy. With worldPositionStays the world placement is kept (local values recomputed);
  // without it the local values are kept and the object moves with its new parent.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Transform* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  // Child by '/'-separated name path ("Arm/Hand"); null when absent.
  Transform* find(std::string_view path) const;
  Transform* root();
  bool isChildOf(const Transform* other) const;

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 transformPoint(const Vec3& p) const;
  Vec3 inverseTransformPoint(const Vec3& p) const;
  Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void translate(const Vec3& d, bool local = true);
  // Rotates by Euler angles in degrees, in the object's own frame (local) or the world's.
  void rotate(const Vec3& eulerDegrees, bool local = true);
  void lookAt(const Vec3& worldPoint, const Vec3& up = vec3::up);

  // Increases whenever this transform's own local values or its parent change. Systems that
  // mirror placements (physics, rendering) compare it with what they saw last.
  std::uint64_t changeStamp() const;

 private:
  friend class GameObject;
  friend class Engine;
  void touch() { ++stamp_; }

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  std::uint64_t stamp_ = 0;
};

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switching on calls OnEnable (and Awake the first time) on its components and those of its
  // active children; switching off calls OnDisable and ends their routines.
  void setActive(bool active);

  // True while the engine runs this object (false while a scene is being staged).
  bool live() const { return live_; }
  bool persistent() const { return persistent_; }

  // '/'-separated names from the root ("House/Door1/Lock").
  std::string path() const;

  // Components ---------------------------------------------------------------
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (componentAlive(c.get()))
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (componentAlive(c.get()))
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first: this object first, then its children in order. Inactive objects are skipped
  // unless includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (auto* t = ch->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then each parent up to the root.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject()->getComponent<T>()) return c;
    return nullptr;
  }
  Component* getComponentByTypeName(std::string_view typeName) const;
  static bool componentAlive(const Component* c);

  // Finding live objects -------------------------------------------------------
  // First active object with this name (inactive ones are not found, as a player would not see them).
  static GameObject* find(std::string_view name);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Transform;
  friend class SceneStage;
  void attach(std::unique_ptr<Component> c);
  void refreshActiveInHierarchy(bool parentActive);
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && live_) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_.children()) ch->gameObject()->collectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool live_ = false;
  bool persistent_ = false;
  bool destroying_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hh
