/*
 * Builds animation controllers as plain data and hands out checked, shared instances by name.
 * Builder functions fill a controller through the add methods, which append to its vectors and
 * return either the new element or the controller itself for chaining. States and parameters are
 * referred to by name, and validate resolves those names only after the builder has returned, so a
 * transition may mention a state added later. Find ties this together: it runs the builder on
 * first request, validates the result and caches it as an immutable shared object.
 */
#include "platform/anim/animator_controller.h"

#include <map>
#include <mutex>

#include "platform/anim/animator.h"
#include "platform/log.h"

namespace hh {

// The reference points into the states vector, so the next addState may reallocate and leave it
// dangling. Set the fields of one state before adding another; the same goes for transitions.
AnimatorState& AnimatorLayer::addState(std::string n, MotionType motion) {
  AnimatorState s;
  s.name = std::move(n);
  s.motion = motion;
  states.push_back(std::move(s));
  return states.back();
}

AnimatorTransition& AnimatorLayer::addTransition(std::string from, std::string to, float duration) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  t.duration = duration;
  transitions.push_back(std::move(t));
  return transitions.back();
}

AnimatorTransition& AnimatorLayer::addAnyStateTransition(std::string to, float duration) {
  // An empty source name is the marker for "any state"; validate skips the source lookup for it.
  return addTransition("", std::move(to), duration);
}

int AnimatorLayer::stateIndex(std::string_view shortName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == shortName) return static_cast<int>(i);
  return -1;
}

namespace {
AnimatorParameter MakeParameter(std::string name, AnimatorParameterType type) {
  AnimatorParameter p;
  // The hash must be taken before the name is moved from on the next line.
  p.hash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = type;
  return p;
}
}  // namespace

AnimatorController& AnimatorController::addFloat(std::string n, float value) {
  parameters.push_back(MakeParameter(std::move(n), AnimatorParameterType::Float));
  parameters.back().defaultFloat = value;
  return *this;
}
AnimatorController& AnimatorController::addInt(std::string n, int value) {
  parameters.push_back(MakeParameter(std::move(n), AnimatorParameterType::Int));
  parameters.back().defaultInt = value;
  return *this;
}
AnimatorController& AnimatorController::addBool(std::string n, bool value) {
  parameters.push_back(MakeParameter(std::move(n), AnimatorParameterType::Bool));
  parameters.back().defaultBool = value;
  return *this;
}
AnimatorController& AnimatorController::addTrigger(std::string n) {
  parameters.push_back(MakeParameter(std::move(n), AnimatorParameterType::Trigger));
  return *this;
}

// Adding a layer can relocate earlier ones, so finish a layer before calling this again.
AnimatorLayer& AnimatorController::addLayer(std::string n, std::string stateMachine, float weight) {
  AnimatorLayer l;
  l.name = std::move(n);
  l.stateMachine = std::move(stateMachine);
  l.defaultWeight = weight;
  layers.push_back(std::move(l));
  return layers.back();
}

// Linear search where the first of two equal names wins. The pointer refers into the parameters
// vector and is invalidated when adding a parameter reallocates it.
const AnimatorParameter* AnimatorController::parameter(std::string_view n) const {
  for (const auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

std::vector<std::string> AnimatorController::validate() const {
  std::vector<std::string> faults;
  auto floatParam = [&](const std::string& layer, const std::string& state, const std::string& p) {
    // An empty name means the state uses no such parameter, which is not a fault.
    if (p.empty()) return;
    const AnimatorParameter* ap = parameter(p);
    if (!ap || ap->type != AnimatorParameterType::Float)
      faults.push_back(layer + "." + state + ": no float parameter '" + p + "'");
  };
  if (layers.empty()) faults.push_back("no layers");
  for (const auto& l : layers) {
    if (l.states.empty()) faults.push_back(l.name + ": no states");
    for (const auto& s : l.states) {
      floatParam(l.stateMachine, s.name, s.speedParameter);
      floatParam(l.stateMachine, s.name, s.turnParameter);
    }
    for (const auto& t : l.transitions) {
      if (!t.from.empty() && l.stateIndex(t.from) < 0) faults.push_back(l.name + ": no state '" + t.from + "'");
      if (l.stateIndex(t.to) < 0) faults.push_back(l.name + ": no state '" + t.to + "'");
      for (const auto& c : t.conditions) {
        const AnimatorParameter* p = parameter(c.parameter);
        if (!p) {
          faults.push_back(l.name + ": transition " + t.from + "->" + t.to + " uses unknown parameter '" + c.parameter + "'");
          // The checks below dereference p, so an unknown parameter has to stop here.
          continue;
        }
        bool flag = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
        bool flagMode = c.mode == Condition::Mode::IsTrue || c.mode == Condition::Mode::IsFalse;
        bool intOnly = c.mode == Condition::Mode::Equals || c.mode == Condition::Mode::NotEqual;
        // Flags pair only with IsTrue and IsFalse, numbers only with comparisons, and equality
        // needs an Int. A Bool tested with Greater fails the first half (true != false); a Float
        // tested with Equals passes it but fails the second; an Int tested with Greater passes
        // both.
        if (flag != flagMode || (intOnly && p->type != AnimatorParameterType::Int))
          faults.push_back(l.name + ": transition " + t.from + "->" + t.to + " tests '" + c.parameter +
                           "' in a way its type does not allow");
        // A trigger counts as a flag, so IsFalse gets through the check above and has to be
        // rejected separately.
        if (p->type == AnimatorParameterType::Trigger && c.mode == Condition::Mode::IsFalse)
          faults.push_back(l.name + ": a trigger cannot be tested for false ('" + c.parameter + "')");
      }
    }
  }
  return faults;
}

// Registry ----------------------------------------------------------------------------

namespace {
// A null `built` alone is ambiguous; `tried` tells a controller that failed from one not yet
// requested.
struct Entry {
  AnimatorControllers::Builder builder;
  std::shared_ptr<const AnimatorController> built;
  bool tried = false;
};
// The function-local static is created on first use, so static initialisers in other source files
// can register whatever order they run in. The transparent comparator lets Find search by
// string_view without building a string.
std::map<std::string, Entry, std::less<>>& Registry() {
  static std::map<std::string, Entry, std::less<>> r;
  return r;
}
}  // namespace

void AnimatorControllers::Register(std::string name, Builder builder) {
  Entry e;
  e.builder = std::move(builder);
  // Overwriting the whole entry also clears `tried`, so the next Find builds the replacement.
  // Holders of the old controller keep it alive through their shared_ptr.
  Registry()[std::move(name)] = std::move(e);
}

std::vector<std::string> AnimatorControllers::Names() {
  std::vector<std::string> out;
  for (const auto& [name, entry] : Registry()) out.push_back(name);
  return out;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  if (it == r.end()) return nullptr;
  Entry& e = it->second;
  if (!e.tried) {
    // Set before the builder runs, so a builder that looks up its own name gets null instead of
    // recursing, and a failed controller is neither rebuilt nor logged again.
    e.tried = true;
    AnimatorController c = e.builder();
    if (c.name.empty()) c.name = std::string(name);
    auto faults = c.validate();
    if (faults.empty()) {
      e.built = std::make_shared<const AnimatorController>(std::move(c));
    } else {
      for (const auto& f : faults) Debug::LogError("animator controller '" + std::string(name) + "': " + f);
    }
  }
  return e.built;
}

}  // namespace hh
