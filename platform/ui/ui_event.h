// Widget events (a button's click, pointer down and up, a slider's or toggle's change) and the
// registry of operations that scene files bind to them by name.
//
// A UIEvent has two kinds of listeners, called in this order when it fires:
//   - scene-bound calls: an object, a component type on it and an operation name with an optional
//     int argument, written in the scene file; they stay for the widget's life;
//   - run-time listeners added by code with addListener; removeAllListeners removes only these.
//
// Scene syntax (a list; `arg` may be left out and then reads 0):
//   onClick: [{target: Canvas, component: UIGameControl, method: OpenOptionsWindow}]
//   onClick:
//     - {target: Canvas/LevelWindow, component: GeneralMenu, method: LoadLevel, arg: 3}
// The component and method must be registered with UiActions (the game does so next to its
// handlers); an unknown pair, an unknown target object or a target without that component is a
// load error naming the file and line.
//
// Main thread only. Listeners may add or remove listeners while the event fires; the change takes
// effect the next time it fires.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace hh {

class Component;
class GameObject;

// An operation that a scene can bind: the component found on the target object by type name, and
// the call's int argument (0 when the scene gives none).
using UiAction = std::function<void(Component* target, int arg)>;

class UiActions {
 public:
  // Typically from a static initialiser in the game's .cpp next to the handler:
  //   UiActions::Register("UIGameControl", "OpenOptionsWindow",
  //                       [](Component* c, int) { static_cast<UIGameControl*>(c)->OpenOptionsWindow(); });
  static bool Register(std::string componentType, std::string method, UiAction action);
  static const UiAction* Find(std::string_view componentType, std::string_view method);
};

// One scene-bound call.
struct PersistentCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  int arg = 0;
};

class UIEvent {
 public:
  using Listener = std::function<void()>;

  void addListener(Listener listener) { runtime_.push_back(std::move(listener)); }
  // Removes every run-time listener; scene-bound calls stay.
  void removeAllListeners() { runtime_.clear(); }
  std::size_t listenerCount() const { return runtime_.size(); }

  // Scene-bound calls whose target is gone or lacks the component are skipped with a log line.
  void invoke() const;

  void addPersistent(PersistentCall call) { persistent_.push_back(std::move(call)); }
  const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }

 private:
  friend struct FieldTraits<UIEvent>;
  std::vector<PersistentCall> persistent_;
  std::vector<Listener> runtime_;
};

template <>
struct FieldTraits<UIEvent> {
  static void read(const FieldNode& n, UIEvent& v, LoadContext& ctx);
  static void write(FieldWriter& w, const UIEvent& v);
};

}  // namespace hh
