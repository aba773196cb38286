/*
 * Merges SDL events, script writes and on-screen controls into named axes, buttons and keys.
 * One-frame facts go into PerFrame pairs, where target() picks the half to write and beginFrame()
 * rolls the pairs, so readers look only at `now`. Held state (keysHeld_, holders_, virtualAxes_,
 * packageHeld_, pad_) is not rolled and lasts until a writer changes it. Key events pass through
 * setKeyHeld(), which derives the down and up edges, while gamepad events fill pad_ and act
 * through holdButton() or simulateKeyDown().
 */
#include "platform/input/input_module.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/window.h"

namespace hh {

HH_ENGINE_MODULE(InputModule);

namespace {

// Null when no engine is current, so callers must test the result.
InputModule* currentModule() {
  Engine* e = Engine::currentOrNull();
  return e ? e->module<InputModule>() : nullptr;
}

// SDL keycodes of letters and digits equal their ASCII characters, so the cast yields the name.
// The function keys are consecutive: SDLK_F5 - SDLK_F1 + 1 = 5 gives "f5". An unlisted key gives
// an empty name, which handleEvent() drops.
std::string keyName(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>(k));
  if (k >= SDLK_F1 && k <= SDLK_F12) return "f" + std::to_string(k - SDLK_F1 + 1);
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "escape";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN: return "return";
    case SDLK_TAB: return "tab";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_DELETE: return "delete";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_LSHIFT: return "left shift";
    case SDLK_RSHIFT: return "right shift";
    case SDLK_LCTRL: return "left ctrl";
    case SDLK_RCTRL: return "right ctrl";
    case SDLK_LALT: return "left alt";
    case SDLK_RALT: return "right alt";
    default: return {};
  }
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, hence the clamp.
float stickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.f, -1.f, 1.f); }

// Radial dead zone, rescaled so the stick still reaches 1 at full deflection.
void applyDeadZone(float& x, float& y, float dead) {
  // With dead = 0.2, an input of (0.6, 0) has length 0.6 and becomes (0.6 - 0.2) / 0.8 = 0.5 along
  // the same direction. The early return also keeps a centred stick from dividing by a zero
  // length.
  float len = std::sqrt(x * x + y * y);
  if (len < dead) {
    x = y = 0;
    return;
  }
  float scaled = std::min(1.f, (len - dead) / (1.f - dead));
  x = x / len * scaled;
  y = y / len * scaled;
}

// Process-wide, because the listener is added once however many engines are built. A second
// listener would count each mouse motion twice.
bool g_hooksRegistered = false;

}  // namespace

InputModule::InputModule(Engine& engine) : engine_(engine), windowed_(!engine.headless()) {
  if (!windowed_) return;
  // Gamepads are ours: the window only starts video. Devices already plugged in arrive as
  // "added" events at the first pump.
  subsystemStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!g_hooksRegistered) {
    g_hooksRegistered = true;
    // The lambda captures no module and looks up the current one per event, so it stays valid
    // after this engine is destroyed.
    WindowHooks::AddEventListener(-100, [](const SDL_Event& e) {
      if (auto* m = currentModule()) m->handleEvent(e);
    });
  }
}

