// The GL side of the renderer: shaders, meshes, material textures, render targets and the
// per-camera draw. Needs a current GL 3.3 core or GLES 3.0 context on the calling thread for
// its whole life (created after the context, destroyed before it). Main thread only.
// Internal to platform/render; game code uses Camera, MeshRenderer, Light and RenderModule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/debug_draw.h"
#include "platform/math.h"

namespace hh {

class Camera;

// What the renderer did in its last frame (for benchmarks and overlays).
struct RenderStats {
  int cameras = 0;
  int objects = 0;    // mesh renderers drawn (after culling), summed over cameras
  int drawCalls = 0;  // instanced draws of meshes, summed over cameras
};

// Scene-wide look for one frame.
struct SceneLook {
  Vec3 ambientSky{0.32f, 0.30f, 0.28f};
  Vec3 ambientGround{0.16f, 0.13f, 0.11f};
  Vec3 fogColor{0.08f, 0.07f, 0.07f};
  float fogDensity = 0.03f;
};

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders for the context kind and uploads meshes and textures. False with
  // `error` set when a shader does not build.
  bool init(bool gles, std::string& error);

  // Draws every enabled camera: render-texture cameras first, then on-screen ones by depth.
  // Returns the camera whose view ended up on screen (null when none), for overlays.
  const Camera* renderCameras(int screenW, int screenH, const SceneLook& look);
  void drawLines(const Camera& cam, int screenW, int screenH, const std::vector<DebugLine>& lines);
  // Back buffer as RGB rows from top to bottom.
  bool readScreen(int w, int h, std::vector<std::uint8_t>& rgb);

  const RenderStats& stats() const { return stats_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace hh
