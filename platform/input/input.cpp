/*
 * Static entry points that forward input queries and simulated input to the current engine's input
 * module. Each call looks the module up afresh; without an engine or module, reads give 0 or false
 * and writes are dropped. The list of key names is the exception: it is built here and needs no
 * engine.
 */
#include "platform/input/input.h"

#include <algorithm>

#include "platform/input/input_module.h"

namespace hh {

namespace {
// Callers must check for null. The engine owns its modules, so a pointer kept between calls could
// outlive its engine.
InputModule* mod() {
  Engine* e = Engine::currentOrNull();
  return e ? e->module<InputModule>() : nullptr;
}
}  // namespace

float CrossPlatformInput::GetAxis(std::string_view name) {
  auto* m = mod();
  return m ? m->axis(name) : 0.f;
}
bool CrossPlatformInput::GetButton(std::string_view name) {
  auto* m = mod();
  return m && m->button(name);
}
bool CrossPlatformInput::GetButtonDown(std::string_view name) {
  auto* m = mod();
  return m && m->buttonDown(name);
}
bool CrossPlatformInput::GetButtonUp(std::string_view name) {
  auto* m = mod();
  return m && m->buttonUp(name);
}
void CrossPlatformInput::SetAxis(std::string_view name, float value) {
  if (auto* m = mod()) m->setVirtualAxis(name, value);
}
void CrossPlatformInput::PressButton(std::string_view name) {
  if (auto* m = mod()) m->pressButton(name);
}
void CrossPlatformInput::SetButton(std::string_view name, bool held) {
  // Every hold made through this function carries the same "virtual" label.
  if (auto* m = mod()) m->holdButton(name, "virtual", held);
}

float OnScreenInput::GetAxis(std::string_view name) {
  auto* m = mod();
  return m ? m->packageAxis(name) : 0.f;
}
void OnScreenInput::AddAxisDelta(std::string_view name, float delta) {
  if (auto* m = mod()) m->addPackageDelta(name, delta);
}
void OnScreenInput::AddSwipe(float dx, float dy) {
  // One swipe becomes two separate deltas under fixed axis names, dx on the first and dy on the
  // second.
  if (auto* m = mod()) {
    m->addPackageDelta("Horizontal1", dx);
    m->addPackageDelta("Vertical1", dy);
  }
}
void OnScreenInput::SetAxis(std::string_view name, float value) {
  if (auto* m = mod()) m->setPackageAxis(name, value);
}

bool Input::GetKey(std::string_view name) {
  auto* m = mod();
  return m && m->key(name);
}
bool Input::GetKeyDown(std::string_view name) {
  auto* m = mod();
  return m && m->keyDown(name);
}
bool Input::GetKeyUp(std::string_view name) {
  auto* m = mod();
  return m && m->keyUp(name);
}
void Input::SimulateKeyDown(std::string_view name) {
  if (auto* m = mod()) m->simulateKeyDown(name);
}

const std::vector<std::string>& Input::KeyNames() {
  // Built once, on the first call, so the returned reference stays valid for later callers. It
  // holds 26 letters, 10 digits, 12 function keys and 16 named keys, 64 in all.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    // The arguments (1, c) build a string of one character.
    for (char c = 'a'; c <= 'z'; ++c) v.emplace_back(1, c);
    for (char c = '0'; c <= '9'; ++c) v.emplace_back(1, c);
    for (int i = 1; i <= 12; ++i) v.push_back("f" + std::to_string(i));
    for (const char* n : {"escape", "space", "return", "tab", "backspace", "delete", "up", "down", "left", "right",
                          "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt"})
      v.emplace_back(n);
    return v;
  }();
  return names;
}

// The match is exact and case-sensitive: "f3" is a key name, "F3" is not.
bool Input::IsKeyName(std::string_view name) {
  const auto& n = KeyNames();
  return std::find(n.begin(), n.end(), name) != n.end();
}

void Input::SetCursorCaptured(bool captured) {
  if (auto* m = mod()) m->setCursorCaptured(captured);
}
bool Input::CursorCaptured() {
  auto* m = mod();
  return m && m->cursorCaptured();
}

}  // namespace hh
