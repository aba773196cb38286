// The UI module: fingers, hit tests and pointer events for the widgets of every active Canvas,
// headless and in a window alike; in a window it also draws the widgets and runs the OnGUI pass.
//
// Fingers: up to kMaxFingers at once, each with its own id, in screen pixels (y-down). In a window
// SDL's touch fingers arrive with their own ids and the mouse is finger kMouseFinger while the
// cursor is not captured; mouse events that SDL makes up from touches are dropped, so nothing is
// pressed twice. Tests and tools call fingerDown/fingerMove/fingerUp directly.
//
// A finger goes down on the top-most widget under it (the last drawn: later canvases by sorting
// order, later siblings, children over parents); images and panels with raycastTarget stop it
// there too. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui/pointer.h"

union SDL_Event;

namespace hh {

enum class PointerAction { Down, Up, Click };

class UIModule : public EngineModule {
 public:
  static constexpr int kMaxFingers = 10;
  static constexpr std::int64_t kMouseFinger = -1;
  static constexpr std::int64_t kScriptFinger = -2;

  explicit UIModule(Engine& engine);
  // Right after the input layer rolls its frame over, so widget events of the frame count for it.
  int order() const override { return -900; }
  void sceneUnloading() override;

  // Returns false when the finger is not taken (already down, or kMaxFingers are down).
  bool fingerDown(std::int64_t id, Vec2 screenPos);
  void fingerMove(std::int64_t id, Vec2 screenPos);
  void fingerUp(std::int64_t id, Vec2 screenPos);
  int fingerCount() const { return static_cast<int>(fingers_.size()); }

  // The object that stops a finger at this point, and the widget that takes it (the first
  // pointer handler on that object or its parents up to the canvas); null when none.
  GameObject* hitObject(Vec2 screenPos) const;
  Component* handlerAt(Vec2 screenPos) const;

  // Every active object under an active canvas, in draw order (bottom first).
  std::vector<GameObject*> drawOrder() const;

  void handleEvent(const SDL_Event& e);

  // Overlays drawn outside the widget tree (ad screens) say where they lie: a finger that goes
  // down where `onOverlay` answers true reaches no widget. One test for the process; null clears.
  static void SetOverlayHitTest(std::function<bool(Vec2 screenPos)> onOverlay);

 private:
  struct Finger {
    std::int64_t id;
    Vec2 pos;
    Ref<Component> handler;
  };
  Finger* finger(std::int64_t id);

  Engine& engine_;
  std::vector<Finger> fingers_;
};

// The first enabled pointer handler on the object itself, or null.
Component* PointerHandlerOn(const GameObject* go);

// What a script's finger does to one widget: Down, Up, or a whole Click (down, up and click).
// When the object is hidden (not active in hierarchy), takes no pointer or is not interactable it
// logs a line saying so and does nothing (returns false), as a finger would do nothing.
bool UiPointer(GameObject* target, PointerAction action);

// A script's TARGET: first the name of a field of the `hudType` component on the object named
// "Canvas" (the field's object; "field[2]" picks an element of a list field), then an object path
// with '/', then an object name (an active one first, else a hidden one so that the caller can
// say it is hidden). Null when nothing matches.
GameObject* ResolveUiTarget(std::string_view target, std::string_view hudType = "UIGameControl");

// Any live object by its path from the root ("Canvas/Window/Close"), hidden ones included; a path
// that matches no root is tried from any object of its first name ("Window/Close").
GameObject* FindObjectByPath(std::string_view path);

}  // namespace hh
