/*
 * Turns window events into fingers and gives each press to the widget under it. The draw order
 * decides both what is painted and, read backwards, what a point hits; the handler found at press
 * time keeps the finger until release, wherever it moves. Window hooks are installed once per
 * process and look up the current engine's module each time they run. The script functions at the
 * end resolve a name to an object and call its handler directly, without hit testing or finger
 * tracking.
 */
#include "platform/ui/ui_module.h"

#include <algorithm>
#include <charconv>

#include <SDL.h>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/screen.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/widgets.h"
#include "platform/window.h"

namespace hh {

HH_ENGINE_MODULE(UIModule);

namespace {

UIModule* currentModule() {
  Engine* e = Engine::currentOrNull();
  return e ? e->module<UIModule>() : nullptr;
}

// The hooks hold no module and serve later engines too; adding them again for a second engine
// would handle every event twice.
bool g_hooksRegistered = false;
std::function<bool(Vec2)>& overlayHitTest() {
  static std::function<bool(Vec2)> f;
  return f;
}

void registerWindowHooks() {
  if (g_hooksRegistered) return;
  g_hooksRegistered = true;
  WindowHooks::AddEventListener(-50, [](const SDL_Event& e) {
    if (auto* m = currentModule()) m->handleEvent(e);
  });
  WindowHooks::AddUiInit([] { InitUiDrawing(); });
  WindowHooks::AddUiPass(0, [] {
    if (auto* m = currentModule()) DrawWidgets(m->drawOrder());
  });
  WindowHooks::AddUiPass(200, [] {
    Engine* e = Engine::currentOrNull();
    if (!e) return;
    e->forEachLiveComponent([](Component* c) {
      if (c->isActiveAndEnabled()) c->OnGUI();
    });
  });
}

// Handlers block without being asked acceptsPointer, so a widget that is not interactable still
// keeps the finger from what lies under it. Disabled components do not block.
bool blocksPointer(const GameObject* go) {
  for (auto& cp : go->components()) {
    Component* c = cp.get();
    if (!GameObject::componentAlive(c) || !c->enabled()) continue;
    if (dynamic_cast<PointerHandler*>(c)) return true;
    if (auto* img = dynamic_cast<Image*>(c); img && img->raycastTarget) return true;
    if (auto* t = dynamic_cast<Text*>(c); t && t->raycastTarget) return true;
  }
  return false;
}

// Pre-order walk: a parent lands before its children and earlier siblings before later ones, and
// an inactive object drops its whole subtree.
void collect(GameObject* go, std::vector<GameObject*>& out) {
  if (!go->activeInHierarchy()) return;
  out.push_back(go);
  for (Transform* ch : go->transform().children()) collect(ch->gameObject(), out);
}

const char* actionName(PointerAction a) {
  switch (a) {
    case PointerAction::Down: return "down";
    case PointerAction::Up: return "up";
    case PointerAction::Click: return "click";
  }
  return "?";
}

}  // namespace

UIModule::UIModule(Engine& engine) : engine_(engine) {
  if (engine.headless()) return;
  // Touches come to us as fingers; SDL's mouse copies of them would press everything twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // Nor should the mouse pose as a finger (the default on some phones): it is a finger already.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  registerWindowHooks();
}

void UIModule::sceneUnloading() {
  // The widgets the fingers hold are going; a finger still down lands on the new scene as a
  // finger that never went down there.
  fingers_.clear();
}

// Draw order and hit tests ------------------------------------------------------------------------

std::vector<GameObject*> UIModule::drawOrder() const {
  std::vector<Canvas*> canvases;
  engine_.forEachLiveComponent([&](Component* c) {
    auto* cv = dynamic_cast<Canvas*>(c);
    if (!cv || !cv->isActiveAndEnabled()) return;
    // Nested canvases draw with their parent's tree.
    const Transform* p = cv->transform().parent();
    if (p && CanvasOf(p->gameObject())) return;
    canvases.push_back(cv);
  });
  // Stable, so canvases with equal sortingOrder keep the order in which the engine lists them: 5,
  // 0, 5 becomes 0, first 5, second 5. Nested canvases were left out above, so their own
  // sortingOrder has no effect here.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> out;
  for (Canvas* cv : canvases) collect(cv->gameObject(), out);
  return out;
}

// Walks the draw order from the end, so the first blocking object that contains the point is the
// top-most one. The order is rebuilt on each call and reflects the scene as it is now.
GameObject* UIModule::hitObject(Vec2 p) const {
  std::vector<GameObject*> order = drawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    GameObject* go = *it;
    if (!blocksPointer(go)) continue;
    if (ScreenRectOf(go).contains(p)) return go;
  }
  return nullptr;
}

