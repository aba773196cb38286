/*
 * Fires widget events and moves their scene-bound calls in and out of scene files. A process-wide
 * table maps a component type and operation name to a function; loading refuses a pair the table
 * lacks, so registrations must run before scenes are read. Loading stores each call first and
 * fills in its target once references resolve, and firing then looks up the component and the
 * function again by name.
 */
#include "platform/ui/ui_event.h"

#include <map>

#include "platform/component.h"
#include "platform/gameobject.h"
#include "platform/log.h"

namespace hh {

namespace {
using ActionTable = std::map<std::pair<std::string, std::string>, UiAction, std::less<>>;
// A function-local static, so registrations from static initialisers in other source files find
// the table built whatever their order.
ActionTable& actions() {
  static ActionTable t;
  return t;
}
}  // namespace

// Registering the same pair again replaces the earlier action. The result is always true, which
// lets a static initialiser hold the call.
bool UiActions::Register(std::string componentType, std::string method, UiAction action) {
  actions()[{std::move(componentType), std::move(method)}] = std::move(action);
  return true;
}

const UiAction* UiActions::Find(std::string_view componentType, std::string_view method) {
  auto it = actions().find(std::make_pair(std::string(componentType), std::string(method)));
  return it == actions().end() ? nullptr : &it->second;
}

void UIEvent::invoke() const {
  // Copies: a listener may change this event's lists (the control-type buttons re-add theirs).
  std::vector<PersistentCall> calls = persistent_;
  std::vector<Listener> listeners = runtime_;
  for (const PersistentCall& call : calls) {
    // Looked up when its turn comes, so a call whose target was destroyed by an earlier call in
    // the list is skipped.
    GameObject* go = call.target.get();
    const UiAction* action = UiActions::Find(call.component, call.method);
    Component* c = go ? go->getComponentByTypeName(call.component) : nullptr;
    if (!c || !action) {
      Debug::Logf("UI: skipped {}.{}: the target object or its component is gone", call.component, call.method);
      continue;
    }
    (*action)(c, call.arg);
  }
  for (const Listener& l : listeners) l();
}

void FieldTraits<UIEvent>::read(const FieldNode& n, UIEvent& v, LoadContext& ctx) {
  // Run-time listeners are left alone; null then means no scene-bound calls.
  v.persistent_.clear();
  if (n.isNull()) return;
  if (!n.isSequence()) n.fail("expected a list of calls like {target: Canvas, component: UIGameControl, method: OpenOptionsWindow}");
  for (std::size_t i = 0; i < n.size(); ++i) {
    FieldNode e = n[i];
    if (!e.isMap()) e.fail("expected a call {target: OBJECT, component: TYPE, method: NAME, arg: INT}");
    for (const std::string& k : e.keys())
      if (k != "target" && k != "component" && k != "method" && k != "arg")
        e.get(k).fail("unknown key '" + k + "' in a UI call (target, component, method, arg)");
    for (const char* k : {"target", "component", "method"})
      if (!e.has(k)) e.fail(std::string("a UI call needs '") + k + "'");
    PersistentCall call;
    call.component = e.get("component").asString();
    call.method = e.get("method").asString();
    if (e.has("arg")) call.arg = e.get("arg").asInt();
    if (!UiActions::Find(call.component, call.method))
      e.get("method").fail("no UI operation '" + call.method + "' registered for component '" + call.component + "'");
    FieldNode target = e.get("target");
    if (target.isNull()) target.fail("a UI call needs a target object");
    v.persistent_.push_back(call);
    // The index stays valid: every call of this list is in place before references resolve.
    std::size_t index = v.persistent_.size() - 1;
    std::string component = call.component;
    // The callback holds v by reference, so the event must stay at the same address until
    // references resolve. The component check waits until here because the object is not known
    // earlier.
    ReadObjectReference(target, ctx, [&v, index, component, target](GameObject* go) {
      if (!go->getComponentByTypeName(component))
        target.fail("object '" + go->path() + "' has no component '" + component + "'");
      v.persistent_[index].target = go;
    });
  }
}

void FieldTraits<UIEvent>::write(FieldWriter& w, const UIEvent& v) {
  w.beginArray();
  for (const PersistentCall& c : v.persistent_) {
    w.beginObject();
    w.key("target");
    WriteObjectPath(w, c.target.get());
    w.key("component");
    w.string(c.component);
    w.key("method");
    w.string(c.method);
    w.key("arg");
    w.integer(c.arg);
    w.endObject();
  }
  w.endArray();
}

}  // namespace hh
