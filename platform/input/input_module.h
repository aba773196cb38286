// The engine module behind CrossPlatformInput, OnScreenInput and Input: it owns the input state of
// one engine, rolls the per-frame parts over first thing in every frame, and in a window turns
// SDL keyboard, mouse and gamepad events into the same names the on-screen controls feed.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine.h"

union SDL_Event;

namespace hh {

class InputModule : public EngineModule {
 public:
  explicit InputModule(Engine& engine);
  ~InputModule() override;

  // First in the frame, so everything that dispatches events later in beginFrame (the window's
  // event pump, the UI's fingers) already writes into the new frame.
  int order() const override { return -1000; }
  void beginFrame() override;
  void endFrame() override;

  // Look turn per pixel of mouse motion, as an input-layer axis value (joystick rule: degrees =
  // value x sensitivity). The on-screen package receives 20 times as much, so both look rules
  // turn the view alike for the same motion.
  static constexpr float kMouseLookPerPixel = 0.02f;
  static constexpr float kSwipeToPackage = 20.f;
  // Stick values below this radius read as 0.
  static constexpr float kGamepadDeadZone = 0.2f;

  // Axes and buttons (see CrossPlatformInput).
  float axis(std::string_view name) const;
  bool button(std::string_view name) const;
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;
  void setVirtualAxis(std::string_view name, float value);
  void pressButton(std::string_view name);
  // `source` tells independent holders apart ("virtual", "key", "pad"): the button is held while
  // any source holds it.
  void holdButton(std::string_view name, std::string_view source, bool held);

  // On-screen package axes.
  float packageAxis(std::string_view name) const;
  void addPackageDelta(std::string_view name, float delta);
  void setPackageAxis(std::string_view name, float value);

  // Keys.
  bool key(std::string_view name) const;
  bool keyDown(std::string_view name) const;
  bool keyUp(std::string_view name) const;
  void simulateKeyDown(std::string_view name);
  void setKeyHeld(std::string_view name, bool held);

  // Mouse look (as the window reports it, in pixels; +y is down the screen).
  void addMouseMotion(float dx, float dy);

  void setCursorCaptured(bool captured);
  bool cursorCaptured() const { return captured_; }

  void handleEvent(const SDL_Event& e);

 private:
  using Names = std::set<std::string, std::less<>>;
  using Values = std::map<std::string, float, std::less<>>;

  // Two copies of a per-frame value: the frame that runs now and the next one. Writes between
  // frames go to the next one.
  template <class T>
  struct PerFrame {
    T now, next;
    void roll() {
      now = std::move(next);
      next = T{};
    }
  };
  template <class T>
  T& target(PerFrame<T>& p) {
    return inFrame_ ? p.now : p.next;
  }

  float desktopAxis(std::string_view name) const;
  void releaseAllKeys();

  Engine& engine_;
  bool windowed_ = false;
  bool inFrame_ = false;
  bool captured_ = false;

  Values virtualAxes_;
  PerFrame<Values> mouseLook_;  // input-layer look values of the frame
  std::map<std::string, Names, std::less<>> holders_;
  PerFrame<Names> down_, up_, pressedOnce_;

  Values packageHeld_;
  PerFrame<Values> packageDelta_;

  Names keysHeld_;
  PerFrame<Names> keysDown_, keysUp_, keysOnce_;

  // Gamepad sticks, -1..1 after the dead zone: left x, left y, right x, right y (+y up).
  float pad_[4] = {0, 0, 0, 0};
  bool subsystemStarted_ = false;
};

}  // namespace hh