Component* PointerHandlerOn(const GameObject* go) {
  for (auto& cp : go->components()) {
    Component* c = cp.get();
    if (GameObject::componentAlive(c) && c->enabled() && dynamic_cast<PointerHandler*>(c)) return c;
  }
  return nullptr;
}

Component* UIModule::handlerAt(Vec2 p) const {
  GameObject* go = hitObject(p);
  // Climbs from the hit object, so a press on a button's label can reach the button. The canvas
  // object itself is still asked before the climb stops; without that stop a nested canvas would
  // hand its presses to parents outside it.
  for (const Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    if (Component* h = PointerHandlerOn(t->gameObject())) return h;
    if (t->gameObject()->getComponent<Canvas>()) break;
  }
  return nullptr;
}

// Fingers ------------------------------------------------------------------------------------------

UIModule::Finger* UIModule::finger(std::int64_t id) {
  // The result points into fingers_, so it goes stale once a finger is added or removed.
  for (auto& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void UIModule::SetOverlayHitTest(std::function<bool(Vec2)> onOverlay) { overlayHitTest() = std::move(onOverlay); }

bool UIModule::fingerDown(std::int64_t id, Vec2 pos) {
  if (finger(id) || fingerCount() >= kMaxFingers) return false;
  // A finger on an overlay is still tracked (its up must not land on a widget as a fresh tap).
  Component* h = overlayHitTest() && overlayHitTest()(pos) ? nullptr : handlerAt(pos);
  // Recorded before the handler runs, so a handler that unloads the scene clears this finger too.
  fingers_.push_back({id, pos, Ref<Component>(h)});
  if (h) dynamic_cast<PointerHandler*>(h)->pointerDown({id, pos, Vec2(0.f)});
  return true;
}

void UIModule::fingerMove(std::int64_t id, Vec2 pos) {
  Finger* f = finger(id);
  if (!f) return;
  // The delta counts from the last reported position, not from the press: after a down at x 10,
  // moves to 10, 14 and 20 give no drag, then drags of 4 and 6.
  Vec2 delta = pos - f->pos;
  f->pos = pos;
  if (Component* h = f->handler.get(); h && delta != Vec2(0.f))
    dynamic_cast<PointerHandler*>(h)->pointerDrag({id, pos, delta});
}

void UIModule::fingerUp(std::int64_t id, Vec2 pos) {
  Finger* f = finger(id);
  if (!f) return;
  Vec2 delta = pos - f->pos;
  // The handler reference is copied and the finger erased before any callback, because a handler
  // may unload the scene, which clears fingers_ and would leave f dangling.
  Ref<Component> pressed = f->handler;
  fingers_.erase(fingers_.begin() + (f - fingers_.data()));
  Component* h = pressed.get();
  if (!h) return;
  auto* ph = dynamic_cast<PointerHandler*>(h);
  // Movement that arrives only with the up is sent as a drag first, so the handler sees the whole
  // path before the release.
  if (delta != Vec2(0.f)) ph->pointerDrag({id, pos, delta});
  ph->pointerUp({id, pos, delta});
  // A click needs the finger to come up on the widget it went down on; the up handler may have
  // changed the scene, so look again.
  if (pressed.get() && handlerAt(pos) == pressed.get()) ph->pointerClick({id, pos, Vec2(0.f)});
}

// Window events ------------------------------------------------------------------------------------

void UIModule::handleEvent(const SDL_Event& e) {
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  auto mousePos = [&](std::uint32_t windowId, int x, int y) {
    // Mouse positions are in window points; the screen is in drawable pixels (HiDPI differs).
    Vec2 scale{1.f, 1.f};
    // For a window 800 points wide on a 1600-pixel screen the scale is 2, so x 100 becomes 200. An
    // unknown window or an empty size keeps the scale at 1.
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(w, &ww, &wh);
      if (ww > 0 && wh > 0) scale = {sw / static_cast<float>(ww), sh / static_cast<float>(wh)};
    }
    return Vec2{static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
  };
  // While the cursor is captured the mouse turns the view and presses nothing.
  bool captured = Input::CursorCaptured();
  // Fingers that SDL makes from the mouse are dropped here even if the hint did not take hold; the
  // mouse cases below already cover that press.
  if ((e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP) &&
      e.tfinger.touchId == SDL_MOUSE_TOUCHID)
    return;
  switch (e.type) {
    case SDL_FINGERDOWN:
      fingerDown(static_cast<std::int64_t>(e.tfinger.fingerId), {e.tfinger.x * sw, e.tfinger.y * sh});
      break;
    case SDL_FINGERMOTION:
      fingerMove(static_cast<std::int64_t>(e.tfinger.fingerId), {e.tfinger.x * sw, e.tfinger.y * sh});
      break;
    case SDL_FINGERUP:
      fingerUp(static_cast<std::int64_t>(e.tfinger.fingerId), {e.tfinger.x * sw, e.tfinger.y * sh});
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || captured) break;
      // The mouse hovers before it clicks, so ImGui already knows when it is over one of its own
      // windows (debug and ad overlays); touches give no such warning and use the overlay test.
      if (MouseOverImGuiWindow()) break;
      fingerDown(kMouseFinger, mousePos(e.button.windowID, e.button.x, e.button.y));
      break;
    case SDL_MOUSEBUTTONUP:
      // Capture is not checked here: a press that began before the cursor was captured must still
      // end, or the mouse finger would stay down and its next press would be refused. An up
      // without a matching down is ignored by fingerUp.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      fingerUp(kMouseFinger, mousePos(e.button.windowID, e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || captured) break;
      fingerMove(kMouseFinger, mousePos(e.motion.windowID, e.motion.x, e.motion.y));
      break;
    default: break;
  }
}

// Script-level pointer actions ---------------------------------------------------------------------

bool UiPointer(GameObject* target, PointerAction action) {
  const char* verb = actionName(action);
  if (!target || !target->alive()) {
    Debug::Logf("UI {}: no such object", verb);
    return false;
  }
  if (!target->activeInHierarchy()) {
    Debug::Logf("UI {}: '{}' is hidden; nothing happens", verb, target->path());
    return false;
  }
  Component* h = PointerHandlerOn(target);
  if (!h) {
    Debug::Logf("UI {}: '{}' takes no pointer; nothing happens", verb, target->path());
    return false;
  }
  auto* ph = dynamic_cast<PointerHandler*>(h);
  if (!ph->acceptsPointer()) {
    Debug::Logf("UI {}: '{}' is not interactable; nothing happens", verb, target->path());
    return false;
  }
  // The event sits at the widget's centre. The script finger is never entered in fingers_, so
  // kMaxFingers does not apply to it.
  Vec2 at = ScreenRectOf(target).center();
  PointerEvent ev{UIModule::kScriptFinger, at, Vec2(0.f)};
  switch (action) {
    case PointerAction::Down: ph->pointerDown(ev); break;
    case PointerAction::Up: ph->pointerUp(ev); break;
    case PointerAction::Click:
      ph->pointerDown(ev);
      ph->pointerUp(ev);
      if (h->alive()) ph->pointerClick(ev);
      break;
  }
  return true;
}

// Target resolution --------------------------------------------------------------------------------

namespace {

// Keeps the object paths a reference field writes (one for a reference, several for a list).
class PathCapture : public FieldWriter {
 public:
  std::vector<std::string> paths;
  // An empty reference still takes a slot, so that index 2 keeps meaning the third element.
  void null() override { paths.emplace_back(); }
  void boolean(bool) override { other = true; }
  void number(double) override { other = true; }
  void integer(std::int64_t) override { other = true; }
  void string(std::string_view v) override { paths.emplace_back(v); }
  void beginArray() override {}
  void endArray() override {}
  void beginObject() override { other = true; }
  void key(std::string_view) override {}
  void endObject() override {}
  // Set when the field writes a value that cannot be a path, such as a number or a nested object;
  // fromHudField then reports no match.
  bool other = false;
};

// Reads the field through its reflected writer, so a single reference and a list work alike:
// writing captures the object paths, and the chosen path is resolved back to an object. A target
// without brackets uses index 0.
GameObject* fromHudField(std::string_view target, std::string_view hudType) {
  std::string_view field = target;
  std::size_t index = 0;
  // For "slots[2]" the field is "slots" and num is "2". Empty, negative, overflowing or partly
  // numeric text fails the parse, and the target then counts as no field.
  if (auto open = target.find('['); open != std::string_view::npos && target.back() == ']') {
    field = target.substr(0, open);
    std::string_view num = target.substr(open + 1, target.size() - open - 2);
    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), index);
    if (ec != std::errc() || p != num.data() + num.size()) return nullptr;
  }
  GameObject* canvas = GameObject::find("Canvas");
  if (!canvas) return nullptr;
  Component* hud = canvas->getComponentByTypeName(hudType);
  const ComponentType* type = ComponentRegistry::find(hudType);
  if (!hud || !type) return nullptr;
  const FieldInfo* fi = type->field(field);
  if (!fi) return nullptr;
  PathCapture cap;
  fi->write(hud, cap);
  if (cap.other || index >= cap.paths.size() || cap.paths[index].empty()) return nullptr;
  return FindObjectByPath(cap.paths[index]);
}

}  // namespace

