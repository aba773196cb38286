// Input as the game reads it: named axes and buttons, the on-screen controls' virtual axes, and
// keyboard keys. All state lives in the running engine's InputModule; with no engine every read
// gives 0 / false and every write is dropped. Main thread only.
//
// "This frame" means one engine frame. A press that arrives between frames (a test, a script line
// run before the frame) counts for the next frame; one that arrives during a frame (an on-screen
// button pressed while the frame's events are dispatched) counts for that frame. Either way it is
// seen by exactly one frame's Update.
//
// Names used by the game: axes "Horizontal", "Vertical" (movement), "Horizontal1", "Vertical1"
// (look); button "Jump"; keys below. Names are case-sensitive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hh {

// The cross-platform input layer: axes in -1..1 and buttons, fed by on-screen controls, scripts
// and, in a window, by the keyboard, mouse and gamepad.
class CrossPlatformInput {
 public:
  // Sum of every source for this axis. Stick and key sources are clamped to -1..1 together; mouse
  // look is added on top unclamped (a fast flick is a large per-frame turn, as it should be).
  static float GetAxis(std::string_view name);
  // Held by any source, or pressed for this frame.
  static bool GetButton(std::string_view name);
  // Went down this frame (a press and release within one frame still counts).
  static bool GetButtonDown(std::string_view name);
  // Went up this frame.
  static bool GetButtonUp(std::string_view name);

  // A virtual source (on-screen stick, script): the value is held until changed.
  static void SetAxis(std::string_view name, float value);
  // Down for exactly one frame.
  static void PressButton(std::string_view name);
  // A virtual held button (on-screen button): down on the false -> true edge, up on the other.
  static void SetButton(std::string_view name, bool held);
};

// The on-screen controls' own input manager: virtual axes by name. The look pad writes
// "Horizontal1"/"Vertical1" as its finger's movement of the frame, so they read 0 in a frame
// without movement.
class OnScreenInput {
 public:
  static float GetAxis(std::string_view name);
  // Adds to the axis for this frame only (several additions in one frame sum up).
  static void AddAxisDelta(std::string_view name, float delta);
  // The look pad's movement of this frame, already scaled: "Horizontal1" += dx, "Vertical1" += dy.
  static void AddSwipe(float dx, float dy);
  // A held virtual axis (an on-screen stick of this package), until changed.
  static void SetAxis(std::string_view name, float value);
};

// Keyboard keys by name. Names: "a" ... "z", "0" ... "9", "f1" ... "f12", "escape", "space",
// "return", "tab", "backspace", "delete", "up", "down", "left", "right", "left shift",
// "right shift", "left ctrl", "right ctrl", "left alt", "right alt". The phone's back key and a
// gamepad's Start button arrive as "escape".
class Input {
 public:
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  // The key counts as pressed (and held) for one frame.
  static void SimulateKeyDown(std::string_view name);
  static bool IsKeyName(std::string_view name);
  static const std::vector<std::string>& KeyNames();

  // Relative mouse mode: the cursor is hidden and mouse motion turns the view. Only a window has
  // a cursor; headless the flag is just kept. The game captures while playing.
  static void SetCursorCaptured(bool captured);
  static bool CursorCaptured();
};

}  // namespace hh
