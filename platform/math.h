// Placement maths in the engine's frame: +Y up, +Z forward, +X right, metres, degrees at the API.
// glm's rotation formulas already give this frame's turning directions (a positive yaw turns +Z
// toward +X, a positive pitch about +X turns +Z downward); only the renderer converts to OpenGL's.
// Quaternion products compose as `a * b` = b applied in a's frame, so `rot * AngleAxis(yaw, Up)`
// turns about the object's own up axis.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include <algorithm>
#include <cmath>

namespace hh {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace vec3 {
inline constexpr Vec3 zero{0.f, 0.f, 0.f};
inline constexpr Vec3 one{1.f, 1.f, 1.f};
inline constexpr Vec3 up{0.f, 1.f, 0.f};
inline constexpr Vec3 down{0.f, -1.f, 0.f};
inline constexpr Vec3 forward{0.f, 0.f, 1.f};
inline constexpr Vec3 back{0.f, 0.f, -1.f};
inline constexpr Vec3 right{1.f, 0.f, 0.f};
inline constexpr Vec3 left{-1.f, 0.f, 0.f};
}  // namespace vec3

inline constexpr float kDeg2Rad = 3.14159265358979f / 180.f;
inline constexpr float kRad2Deg = 180.f / 3.14159265358979f;

inline Quat QuatIdentity() { return Quat(1.f, 0.f, 0.f, 0.f); }

// A rotation of `degrees` about `axis` (need not be normalised; a zero axis gives identity).
inline Quat AngleAxis(float degrees, const Vec3& axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return QuatIdentity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw), the usual order for a
// character: yaw about world up last.
inline Quat Euler(float x, float y, float z) {
  return AngleAxis(y, vec3::up) * AngleAxis(x, vec3::right) * AngleAxis(z, vec3::forward);
}
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }

// Inverse of Euler(): angles in degrees, each in [0, 360).
Vec3 EulerAngles(const Quat& q);

// Unsigned angle between two vectors in degrees (0..180); 0 when either has no length.
float Angle(const Vec3& a, const Vec3& b);

// Signed difference b - a of two headings in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

// Spherical interpolation with t clamped to 0..1 (shortest path).
Quat Slerp(const Quat& a, const Quat& b, float t);

// Rotation that looks along `forward` with `up` as the up hint.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::up);

// Moves `current` toward `target` by at most `maxDelta`.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

// Projects v onto the plane with the given normal (normal need not be unit; zero leaves v).
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);

// Unit vector of v, or zero when v is shorter than 1e-5.
Vec3 Normalized(const Vec3& v);

inline float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }

struct Ray {
  Vec3 origin{0.f};
  Vec3 direction{0.f, 0.f, 1.f};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hh