GameObject* FindObjectByPath(std::string_view path) {
  Engine* e = Engine::currentOrNull();
  if (!e || path.empty()) return nullptr;
  auto slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  // Roots may share a name, so one that lacks the rest of the path does not end the search.
  for (GameObject* r : e->roots()) {
    if (!r->alive() || r->name() != rootName) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().find(path.substr(slash + 1))) return t->gameObject();
  }
  // Scripts may also start a path below the root ("Window/Close"); shown objects win.
  if (slash == std::string_view::npos) return nullptr;
  GameObject* hiddenMatch = nullptr;
  for (GameObject* go : e->allObjects()) {
    if (go->name() != rootName) continue;
    if (Transform* t = go->transform().find(path.substr(slash + 1))) {
      if (t->gameObject()->activeInHierarchy()) return t->gameObject();
      if (!hiddenMatch) hiddenMatch = t->gameObject();
    }
  }
  return hiddenMatch;
}

GameObject* ResolveUiTarget(std::string_view target, std::string_view hudType) {
  Engine* e = Engine::currentOrNull();
  if (!e || target.empty()) return nullptr;
  // A field beats an object of the same name. A target with a slash that matches no field ends at
  // the path search and never reaches the search by name.
  if (GameObject* go = fromHudField(target, hudType)) return go;
  if (target.find('/') != std::string_view::npos) return FindObjectByPath(target);
  if (GameObject* go = GameObject::find(target)) return go;
  for (GameObject* go : e->allObjects())
    if (go->name() == target) return go;
  return nullptr;
}

}  // namespace hh
