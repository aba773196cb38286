#include "platform/nav/nav_geometry.h"

namespace hh {

namespace {

// One face of a box as two triangles, wound so that their normal points along `outward`.
void addQuad(NavInputGeometry& g, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec3& outward) {
  const int base = static_cast<int>(g.vertices.size());
  g.vertices.insert(g.vertices.end(), {p0, p1, p2, p3});
  const bool flip = glm::dot(glm::cross(p1 - p0, p2 - p0), outward) < 0.f;
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    int k = order[flip ? 5 - i : i];
    g.indices.push_back(base + k);
  }
}

}  // namespace

void NavInputGeometry::addBox(const Vec3& min, const Vec3& max) {
  addOrientedBox((min + max) * 0.5f, (max - min) * 0.5f, QuatIdentity());
}

void NavInputGeometry::addOrientedBox(const Vec3& center, const Vec3& h, const Quat& rotation) {
  auto corner = [&](float sx, float sy, float sz) { return center + rotation * Vec3(sx * h.x, sy * h.y, sz * h.z); };
  const Vec3 ax = rotation * vec3::right, ay = rotation * vec3::up, az = rotation * vec3::forward;
  // The corners of each face go round its rim; addQuad settles the winding.
  addQuad(*this, corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), ay);        // top
  addQuad(*this, corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1), -ay);   // bottom
  addQuad(*this, corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), ax);        // +x
  addQuad(*this, corner(-1, -1, -1), corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), -ax);   // -x
  addQuad(*this, corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), az);        // +z
  addQuad(*this, corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), corner(1, -1, -1), -az);   // -z
}

void NavInputGeometry::append(const NavInputGeometry& other) {
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  indices.reserve(indices.size() + other.indices.size());
  for (int i : other.indices) indices.push_back(base + i);
}

}  // namespace hh
