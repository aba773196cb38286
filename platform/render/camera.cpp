#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/screen.h"

namespace hh {

int Camera::pixelWidth() const { return rendersToTexture() ? renderTextureWidth : Screen::width(); }
int Camera::pixelHeight() const { return rendersToTexture() ? renderTextureHeight : Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight())); }

Mat4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  Mat4 cameraToWorld = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
  float n = std::max(nearClip, 1e-4f);
  float f = std::max(farClip, n + 1e-3f);
  Mat4 gl;
  if (orthographic) {
    float h = std::max(orthographicSize, 1e-4f), w = h * aspect();
    gl = glm::ortho(-w, w, -h, h, n, f);
  } else {
    gl = glm::perspective(std::clamp(fieldOfView, 0.1f, 179.f) * kDeg2Rad, aspect(), n, f);
  }
  // The one conversion between frames: our camera looks along +Z with +X right and +Y up (a
  // left-handed frame); GL's eye space looks along -Z. Mirroring Z maps one onto the other,
  // which also turns our clockwise front faces into GL's counter-clockwise ones.
  Mat4 mirrorZ = glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f));
  return gl * mirrorZ;
}

Ray Camera::screenPointToRay(Vec3 pixel) const {
  Mat4 inv = glm::inverse(viewProjectionMatrix());
  float x = 2.f * pixel.x / static_cast<float>(std::max(1, pixelWidth())) - 1.f;
  float y = 2.f * pixel.y / static_cast<float>(std::max(1, pixelHeight())) - 1.f;
  Vec4 nearH = inv * Vec4(x, y, -1.f, 1.f);
  Vec4 farH = inv * Vec4(x, y, 1.f, 1.f);
  Vec3 nearP = Vec3(nearH) / nearH.w;
  Vec3 farP = Vec3(farH) / farH.w;
  Ray r;
  r.origin = nearP;
  Vec3 d = Normalized(farP - nearP);
  r.direction = d == vec3::zero ? transform().forward() : d;
  return r;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec4 cam = worldToCameraMatrix() * Vec4(world, 1.f);
  Vec4 clip = projectionMatrix() * cam;
  float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  Vec2 ndc = Vec2(clip) / w;
  return Vec3((ndc.x + 1.f) * 0.5f * pixelWidth(), (ndc.y + 1.f) * 0.5f * pixelHeight(), cam.z);
}

}  // namespace hh
