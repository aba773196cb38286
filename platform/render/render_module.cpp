/*
 * Opens the window, GL context and ImGui in the constructor, unless the run is headless, and takes
 * them down in reverse. Each frame beginFrame pumps events and records size changes in Screen,
 * then render draws the cameras, debug lines and UI, takes a requested screenshot and swaps. A
 * failed start is logged and undone at once, so a non-null window_ means that everything came up,
 * and the frame methods test only that.
 */
#include "platform/render/render_module.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "backends/imgui_impl_opengl3.h"
#include "backends/imgui_impl_sdl.h"
#include "imgui.h"

#include <stb/stb_image_write.h>

#include "platform/debug_draw.h"
#include "platform/log.h"
#include "platform/render/light.h"
#include "platform/screen.h"
#include "platform/script.h"
#include "platform/window.h"

namespace hh {

HH_ENGINE_MODULE(RenderModule);

namespace {

constexpr Uint32 kSdlSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Registered during static initialization. The module is looked up when the command runs, as there
// may be no engine, or an engine without this module. Headless the command still succeeds, and
// requestScreenshot logs that nothing is drawn.
const bool kScreenshotCommand = ScriptCommands::Register(
    "screenshot", 1, 1, [](const ScriptCommand& cmd, std::string& error) {
      Engine* e = Engine::currentOrNull();
      RenderModule* r = e ? e->module<RenderModule>() : nullptr;
      if (!r) {
        error = cmd.where + ": screenshot: no renderer in this run";
        return false;
      }
      r->requestScreenshot(cmd.args[0]);
      return true;
    });

}  // namespace

// A failure does not throw: the message stays in error_ and the engine carries on without a
// window.
RenderModule::RenderModule(Engine& engine) : engine_(engine) {
  (void)kScreenshotCommand;
  if (engine_.headless()) return;
  gles_ = engine_.options().gles;
  if (!openWindow()) {
    Debug::LogError("renderer: " + error_);
    closeWindow();
  }
}

RenderModule::~RenderModule() { closeWindow(); }

// The steps depend on each other: SDL, attributes, window, context, GL calls, then ImGui. A false
// return leaves whatever was made so far for closeWindow to release.
bool RenderModule::openWindow() {
  if (SDL_InitSubSystem(kSdlSystems) != 0) {
    error_ = std::string("SDL could not start its video: ") + SDL_GetError();
    return false;
  }
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both. The reset drops values left from earlier use.
  SDL_GL_ResetAttributes();
  if (gles_) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  const auto& o = engine_.options();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Hush House", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, o.screenWidth),
                             std::max(1, o.screenHeight), flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string(gles_ ? "cannot make an OpenGL ES 3.0 context: " : "cannot make an OpenGL 3.3 core context: ") +
             SDL_GetError();
    return false;
  }
  // glGetString and the set-up in GlRenderer::init need a current context.
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(1);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Desktop GL says only "4.5 (Core Profile) Mesa ..."; name the API so logs read alike.
  std::string v = version ? version : "?";
  if (v.rfind("OpenGL", 0) != 0) v = "OpenGL " + v;
  glVersion_ = v + " (" + (renderer ? renderer : "?") + ")";
  Debug::Log("renderer: " + glVersion_);

  gl_ = std::make_unique<GlRenderer>();
  if (!gl_->init(gles_, error_)) return false;

  int w = 0, h = 0;
  // In pixels, not window units: on a 2x display a 1280 x 720 window may have a 2560 x 1440
  // drawable. Set here so the first frame has a size without waiting for a resize event.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  Screen::setSize(w, h);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing may write imgui.ini beside the game
  // The GLSL version line must suit the context made above: ES 3.0 or 3.3 core.
  if (!ImGui_ImplSDL2_InitForOpenGL(window_, context_) ||
      !ImGui_ImplOpenGL3_Init(gles_ ? "#version 300 es" : "#version 330 core")) {
    error_ = "the UI backends did not start";
    // Set on failure too, because the ImGui context already exists and closeWindow frees it only
    // when this flag is true.
    imgui_ = true;
    return false;
  }
  imgui_ = true;
  return true;
}

