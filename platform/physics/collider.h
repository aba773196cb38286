// Collision shapes on scene objects. A collider is in the physics world while it is enabled and
// its object is active; its placement follows its object's transform (scale included).
//
// A collider belongs to the nearest Rigidbody on its object or a parent (attachedRigidbody());
// solid colliders of a body move with it, the others stay where their transforms put them. A
// trigger collider (isTrigger) never blocks anything: it reports OnTriggerEnter/OnTriggerExit when
// a collider with a body, or a character motor, starts or stops overlapping it.
//
// Fields are plain values so scene files can set them; shape and size changes take effect at the
// next physics step, placement changes (transform moves) at the next step or cast, whichever comes
// first. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace hh {

class Rigidbody;

// What a collider's shape is, in its object's local units (before scale).
struct ShapeDesc {
  enum class Type { Box, Sphere, Capsule, Mesh } type = Type::Box;
  Vec3 size{1.f};       // box: full edge lengths
  float radius = 0.5f;  // sphere, capsule
  float height = 2.f;   // capsule: total height, caps included
  int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* indices = nullptr;    // mesh: three a triangle
  std::uint64_t meshVersion = 0;
  bool operator==(const ShapeDesc& o) const;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0.f};  // shape centre in the object's local space

  // The Rigidbody this collider moves with, or null.
  Rigidbody* attachedRigidbody() const;
  virtual ShapeDesc shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1.f};  // full edge lengths, local units
  ShapeDesc shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // local units; the largest scale axis scales it
  ShapeDesc shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;  // total, caps included; never less than 2 × radius
  int direction = 1;   // axis: 0 x, 1 y, 2 z
  ShapeDesc shape() const override;
};

// Triangle mesh. Without a body it is an exact triangle surface; with a body its convex hull is
// used (moving concave shapes are not supported). `primitive` builds a stock mesh: "box" (unit
// cube) or "plane" (10 × 10 in XZ, facing up); it is used when `vertices` is empty.
class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  std::string primitive;

  // Replaces the mesh. Edits made to the vectors directly after the collider is enabled are seen
  // only when their sizes change or after markMeshChanged().
  void setMesh(std::vector<Vec3> v, std::vector<int> i);
  void markMeshChanged() { ++version_; }
  ShapeDesc shape() const override;

 private:
  mutable std::vector<Vec3> stockVertices_;
  mutable std::vector<int> stockIndices_;
  std::uint64_t version_ = 0;
};

}  // namespace hh