InputModule::~InputModule() {
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A press made between frames sits in `next`, becomes `now` here and is discarded by the following
// roll. The flag is set after the rolls, so from then on writes land in the frame just opened.
void InputModule::beginFrame() {
  mouseLook_.roll();
  down_.roll();
  up_.roll();
  pressedOnce_.roll();
  packageDelta_.roll();
  keysDown_.roll();
  keysUp_.roll();
  keysOnce_.roll();
  inFrame_ = true;
}

// Later writes go to `next`; the `now` halves stay readable until the next beginFrame().
void InputModule::endFrame() { inFrame_ = false; }

// Axes ---------------------------------------------------------------------------------------

float InputModule::desktopAxis(std::string_view name) const {
  if (!windowed_) return 0.f;
  auto held = [this](const char* k) { return keysHeld_.count(k) ? 1.f : 0.f; };
  // Opposite keys cancel to 0, while "d" with "right" gives 2. The sum is left unclamped here
  // because axis() clamps it together with the virtual value.
  if (name == "Horizontal") return held("d") + held("right") - held("a") - held("left") + pad_[0];
  if (name == "Vertical") return held("w") + held("up") - held("s") - held("down") + pad_[1];
  if (name == "Horizontal1") return pad_[2];
  if (name == "Vertical1") return pad_[3];
  return 0.f;
}

float InputModule::axis(std::string_view name) const {
  float v = desktopAxis(name);
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) v += it->second;
  // The clamp must come before mouse look is added. A stick at 0.7 plus a virtual 0.5 is cut to 1,
  // then 100 pixels of motion add 2 for a result of 3.
  v = std::clamp(v, -1.f, 1.f);
  if (auto it = mouseLook_.now.find(name); it != mouseLook_.now.end()) v += it->second;
  return v;
}

void InputModule::setVirtualAxis(std::string_view name, float value) {
  // std::clamp passes NaN through, so a stored NaN would spoil the axis until the next write.
  if (!std::isfinite(value)) value = 0.f;
  virtualAxes_.insert_or_assign(std::string(name), value);
}

// Buttons ------------------------------------------------------------------------------------

bool InputModule::button(std::string_view name) const {
  // A released button keeps its entry with an empty set, so finding the name does not yet mean it
  // is held.
  auto it = holders_.find(name);
  return (it != holders_.end() && !it->second.empty()) || pressedOnce_.now.count(name) > 0;
}
bool InputModule::buttonDown(std::string_view name) const { return down_.now.count(name) > 0; }
bool InputModule::buttonUp(std::string_view name) const { return up_.now.count(name) > 0; }

// Adds no holder and records no up edge, so buttonUp() does not follow from this press.
void InputModule::pressButton(std::string_view name) {
  target(down_).emplace(name);
  target(pressedOnce_).emplace(name);
}

// Edges follow the set of sources becoming non-empty or empty. If space and the pad both hold
// "Jump", the first gives the down edge, and the up edge waits until both have let go. Releasing a
// source that holds nothing changes nothing.
void InputModule::holdButton(std::string_view name, std::string_view source, bool held) {
  auto& h = holders_[std::string(name)];
  bool was = !h.empty();
  if (held)
    h.emplace(source);
  else if (auto it = h.find(source); it != h.end())
    h.erase(it);
  bool is = !h.empty();
  if (!was && is) target(down_).emplace(name);
  if (was && !is) target(up_).emplace(name);
}

// On-screen package ----------------------------------------------------------------------------

float InputModule::packageAxis(std::string_view name) const {
  float v = 0.f;
  if (auto it = packageHeld_.find(name); it != packageHeld_.end()) v += it->second;
  if (auto it = packageDelta_.now.find(name); it != packageDelta_.now.end()) v += it->second;
  // The right stick in swipe control turns like the joystick look does.
  if (windowed_) {
    // Raises the stick to the scale of the package's mouse deltas: full deflection adds 20. Unlike
    // axis(), this sum is not clamped.
    if (name == "Horizontal1") v += pad_[2] * kSwipeToPackage;
    if (name == "Vertical1") v += pad_[3] * kSwipeToPackage;
  }
  return v;
}

void InputModule::addPackageDelta(std::string_view name, float delta) {
  // Dropped rather than stored as 0, so the movement already summed for this frame survives.
  if (!std::isfinite(delta)) return;
  target(packageDelta_)[std::string(name)] += delta;
}

void InputModule::setPackageAxis(std::string_view name, float value) {
  if (!std::isfinite(value)) value = 0.f;
  packageHeld_.insert_or_assign(std::string(name), value);
}

// Keys -------------------------------------------------------------------------------------------

bool InputModule::key(std::string_view name) const { return keysHeld_.count(name) || keysOnce_.now.count(name); }
bool InputModule::keyDown(std::string_view name) const { return keysDown_.now.count(name) > 0; }
bool InputModule::keyUp(std::string_view name) const { return keysUp_.now.count(name) > 0; }

