/*
 * Implements the angle, quaternion and vector helpers, working in radians inside and converting to
 * degrees at the edge. Near-zero lengths and parallel directions take explicit fallbacks before a
 * division or normalisation could yield NaN.
 */
#include "platform/math.h"

namespace hh {

namespace {
// fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to exactly
// 360, which the second check brings back to 0.
float Wrap360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0.f) a += 360.f;
  if (a >= 360.f) a -= 360.f;
  return a == 0.f ? 0.f : a;  // no "-0" in dumps
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
  // q = Ry * Rx * Rz. Read the rotation matrix columns back out.
  Mat4 m = glm::mat4_cast(glm::normalize(q));
  // Forward (third column) gives yaw and pitch; the right column's y gives the roll.
  Vec3 f(m[2]);
  Vec3 r(m[0]);
  Vec3 u(m[1]);
  // Rounding can push the component slightly past 1, where asin would return NaN.
  float pitch = std::asin(std::clamp(-f.y, -1.f, 1.f));
  float yaw, roll;
  if (std::abs(f.y) < 0.9999f) {
    yaw = std::atan2(f.x, f.z);
    roll = std::atan2(r.y, u.y);
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    yaw = std::atan2(-r.z, r.x);
    roll = 0.f;
  }
  return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

float Angle(const Vec3& a, const Vec3& b) {
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-15f || lb < 1e-15f) return 0.f;
  float c = std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f);
  return std::acos(c) * kRad2Deg;
}

float DeltaAngle(float a, float b) {
  // One correction is enough because fmod stays within (-360, 360). From 350 to 10 the difference
  // -340 becomes 20, and -180 becomes 180.
  float d = std::fmod(b - a, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d <= -180.f) d += 360.f;
  return d;
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // q and -q are the same rotation; flipping the sign selects the shorter arc.
  Quat bb = glm::dot(a, b) < 0.f ? -b : b;
  return glm::normalize(glm::slerp(a, bb, t));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (f == vec3::zero) return QuatIdentity();
  Vec3 r = glm::cross(up, f);
  // The cross product vanishes when `up` is zero or parallel to f. World forward then stands in,
  // and world right if f lies along that axis too.
  if (glm::length2(r) < 1e-12f) r = glm::cross(vec3::forward, f);
  if (glm::length2(r) < 1e-12f) r = vec3::right;
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  Vec3 d = target - current;
  float len = glm::length(d);
  // Returning the target itself prevents overshoot and a division by zero.
  if (len <= maxDelta || len < 1e-12f) return target;
  return current + d / len * maxDelta;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float n2 = glm::dot(normal, normal);
  if (n2 < 1e-15f) return v;
  // Dividing by the squared length allows any normal length: v = (1, 2, 0) with normal (0, 2, 0)
  // gives (1, 0, 0).
  return v - normal * (glm::dot(v, normal) / n2);
}

Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  if (len < 1e-5f) return vec3::zero;
  return v / len;
}

}  // namespace hh
