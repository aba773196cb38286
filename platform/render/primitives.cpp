/*
 * Generates the built-in meshes and serves them by name. The make functions feed a Builder with
 * vertices, either directly or through revolve and disc, and the Builder settles each triangle's
 * winding from the vertex normals, so the shape code need not care about corner direction. finish
 * then measures the bounding radius and hands the mesh over. The first lookup builds all the
 * meshes into one constant map, and later lookups only read it.
 */
#include "platform/render/primitives.h"

#include <map>
#include <memory>

namespace hh {

namespace {

constexpr float kPi = 3.14159265358979f;

// Good for one mesh: finish moves the data out, so nothing may be added afterwards.
class Builder {
 public:
  explicit Builder(std::string name) { m_.name = std::move(name); }

  // The normal must not be zero, since it is normalized here. Indices are 16-bit, which limits a
  // mesh to 65536 vertices; the sphere, at 17 rings of 25, uses 425.
  std::uint16_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
    m_.vertices.push_back({p, glm::normalize(n), uv});
    return static_cast<std::uint16_t>(m_.vertices.size() - 1);
  }

  // Orders the triangle so it faces along its vertices' normals: seen from outside it runs
  // clockwise in our left-handed frame, i.e. cross(b - a, c - a) points against the normal.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    const auto& va = m_.vertices[a];
    const auto& vb = m_.vertices[b];
    const auto& vc = m_.vertices[c];
    Vec3 n = va.normal + vb.normal + vc.normal;
    Vec3 cr = glm::cross(vb.position - va.position, vc.position - va.position);
    // On the box's +Z face the corners run +X then +Y, so the cross product is +Z, along the
    // normal, and b and c swap. The flat plane gives -Y against a +Y normal and keeps its order.
    if (glm::dot(cr, n) > 0.f) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }
  // The corners must follow the outline, in either direction; the split runs from a to c.
  void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }

  MeshData finish() {
    // Measured from the origin, not from the mesh's centre. The box gives sqrt(0.75), about 0.866.
    for (auto& v : m_.vertices) m_.boundingRadius = std::max(m_.boundingRadius, glm::length(v.position));
    return std::move(m_);
  }

 private:
  MeshData m_;
};

MeshData makeBox() {
  Builder b("box");
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Every face has four vertices of its own, 24 in all, because a shared corner could hold only
  // one normal and one UV.
  for (const Vec3& n : normals) {
    // Two axes spanning the face.
    Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), n);
    Vec3 v = glm::cross(n, u);
    Vec3 c = n * 0.5f;
    auto p0 = b.vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
    auto p1 = b.vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
    auto p2 = b.vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
    auto p3 = b.vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
    b.quad(p0, p1, p2, p3);
  }
  return b.finish();
}

MeshData makePlane(bool quadOnXY) {
  Builder b(quadOnXY ? "quad" : "plane");
  Vec3 n = quadOnXY ? Vec3(0, 0, -1) : Vec3(0, 1, 0);
  // One outline serves both shapes: y goes up for the quad and along Z for the plane.
  auto at = [&](float x, float y) { return quadOnXY ? Vec3(x, y, 0) : Vec3(x, 0, y); };
  auto p0 = b.vertex(at(-0.5f, -0.5f), n, {0, 0});
  auto p1 = b.vertex(at(0.5f, -0.5f), n, {1, 0});
  auto p2 = b.vertex(at(0.5f, 0.5f), n, {1, 1});
  auto p3 = b.vertex(at(-0.5f, 0.5f), n, {0, 1});
  b.quad(p0, p1, p2, p3);
  return b.finish();
}