// Leaves keysHeld_ alone, so a simulated key gives no keyUp(), moves no axis, and "space" does not
// press "Jump".
void InputModule::simulateKeyDown(std::string_view name) {
  target(keysDown_).emplace(name);
  target(keysOnce_).emplace(name);
}

void InputModule::setKeyHeld(std::string_view name, bool held) {
  bool was = keysHeld_.count(name) > 0;
  // Only a change of state makes an edge; it also guarantees that the find() below succeeds when
  // releasing.
  if (held == was) return;
  if (held) {
    keysHeld_.emplace(name);
    target(keysDown_).emplace(name);
  } else {
    keysHeld_.erase(keysHeld_.find(name));
    target(keysUp_).emplace(name);
  }
  // Space is the desktop's jump button.
  if (name == "space") holdButton("Jump", "key", held);
}

void InputModule::releaseAllKeys() {
  // Iterates over a copy because setKeyHeld() erases from keysHeld_. Going through it also records
  // the up edges and lets go of "Jump".
  Names held = keysHeld_;
  for (const auto& k : held) setKeyHeld(k, false);
}

// Mouse -------------------------------------------------------------------------------------------

void InputModule::addMouseMotion(float dx, float dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  // Moving the mouse up looks up: +Vertical1 pitches the camera up.
  float yaw = dx * kMouseLookPerPixel;
  float pitch = -dy * kMouseLookPerPixel;
  // Motions within one frame add up. For dx = 50 and dy = -10 the input layer gets yaw 1 and pitch
  // 0.2, the package 20 and 4.
  auto& look = target(mouseLook_);
  look["Horizontal1"] += yaw;
  look["Vertical1"] += pitch;
  auto& pkg = target(packageDelta_);
  pkg["Horizontal1"] += yaw * kSwipeToPackage;
  pkg["Vertical1"] += pitch * kSwipeToPackage;
}

void InputModule::setCursorCaptured(bool captured) {
  captured_ = captured;
  if (windowed_) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

// Window events -----------------------------------------------------------------------------------

void InputModule::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // After a focus loss has released the keys, a repeat from one still physically down would
      // otherwise count as a new press.
      if (e.key.repeat) break;
      std::string name = keyName(e.key.keysym.sym);
      if (!name.empty()) setKeyHeld(name, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_WINDOWEVENT:
      // Keys released while another window has focus never report their release.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAllKeys();
      break;
    case SDL_MOUSEMOTION:
      // Touches also arrive as synthesised mouse events; the UI handles the fingers themselves.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !captured_) break;
      addMouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index; in the removal and axis events it is an instance id. SDL
      // delivers a controller's input only once it is opened.
      SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (SDL_GameController* c = SDL_GameControllerFromInstanceID(e.cdevice.which)) SDL_GameControllerClose(c);
      // Clears the last deflection and the "pad" hold so they do not outlive the device. Both are
      // shared by all gamepads.
      std::fill(std::begin(pad_), std::end(pad_), 0.f);
      holdButton("Jump", "pad", false);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      SDL_GameController* c = SDL_GameControllerFromInstanceID(e.caxis.which);
      if (!c) break;
      // The event reports one axis, but the radial dead zone needs both axes of a stick, so all
      // four are read again. SDL's y grows downward, hence the negation.
      float lx = stickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
      float ly = -stickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
      float rx = stickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX));
      float ry = -stickValue(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
      applyDeadZone(lx, ly, kGamepadDeadZone);
      applyDeadZone(rx, ry, kGamepadDeadZone);
      pad_[0] = lx;
      pad_[1] = ly;
      pad_[2] = rx;
      pad_[3] = ry;
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool held = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) holdButton("Jump", "pad", held);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
        // Only the press matters: "escape" lasts one frame however long Start is held.
        if (held) simulateKeyDown("escape");
      }
      break;
    }
    default: break;
  }
}

}  // namespace hh