void RenderModule::closeWindow() {
  if (imgui_) {
    if (ImGui::GetCurrentContext()) {
      // The start may have stopped before either backend was up, so each is shut down only if it
      // left its data. This comes before the GL context is deleted, since the OpenGL backend has
      // GL objects to free.
      if (ImGui::GetIO().BackendRendererUserData) ImGui_ImplOpenGL3_Shutdown();
      if (ImGui::GetIO().BackendPlatformUserData) ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    imgui_ = false;
  }
  gl_.reset();  // its GL objects go while the context is still current
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  // Read before window_ is cleared. Headless there is neither a window nor an error, so SDL, never
  // started here, is left alone.
  bool started = window_ != nullptr || !error_.empty();
  window_ = nullptr;
  if (started) SDL_QuitSubSystem(kSdlSystems);
}

void RenderModule::beginFrame() {
  // Headless nothing draws the lines; last frame's go now, so they never pile up, yet stay
  // readable until the next frame begins (tests and tools look at them after a step).
  DebugDraw::Clear();
  if (!window_) return;
  SDL_Event e;
  // Drains the whole queue each frame. ImGui sees an event before the hooks do, so its state is
  // already updated when they run.
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    WindowHooks::DispatchEvent(e);
    if (e.type == SDL_QUIT) engine_.requestQuit(0);
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window_, &w, &h);
      Screen::setSize(w, h);
    }
  }
}

void RenderModule::render() {
  if (!window_) return;
  SDL_GL_MakeCurrent(window_, context_);
  const int w = Screen::width(), h = Screen::height();

  // A copy, so an enabled RenderSettings replaces all four values for this frame only and look_
  // returns once it is disabled.
  SceneLook look = look_;
  if (const RenderSettings* s = RenderSettings::active()) {
    look.ambientSky = Vec3(s->ambientSkyColor);
    look.ambientGround = Vec3(s->ambientGroundColor);
    look.fogColor = Vec3(s->fogColor);
    look.fogDensity = s->fogDensity;
  }
  const Camera* onScreen = gl_->renderCameras(w, h, look);
  // Debug lines need a camera's view, so a frame with no on-screen camera draws none; they are
  // cleared either way.
  if (onScreen) gl_->drawLines(*onScreen, w, h, DebugDraw::lines());
  DebugDraw::Clear();

  if (!uiInitsRun_) {
    // Once per module, and ahead of the first NewFrame: ImGui locks its font atlas between
    // NewFrame and Render, so an init that adds fonts must run earlier.
    uiInitsRun_ = true;
    WindowHooks::RunUiInits();
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  WindowHooks::RunUiPasses();
  ImGui::Render();
  // The UI belongs on the window at full size, whatever target and viewport the camera pass left
  // set.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  // Must come after the UI and before the swap, as the back buffer's contents are undefined once
  // swapped.
  if (!pendingScreenshot_.empty()) writeScreenshot();
  SDL_GL_SwapWindow(window_);
}

// Nothing is left to do: render has already swapped, and leftover debug lines wait for the next
// beginFrame.
void RenderModule::endFrame() {}

void RenderModule::requestScreenshot(std::string path) {
  if (!window_) {
    Debug::Log("screenshot " + path + ": nothing is drawn in a headless run, no image written");
    return;
  }
  pendingScreenshot_ = std::move(path);
}

void RenderModule::writeScreenshot() {
  // Taken out first, so a failed write is reported once and not retried every frame.
  std::string path = std::move(pendingScreenshot_);
  pendingScreenshot_.clear();
  const int w = Screen::width(), h = Screen::height();
  std::vector<std::uint8_t> rgb;
  lastScreenshot_ = path;
  // The path is recorded even when the write fails, so read it together with this flag. If the
  // pixels cannot be read, no file is attempted. Rows are packed, w * 3 bytes each.
  lastScreenshotOk_ = gl_->readScreen(w, h, rgb) && stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
  if (lastScreenshotOk_)
    Debug::Log("screenshot written: " + path);
  else
    Debug::LogError("screenshot " + path + ": could not write the image");
}

void RenderModule::setFog(const Vec4& color, float density) {
  look_.fogColor = Vec3(color);
  // A negative density becomes 0, which means no fog. NaN also ends as 0, because the comparison
  // inside std::max is then false.
  look_.fogDensity = std::max(0.f, density);
}

void RenderModule::setAmbient(const Vec4& sky, const Vec4& ground) {
  look_.ambientSky = Vec3(sky);
  look_.ambientGround = Vec3(ground);
}

// Returns a reference, so the zero counts used without a renderer live in a member, not a
// temporary.
const RenderStats& RenderModule::stats() const { return gl_ ? gl_->stats() : noStats_; }

}  // namespace hh
