// The window and the renderer. Windowed, it owns the SDL window, the GL context (OpenGL 3.3
// core, or OpenGL ES 3.0 with EngineOptions::gles) and the Dear ImGui context; each frame it
// pumps SDL events (beginFrame) and draws every enabled camera, the debug lines and the UI
// passes (render). Headless it does nothing at all: no SDL video, no GL; debug lines are still
// dropped at the end of each frame.
//
// Its order (-100) puts its event pump after the input and UI modules have opened their frame
// (-1000, -900) and before game modules, so the events land in the frame that reads them.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render/gl_renderer.h"

struct SDL_Window;

namespace hh {

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(Engine& engine);
  ~RenderModule() override;

  int order() const override { return -100; }
  void beginFrame() override;
  void render() override;
  void endFrame() override;

  // False headless, or when the window or context could not be made (see error()).
  bool windowOpen() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }
  bool gles() const { return gles_; }
  // "OpenGL 4.5 (Core Profile) Mesa ..." or "OpenGL ES 3.2 Mesa ..."; empty headless.
  const std::string& glVersion() const { return glVersion_; }

  // Writes a PNG of the next drawn frame (scene, overlays and UI) to `path` at the end of that
  // frame's render phase, before the buffers swap. A request made after the last frame of a run
  // writes nothing until another frame is stepped (see screenshotPending()). Headless, logs that
  // nothing is drawn and writes nothing. A later request before the frame replaces an earlier one.
  void requestScreenshot(std::string path);
  bool screenshotPending() const { return !pendingScreenshot_.empty(); }
  // Path and success of the last screenshot written (empty before the first).
  const std::string& lastScreenshot() const { return lastScreenshot_; }
  bool lastScreenshotOk() const { return lastScreenshotOk_; }

  // Scene-wide look used when no RenderSettings component is enabled.
  void setFog(const Vec4& color, float density);
  void setAmbient(const Vec4& sky, const Vec4& ground);

  const RenderStats& stats() const;

 private:
  bool openWindow();
  void closeWindow();
  void writeScreenshot();

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool gles_ = false;
  bool imgui_ = false;
  bool uiInitsRun_ = false;
  std::unique_ptr<GlRenderer> gl_;
  SceneLook look_;
  std::string error_;
  std::string glVersion_;
  std::string pendingScreenshot_;
  std::string lastScreenshot_;
  bool lastScreenshotOk_ = false;
  RenderStats noStats_;
};

}  // namespace hh
