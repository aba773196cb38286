// Cameras. Several can be on at once: cameras that render into a texture (the minimap) draw
// first, then the cameras on screen in increasing `depth`, so a camera switched on with a higher
// depth (the hiding camera) takes over the view.
//
// Frames: the world is +Y up, +Z forward, +X right (left-handed). A camera looks along its
// transform's +Z. The conversion to OpenGL's right-handed clip space happens in exactly one
// place, projectionMatrix(); everything else works in the world's frame. The maths here needs
// no GL, so rays and screen points work headless (against Screen::width/height).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/layers.h"
#include "platform/math.h"

namespace hh {

// Colour target of a camera that renders into a texture. The renderer creates the GL objects
// when the camera first draws (never headless) and keeps `texture` valid while the camera
// lives. The texture's first row is its bottom row (GL convention): show it in ImGui with
// uv0 = (0, 1), uv1 = (1, 0).
struct RenderTexture {
  int width = 0;
  int height = 0;
  unsigned texture = 0;  // GL texture name, 0 until drawn once
  bool ready() const { return texture != 0; }
  // The value ImGui::Image takes (ImTextureID is a void* in our build).
  void* imTextureId() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(texture)); }
};

class Camera : public Component {
 public:
  float fieldOfView = 60.f;  // vertical, degrees (perspective only)
  float nearClip = 0.3f;     // metres
  float farClip = 1000.f;    // metres
  float depth = 0.f;         // draw order among on-screen cameras; higher draws later (on top)
  Vec4 clearColor{0.08f, 0.07f, 0.07f, 1.f};
  std::string clearFlags = "color";  // "color" (colour and depth), "depth" or "nothing"
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view's height in metres (orthographic only)
  // Size in pixels of the texture this camera renders into; 0 = the screen.
  int renderTextureWidth = 0;
  int renderTextureHeight = 0;
  LayerMask cullingMask = LayerMask::all();

  // First enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Every enabled camera, in the order they were switched on (active objects or not).
  static const std::vector<Camera*>& allEnabled();

  bool rendersToTexture() const { return renderTextureWidth > 0 && renderTextureHeight > 0; }
  // Size of what the camera draws into: its texture, or the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // World to camera space in the world's own frame (camera looks along +Z, scale ignored).
  Mat4 worldToCameraMatrix() const;
  // Camera space to OpenGL clip space; flips +Z forward to GL's -Z forward (the one conversion).
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Ray from the near plane through a pixel; (0, 0) is the bottom-left corner, z is ignored.
  // Perspective rays start on the near plane and spread; orthographic ones run along forward.
  Ray screenPointToRay(Vec3 pixel) const;
  // Pixel (bottom-left origin) of a world point; z is its distance in metres in front of the
  // camera along its forward axis (negative behind it).
  Vec3 worldToScreenPoint(Vec3 world) const;

  // Valid once the renderer has drawn this camera (windowed, render-texture cameras only).
  const RenderTexture& targetTexture() const { return target_; }
  RenderTexture& mutableTargetTexture() { return target_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderTexture target_;
};

}  // namespace hh
