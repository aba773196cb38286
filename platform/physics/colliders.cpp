/*
 * Describes each collider's shape as a plain ShapeDesc in unscaled local units and registers
 * colliders with the physics module as they are enabled and disabled. The module asks for shape()
 * again before a step and compares the result with the one it built from, so plain field edits
 * need no setter. For meshes the description carries pointers into the collider, not copies, and
 * is valid only while that collider lives.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"

namespace hh {

// Compares just the fields the type uses, so a sphere whose unused height differs still counts as
// equal and causes no rebuild.
bool ShapeDesc::operator==(const ShapeDesc& o) const {
  if (type != o.type) return false;
  switch (type) {
    case Type::Box: return size == o.size;
    case Type::Sphere: return radius == o.radius;
    case Type::Capsule: return radius == o.radius && height == o.height && direction == o.direction;
    case Type::Mesh:
      return vertices == o.vertices && indices == o.indices && meshVersion == o.meshVersion &&
             (vertices ? vertices->size() : 0) == (o.vertices ? o.vertices->size() : 0) &&
             (indices ? indices->size() : 0) == (o.indices ? o.indices->size() : 0);
  }
  return false;
}

// Walks from the collider's own object up to the root, and the first live, enabled body wins. A
// disabled body is passed over, so the collider then belongs to one further up, if there is one.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->alive() && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::OnEnable() {
  if (auto* pm = PhysicsModule::current()) pm->addCollider(this);
}

void Collider::OnDisable() {
  if (auto* pm = PhysicsModule::current()) pm->removeCollider(this);
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Box;
  d.size = size;
  return d;
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Sphere;
  d.radius = radius;
  return d;
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Capsule;
  d.radius = radius;
  // With radius 0.5 and height 0.6 this gives 1.0, which is a sphere: two caps with no cylinder
  // between them.
  d.height = std::max(height, 2.f * radius);
  d.direction = direction;
  return d;
}

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> i) {
  vertices = std::move(v);
  indices = std::move(i);
  ++version_;
}

ShapeDesc MeshCollider::shape() const {
  ShapeDesc d;
  d.type = ShapeDesc::Type::Mesh;
  d.meshVersion = version_;
  if (!vertices.empty()) {
    d.vertices = &vertices;
    d.indices = &indices;
    return d;
  }
  // Stock geometry is built on the first call that finds `vertices` empty and then kept. An
  // unknown `primitive` leaves both lists empty, and the physics module makes no shape from that.
  if (stockVertices_.empty()) {
    if (primitive == "box") {
      // The bits of k pick the corner: k = 5 gives (0.5, -0.5, 0.5).
      for (int k = 0; k < 8; ++k)
        stockVertices_.push_back(Vec3(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f));
      stockIndices_ = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    } else if (primitive == "plane") {
      stockVertices_ = {{-5.f, 0.f, -5.f}, {5.f, 0.f, -5.f}, {-5.f, 0.f, 5.f}, {5.f, 0.f, 5.f}};
      stockIndices_ = {0, 2, 1, 1, 2, 3};
    }
  }
  d.vertices = &stockVertices_;
  d.indices = &stockIndices_;
  return d;
}

}  // namespace hh

namespace {
// Fields every collider shares, registered under each concrete type.
template <class C>
void ColliderFields(hh::TypeBuilder<C>& r) {
  // The cast turns a pointer to a member of Collider into one of C, so the builder sees the field
  // as belonging to the concrete type.
  r.field("isTrigger", static_cast<bool C::*>(&hh::Collider::isTrigger));
  r.field("center", static_cast<hh::Vec3 C::*>(&hh::Collider::center));
}
}  // namespace

using hh::BoxCollider;
using hh::CapsuleCollider;
using hh::MeshCollider;
using hh::SphereCollider;

HH_COMPONENT(BoxCollider) {
  ColliderFields(r);
  r.field("size", &BoxCollider::size);
}

HH_COMPONENT(SphereCollider) {
  ColliderFields(r);
  r.field("radius", &SphereCollider::radius);
}

HH_COMPONENT(CapsuleCollider) {
  ColliderFields(r);
  r.field("radius", &CapsuleCollider::radius);
  r.field("height", &CapsuleCollider::height);
  r.field("direction", &CapsuleCollider::direction);
}

HH_COMPONENT(MeshCollider) {
  ColliderFields(r);
  r.field("vertices", &MeshCollider::vertices);
  r.field("indices", &MeshCollider::indices);
  r.field("primitive", &MeshCollider::primitive);
}
