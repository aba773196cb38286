/*
 * Derives world placement from chains of local values, and keeps the engine's root list and the
 * cached active flags in step with the tree. World values are not stored: a read walks up the
 * parents, and a world write is converted into the parent's space, then bumps a stamp that
 * observers compare. Activity runs the other way, pushed down the tree after a switch or a
 * re-parenting, waking or disabling components of live objects on its way.
 */
#include "platform/gameobject.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/engine.h"

namespace hh {

// Transform ------------------------------------------------------------------------------

Mat4 Transform::localToWorldMatrix() const {
  // Applied right to left: scale, then rotation, then translation. With no rotation, scale 2 and
  // position x = 5, the local point x = 1 lands at 2 + 5 = 7.
  Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
  if (!parent_) return localPosition_;
  // Only the parent's matrix is needed, because an object's own rotation and scale do not move its
  // origin.
  return Vec3(parent_->localToWorldMatrix() * Vec4(localPosition_, 1.f));
}

void Transform::setPosition(const Vec3& p) {
  localPosition_ = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.f)) : p;
  touch();
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& q) {
  // Solves parent * local = q for local; normalizing keeps rounding errors from building up.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  touch();
}

// Multiplies per axis and ignores rotation, so it is approximate under uneven scales: a child
// turned 90 degrees about z below a parent scaled (2, 1, 1) still reports x = 2.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->isChildOf(this)) return;  // would make a cycle
  // Read the world placement while the old parent is still linked; afterwards these calls would
  // give different values.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  GameObject* go = owner_;
  bool wasRoot = parent_ == nullptr;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Staged objects are not in the engine's root list, so only live ones move in or out of it.
  if (go->live_) {
    auto& roots = const_cast<std::vector<GameObject*>&>(Engine::current().roots());
    if (wasRoot && parent_) roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    if (!wasRoot && !parent_) roots.push_back(go);
  }
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : vec3::one;
    // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. A zero parent
    // axis keeps the world value, avoiding a division by zero.
    localScale_ = Vec3(ps.x != 0.f ? ws.x / ps.x : ws.x, ps.y != 0.f ? ws.y / ps.y : ws.y, ps.z != 0.f ? ws.z / ps.z : ws.z);
  }
  touch();
  // Comes last because it can run component callbacks, which should see the finished links and
  // placement.
  bool parentActive = parent_ ? parent_->owner_->activeInHierarchy() : true;
  go->refreshActiveInHierarchy(parentActive);
}

// An empty path returns this transform. The first child with a matching name is taken without
// backtracking, so "Arm/Hand" fails if only a second "Arm" has a "Hand".
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as its own child here.
bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Vec3 Transform::transformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.f)); }
Vec3 Transform::inverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.f)); }

void Transform::translate(const Vec3& d, bool local) { setPosition(position() + (local ? rotation() * d : d)); }

void Transform::rotate(const Vec3& e, bool local) {
  Quat r = Euler(e);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (local) {
    setLocalRotation(localRotation_ * r);
  } else {
    setRotation(r * rotation());
  }
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& up) {
  Vec3 d = worldPoint - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (glm::length2(d) < 1e-12f) return;
  setRotation(LookRotation(d, up));
}

// Adding the ancestors' stamps makes a parent's move visible here: own 3 plus parent 5 gives 8,
// then 9 once the parent moves.
std::uint64_t Transform::changeStamp() const {
  std::uint64_t s = stamp_;
  for (const Transform* p = parent_; p; p = p->parent_) s += p->stamp_;
  return s;
}

// GameObject ------------------------------------------------------------------------------

bool GameObject::componentAlive(const Component* c) { return c->alive(); }

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  components_.push_back(std::move(c));
  // The owner is set and the component stored before the engine hears of it.
  if (live_) Engine::current().componentAttached(components_.back().get());
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent only this flag changes; it takes effect when the parent is switched
  // on.
  activeSelf_ = active;
  bool parentActive = transform_.parent() ? transform_.parent()->gameObject()->activeInHierarchy() : true;
  refreshActiveInHierarchy(parentActive);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed && live_ && !destroying_) {
    Engine& e = Engine::current();
    if (now) {
      // Indexing with a fresh size check tolerates callbacks that add components and so reallocate
      // the vector.
      for (std::size_t i = 0; i < components_.size(); ++i) e.wakeComponent(components_[i].get());
    } else {
      for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        e.disableComponent(c);
        e.routines().stopAllOwnedBy(c);
      }
    }
  }
  // Children follow, after this object's own components (parents first).
  auto children = transform_.children();
  // Walks a copy of the child list, since callbacks may re-parent objects meanwhile.
  for (Transform* ch : children) ch->gameObject()->refreshActiveInHierarchy(now);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name() + "/" + p;
  return p;
}

Component* GameObject::getComponentByTypeName(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->alive() && c->typeName() == typeName) return c.get();
  return nullptr;
}

GameObject* GameObject::find(std::string_view name) {
  // Scans in creation order, so the oldest match wins; each call builds the full object list.
  for (GameObject* go : Engine::current().allObjects())
    if (go->activeInHierarchy() && go->name() == name) return go;
  return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  for (GameObject* go : Engine::current().allObjects())
    if (go->activeInHierarchy() && go->tag() == tag) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : Engine::current().allObjects())
    if (go->activeInHierarchy() && go->tag() == tag) out.push_back(go);
  return out;
}

}  // namespace hh