// A surface of revolution about Y: `profile(t)` gives (radius, y, normal's radial part, normal's
// y part) for t in 0..1 from bottom to top.
template <class Profile>
void revolve(Builder& b, int segments, int rings, Profile profile) {
  // Only two rings of indices are needed at a time: the one being made and the one below it. Both
  // segments and rings must be above 0, as they are divisors.
  std::vector<std::uint16_t> prev, cur;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / rings;
    Vec4 p = profile(t);
    cur.clear();
    // One vertex more than there are segments. The last repeats the first position but has u = 1
    // instead of 0; without it the final strip would run the whole texture backwards.
    for (int s = 0; s <= segments; ++s) {
      float a = 2.f * kPi * s / segments;
      Vec3 radial(std::sin(a), 0.f, std::cos(a));
      Vec3 pos = radial * p.x + Vec3(0, p.y, 0);
      Vec3 n = radial * p.z + Vec3(0, p.w, 0);
      cur.push_back(b.vertex(pos, n, {static_cast<float>(s) / segments, t}));
    }
    // The bottom ring has nothing below it to join.
    if (r > 0)
      for (int s = 0; s < segments; ++s) b.quad(prev[s], prev[s + 1], cur[s + 1], cur[s]);
    std::swap(prev, cur);
  }
}

// The rim has its own vertices because its normals point along Y, while those of the side point
// outwards. The sign of ny also decides which way the triangles face.
void disc(Builder& b, int segments, float y, float radius, float ny) {
  Vec3 n(0, ny, 0);
  auto centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  std::vector<std::uint16_t> rim;
  for (int s = 0; s <= segments; ++s) {
    float a = 2.f * kPi * s / segments;
    rim.push_back(b.vertex({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                           {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}));
  }
  for (int s = 0; s < segments; ++s) b.triangle(centre, rim[s], rim[s + 1]);
}

MeshData makeSphere() {
  Builder b("sphere");
  revolve(b, 24, 16, [](float t) {
    float phi = kPi * (t - 0.5f);  // -90..90 degrees of latitude
    // On a sphere the normal is the position's direction, so the same cosine and sine serve both,
    // halved for the 0.5 radius.
    return Vec4(0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
  });
  return b.finish();
}

MeshData makeCapsule() {
  Builder b("capsule");
  // Rings 0..8 the lower cap, 8..9 the side, 9..17 the upper cap.
  const int capRings = 8, rings = 2 * capRings + 1;
  revolve(b, 24, rings, [&](float t) {
    // Recovers the ring number from t. Rounding matters: r / 17 * 17 may land just under r, and
    // truncation would then repeat a ring.
    int r = static_cast<int>(std::lround(t * rings));
    if (r <= capRings) {
      float phi = -0.5f * kPi * (1.f - static_cast<float>(r) / capRings);
      return Vec4(0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
    }
    // Ring 9 starts again at latitude 0, now at y = 0.5. Ring 8 has the same radius at y = -0.5,
    // so the strip between them is the straight side. Ring 17 reaches 90 degrees at y = 1.
    float phi = 0.5f * kPi * static_cast<float>(r - capRings - 1) / capRings;
    return Vec4(0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi));
  });
  return b.finish();
}

MeshData makeCylinder() {
  Builder b("cylinder");
  // Two rings with purely radial normals make the open side; the discs close it.
  revolve(b, 24, 1, [](float t) { return Vec4(0.5f, -1.f + 2.f * t, 1.f, 0.f); });
  disc(b, 24, 1.f, 0.5f, 1.f);
  disc(b, 24, -1.f, 0.5f, -1.f);
  return b.finish();
}

const std::map<std::string, MeshData, std::less<>>& library() {
  // The transparent comparator lets find take a string_view without building a string.
  static const std::map<std::string, MeshData, std::less<>> lib = [] {
    std::map<std::string, MeshData, std::less<>> m;
    for (MeshData d : {makeBox(), makePlane(false), makePlane(true), makeSphere(), makeCapsule(), makeCylinder()})
      m.emplace(d.name, std::move(d));
    return m;
  }();
  return lib;
}

}  // namespace

const MeshData* Primitives::find(std::string_view name) {
  auto it = library().find(name);
  return it == library().end() ? nullptr : &it->second;
}

const std::vector<std::string>& Primitives::names() {
  // Kept by hand: each entry must match the name a make function gives its Builder.
  static const std::vector<std::string> n = {"box", "plane", "quad", "sphere", "capsule", "cylinder"};
  return n;
}

}  // namespace hh
