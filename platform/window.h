// Hooks between the window (rendering module) and the modules that live inside it (UI, input).
// The rendering module owns the SDL window, the GL context and the Dear ImGui context; it pumps
// SDL events and hands each one to the listeners here, and once a frame it runs the UI passes
// between ImGui's NewFrame and Render. Headless, nothing is pumped and no pass runs.
// Main thread only.
#pragma once

#include <functional>

union SDL_Event;

namespace hh {

class WindowHooks {
 public:
  // Called for every SDL event of the frame, in the order they arrived, during beginFrame.
  static void AddEventListener(int order, std::function<void(const SDL_Event&)> listener);
  static void DispatchEvent(const SDL_Event& e);

  // Called once after the ImGui context exists and before its first frame (fonts, style).
  static void AddUiInit(std::function<void()> init);
  static void RunUiInits();

  // Called every windowed frame between ImGui::NewFrame and ImGui::Render; lower order first
  // (widget UI 0, ad overlays 100, immediate-mode OnGUI pass 200, debug overlays 300).
  static void AddUiPass(int order, std::function<void()> pass);
  static void RunUiPasses();

  // Removes everything (tests that create several engines).
  static void Clear();
};

}  // namespace hh
