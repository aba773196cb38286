/*
 * Plays a controller's states on an object: it keeps the parameter values, moves each layer
 * through its states and turns the result into bone placements and a root motion step. Parameter
 * and layer calls first go through resolve, which looks up the named controller and builds tables
 * that share its array indices. In advance, stepLayer picks transitions and moves time on,
 * sampleLayer produces the layer's pose, and the layers are combined in order before the bones are
 * written. Root motion is only computed here; moving the object is left to the caller of advance.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/anim/animation_module.h"
#include "platform/anim/humanoid_rig.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/reflect.h"

namespace hh {

HH_COMPONENT(Animator) {
  r.field("controller", &Animator::controller);
  r.field("applyRootMotion", &Animator::applyRootMotion);
  r.field("speed", &Animator::speed);
  r.field("rigRoot", &Animator::rigRoot);
  r.field("rig", &Animator::rig);
  r.field("rigHeight", &Animator::rigHeight);
}

// Splits at the last dot, so "Locomotion.Idle" answers to itself and to "Idle". The info returned
// for a missing layer has an empty name and matches nothing.
bool AnimatorStateInfo::IsName(std::string_view n) const {
  if (fullName.empty() || n.empty()) return false;
  if (n == fullName) return true;
  auto dot = fullName.rfind('.');
  return dot != std::string::npos && n == std::string_view(fullName).substr(dot + 1);
}

int Animator::StringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  // Read as unsigned char so that bytes above 127 hash alike whether plain char is signed or not;
  // the multiplication wraps modulo 2^32 by design.
  for (unsigned char ch : name) {
    h ^= ch;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Parameters ------------------------------------------------------------------------------

bool Animator::resolve() const {
  if (ctrl_ && resolvedName_ == controller) return true;
  // A new name lets go of the old controller and allows one fresh warning. While the name stays
  // the same, a failed lookup is repeated on each call, so a controller registered later is still
  // picked up, but it is logged once.
  if (resolvedName_ != controller) {
    ctrl_.reset();
    missingLogged_ = false;
    resolvedName_ = controller;
  }
  if (controller.empty()) return false;
  ctrl_ = AnimatorControllers::Find(controller);
  if (!ctrl_) {
    if (!missingLogged_) {
      missingLogged_ = true;
      auto names = AnimatorControllers::Names();
      std::string who = "Animator on '" + (gameObject() ? gameObject()->path() : std::string("?")) + "': ";
      if (std::find(names.begin(), names.end(), controller) != names.end())
        Debug::LogWarning(who + "animator controller '" + controller + "' failed its checks and does not play");
      else
        Debug::LogWarning(who + "no animator controller named '" + controller + "' (known: " +
                          fmt::format("{}", fmt::join(names, ", ")) + ")");
    }
    return false;
  }
  // Values and layer states start over from the new controller's defaults; nothing set under the
  // previous one carries over.
  values_.assign(ctrl_->parameters.size(), Value{});
  byHash_.clear();
  for (std::size_t i = 0; i < ctrl_->parameters.size(); ++i) {
    const auto& p = ctrl_->parameters[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    values_[i].b = p.defaultBool;
    // Name lookups hash with StringToHash, so p.hash has to come from the same function for a
    // parameter to be found.
    byHash_[p.hash] = static_cast<int>(i);
  }
  layers_.assign(ctrl_->layers.size(), LayerState{});
  for (std::size_t i = 0; i < layers_.size(); ++i) layers_[i].weight = ctrl_->layers[i].defaultWeight;
  return true;
}

// The pointer does not own the controller: after the `controller` field changes, the next call
// that resolves releases this animator's hold on it.
const AnimatorController* Animator::runtimeController() const { return resolve() ? ctrl_.get() : nullptr; }

// The set is not emptied when the controller changes, so a name already reported stays quiet under
// the next one. Hashes are recorded as "#" and the number, so one missing parameter can be
// reported once by name and once by hash.
void Animator::warnMissing(std::string_view what) const {
  if (warned_.find(what) != warned_.end()) return;
  warned_.emplace(what);
  Debug::LogWarning("Animator on '" + (gameObject() ? gameObject()->path() : std::string("?")) + "': parameter '" +
                    std::string(what) + "' does not exist");
}

// Returns -1 both without a controller and for an unknown name, and only the second is logged
// here. Setters ignore -1, so a value set before the controller resolves is dropped, not kept for
// later.
int Animator::paramIndex(std::string_view name) const {
  if (!resolve()) return -1;
  auto it = byHash_.find(StringToHash(name));
  if (it == byHash_.end()) {
    warnMissing(name);
    return -1;
  }
  return it->second;
}

int Animator::paramIndex(int hash) const {
  if (!resolve()) return -1;
  auto it = byHash_.find(hash);
  if (it == byHash_.end()) {
    warnMissing("#" + std::to_string(hash));
    return -1;
  }
  return it->second;
}

bool Animator::HasParameter(std::string_view name) const {
  return resolve() && byHash_.count(StringToHash(name)) != 0;
}

void Animator::setFloatAt(int idx, float value, float dampTime, float deltaTime) {
  if (idx < 0) return;
  Value& v = values_[static_cast<std::size_t>(idx)];
  // A NaN or infinity would stay in the spring and spoil every later damped update, so the old
  // value is kept instead.
  if (!std::isfinite(value)) return;
  if (dampTime <= 0.f) {
    v.f = value;
    v.velocity = 0.f;
    return;
  }
  // With no time passed, the value and its velocity both stay as they are.
  if (deltaTime <= 0.f) return;
  // Critically damped spring (the usual closed-form approximation of e^-x), exact enough at any
  // frame time and never overshooting a target approached from rest.
  float omega = 2.f / dampTime;
  // From rest at 0 towards 1 with dampTime 0.2 and deltaTime 0.1: omega is 10, x is 1, e is 1 /
  // 2.715 = 0.368, change and temp are both -1, so out = 1 - 2 * 0.368 = 0.263 and the velocity
  // becomes 3.68.
  float x = omega * deltaTime;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = v.f - value;
  float temp = (v.velocity + omega * change) * deltaTime;
  v.velocity = (v.velocity - omega * temp) * e;
  float out = value + (change + temp) * e;
  // Never pass the target within one update.
  if ((value - v.f > 0.f) == (out > value)) {
    // Taken when the step lands above a target approached from below, or at or below one
    // approached from above. Dropping the velocity keeps the next call from carrying the value on
    // past it.
    out = value;
    v.velocity = 0.f;
  }
  v.f = out;
}

// A damp time of 0 takes the immediate path, which also stops a spring left moving by earlier
// damped calls.
void Animator::SetFloat(std::string_view name, float value) { setFloatAt(paramIndex(name), value, 0.f, 0.f); }
void Animator::SetFloat(int hash, float value) { setFloatAt(paramIndex(hash), value, 0.f, 0.f); }
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  setFloatAt(paramIndex(name), value, dampTime, deltaTime);
}
void Animator::SetFloat(int hash, float value, float dampTime, float deltaTime) {
  setFloatAt(paramIndex(hash), value, dampTime, deltaTime);
}
float Animator::GetFloat(std::string_view name) const {
  int i = paramIndex(name);
  return i < 0 ? 0.f : values_[static_cast<std::size_t>(i)].f;
}
float Animator::GetFloat(int hash) const {
  int i = paramIndex(hash);
  return i < 0 ? 0.f : values_[static_cast<std::size_t>(i)].f;
}
// Floats, integers and bools have separate slots in Value and the declared type is not checked, so
// a value written through one kind of setter is not seen by another kind of getter.
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = paramIndex(name); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
void Animator::SetBool(int hash, bool value) {
  if (int i = paramIndex(hash); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = paramIndex(name);
  return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
bool Animator::GetBool(int hash) const {
  int i = paramIndex(hash);
  return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = paramIndex(name); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
void Animator::SetInteger(int hash, int value) {
  if (int i = paramIndex(hash); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
  int i = paramIndex(name);
  return i < 0 ? 0 : values_[static_cast<std::size_t>(i)].i;
}
int Animator::GetInteger(int hash) const {
  int i = paramIndex(hash);
  return i < 0 ? 0 : values_[static_cast<std::size_t>(i)].i;
}
// A trigger is stored as a bool that consumeTriggers clears, so setting it twice before a
// transition fires counts once.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::SetTrigger(int hash) { SetBool(hash, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }
void Animator::ResetTrigger(int hash) { SetBool(hash, false); }

// States --------------------------------------------------------------------------------

class Animator::Params : public MotionParams {
 public:
  explicit Params(const Animator& a) : a_(a) {}
  // Reads the tables directly, without resolve and without a warning, so the controller must
  // already be resolved. Unknown names give 0.
  float floatValue(std::string_view name) const override {
    if (name.empty()) return 0.f;
    auto it = a_.byHash_.find(StringToHash(name));
    return it == a_.byHash_.end() ? 0.f : a_.values_[static_cast<std::size_t>(it->second)].f;
  }

 private:
  const Animator& a_;
};

int Animator::layerCount() const { return resolve() ? static_cast<int>(layers_.size()) : 0; }

// Checks neither index; callers pass a layer below layerCount and a state taken from that layer's
// own record.
AnimatorStateInfo Animator::info(int layer, int state, float time) const {
  AnimatorStateInfo out;
  const AnimatorLayer& l = ctrl_->layers[static_cast<std::size_t>(layer)];
  const AnimatorState& s = l.states[static_cast<std::size_t>(state)];
  out.fullName = l.stateMachine + "." + s.name;
  out.fullPathHash = StringToHash(out.fullName);
  out.shortNameHash = StringToHash(s.name);
  out.normalizedTime = time;
  // The rate is in cycles per second, so 0.5 gives a length of 2 seconds; a rate of 0 gives 0
  // instead of a division by zero.
  float rate = MotionCycleRate(s, Params(*this));
  out.length = rate > 0.f ? 1.f / rate : 0.f;
  return out;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  // layerCount resolves the controller and is 0 without one, so passing this test also means ctrl_
  // is set.
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  return info(layer, ls.current, ls.currentTime);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  if (ls.next < 0) return {};
  return info(layer, ls.next, ls.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  if (layer < 0 || layer >= layerCount()) return false;
  return layers_[static_cast<std::size_t>(layer)].next >= 0;
}

void Animator::Play(std::string_view stateName, int layer) {
  if (layer < 0 || layer >= layerCount()) return;
  const AnimatorLayer& l = ctrl_->layers[static_cast<std::size_t>(layer)];
  std::string_view shortName = stateName;
  // Strips the layer's own prefix: with the state machine "Locomotion", "Locomotion.Idle" becomes
  // "Idle". A name with another prefix is looked up whole.
  if (stateName.size() > l.stateMachine.size() + 1 && stateName.substr(0, l.stateMachine.size()) == l.stateMachine &&
      stateName[l.stateMachine.size()] == '.')
    shortName = stateName.substr(l.stateMachine.size() + 1);
  int idx = l.stateIndex(shortName);
  if (idx < 0) {
    Debug::LogWarning("Animator on '" + gameObject()->path() + "': no state '" + std::string(stateName) + "'");
    return;
  }
  LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  // Restarts the state from 0 even if it is already playing. The snapshot flag has to go as well,
  // or sampleLayer would keep showing the frozen pose.
  ls.current = idx;
  ls.currentTime = 0.f;
  ls.next = -1;
  ls.fromSnapshot = false;
}

// A weight set on layer 0 is stored and can be read back, but advance does not use it.
void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) return;
  layers_[static_cast<std::size_t>(layer)].weight = Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.f;
  return layers_[static_cast<std::size_t>(layer)].weight;
}

// Every condition must hold, so a transition without conditions passes and is governed by its exit
// time alone. A condition on an unknown parameter fails silently.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
  for (const Condition& c : t.conditions) {
    auto it = byHash_.find(StringToHash(c.parameter));
    if (it == byHash_.end()) return false;
    const AnimatorParameter& p = ctrl_->parameters[static_cast<std::size_t>(it->second)];
    const Value& v = values_[static_cast<std::size_t>(it->second)];
    float x = p.type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case Condition::Mode::IsTrue: ok = v.b; break;
      case Condition::Mode::IsFalse: ok = !v.b; break;
      case Condition::Mode::Greater: ok = x > c.threshold; break;
      case Condition::Mode::Less: ok = x < c.threshold; break;
      // Equality uses the integer slot and cuts the threshold to a whole number, so 2.7 compares
      // as 2; Greater and Less compare as floats.
      case Condition::Mode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
      case Condition::Mode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called only for the transition that fires, so triggers tested by the others stay set. Layers
// step in order, so a trigger used up by a lower layer is already gone when a higher one looks.
void Animator::consumeTriggers(const AnimatorTransition& t) {
  for (const Condition& c : t.conditions) {
    auto it = byHash_.find(StringToHash(c.parameter));
    if (it == byHash_.end()) continue;
    if (ctrl_->parameters[static_cast<std::size_t>(it->second)].type == AnimatorParameterType::Trigger)
      values_[static_cast<std::size_t>(it->second)].b = false;
  }
}

const AnimatorTransition* Animator::pickTransition(const AnimatorLayer& l, int state, float time) const {
  const std::string& from = l.states[static_cast<std::size_t>(state)].name;
  // Any-state transitions first, then the state's own, each in the order they were added.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : l.transitions) {
      bool any = t.from.empty();
      if (pass == 0 ? !any : (any || t.from != from)) continue;
      // Without this, an any-state transition whose conditions stay true would restart its own
      // target again and again.
      if (any && !t.canTransitionToSelf && t.to == from) continue;
      // Exit time is in cycles and is not wrapped per loop: with 0.9, a looping state at 1.1 may
      // leave too. A one-shot stops at 1, so it never reaches a larger exit time.
      if (t.exitTime && time < *t.exitTime) continue;
      if (conditionsHold(t)) return &t;
    }
  }
  return nullptr;
}

void Animator::stepLayer(int li, float dt) {
  const AnimatorLayer& l = ctrl_->layers[static_cast<std::size_t>(li)];
  LayerState& ls = layers_[static_cast<std::size_t>(li)];
  Params params(*this);

  // At most one transition fires per layer and step. During a fade that may not be interrupted
  // none is looked for, so triggers wait until it ends.
  const AnimatorTransition* fire = nullptr;
  bool interrupting = false;
  if (ls.next < 0) {
    fire = pickTransition(l, ls.current, ls.currentTime);
  } else if (ls.interruptible) {
    // Searched from the state being faded to, so the transitions of the state being left no longer
    // count.
    fire = pickTransition(l, ls.next, ls.nextTime);
    interrupting = fire != nullptr;
  }
  if (fire) {
    consumeTriggers(*fire);
    int to = l.stateIndex(fire->to);
    if (interrupting) {
      // The interrupted destination becomes the current state, seen at the pose reached so far.
      ls.snapshot = ls.lastPose;
      // lastPose and lastRoot come from sampleLayer in the previous step, so the new fade starts
      // from what was last shown and does not jump.
      ls.snapshotRoot = ls.lastRoot;
      ls.fromSnapshot = true;
      // The old destination keeps running with its time, though its pose is hidden behind the
      // snapshot until the new fade ends.
      ls.current = ls.next;
      ls.currentTime = ls.nextTime;
      ls.next = -1;
    }
    if (fire->duration <= 0.f) {
      ls.current = to;
      ls.currentTime = 0.f;
      ls.fromSnapshot = false;
    } else {
      // The time added further down already counts towards this fade: with a duration of 0.25 and
      // steps of 0.1, the first step samples it at weight 0.4 and the third completes it.
      ls.next = to;
      ls.nextTime = 0.f;
      ls.transitionTime = 0.f;
      ls.transitionDuration = fire->duration;
      ls.interruptible = fire->interruptible;
    }
  }

  auto advanceTime = [&](int state, float& time) {
    const AnimatorState& s = l.states[static_cast<std::size_t>(state)];
    // With dt 0.1, state speed 2 and 0.5 cycles per second, time grows by 0.1 cycles. One-shots
    // hold at 1, while loops keep counting so the whole part tells how many have passed.
    time += dt * std::max(0.f, s.speed) * MotionCycleRate(s, params);
    if (!s.loop) time = std::min(time, 1.f);
  };
  advanceTime(ls.current, ls.currentTime);
  if (ls.next >= 0) {
    advanceTime(ls.next, ls.nextTime);
    ls.transitionTime += dt;
    // The tolerance lets a fade end on the expected step when repeated float additions fall a hair
    // short.
    if (ls.transitionTime >= ls.transitionDuration - 1e-6f) {
      ls.current = ls.next;
      // The destination keeps the time it gained during the fade, so its motion goes on without a
      // restart.
      ls.currentTime = ls.nextTime;
      ls.next = -1;
      ls.fromSnapshot = false;
    }
  }
}

// Runs after stepLayer in the same step, so a fade that has just finished is sampled as its
// destination alone.
void Animator::sampleLayer(int li, Pose& pose, RootVelocity& root) {
  const AnimatorLayer& l = ctrl_->layers[static_cast<std::size_t>(li)];
  LayerState& ls = layers_[static_cast<std::size_t>(li)];
  Params params(*this);
  const AnimatorState& cur = l.states[static_cast<std::size_t>(ls.current)];
  pose = Pose();
  if (ls.fromSnapshot) {
    pose = ls.snapshot;
    root = ls.snapshotRoot;
  } else {
    SampleMotion(cur, params, ls.currentTime, pose);
    root = MotionRootVelocity(cur, params);
  }
  if (ls.next >= 0) {
    const AnimatorState& nxt = l.states[static_cast<std::size_t>(ls.next)];
    float w = ls.transitionDuration > 0.f ? Clamp01(ls.transitionTime / ls.transitionDuration) : 1.f;
    Pose nextPose;
    SampleMotion(nxt, params, ls.nextTime, nextPose);
    pose = BlendPoses(pose, nextPose, w);
    RootVelocity nv = MotionRootVelocity(nxt, params);
    // Root speed is blended with the pose's weight so that travel matches the visible motion: 2
    // fading to 4 at weight 0.4 gives 2.8.
    root.forward = Lerp(root.forward, nv.forward, w);
    root.turnDegrees = Lerp(root.turnDegrees, nv.turnDegrees, w);
  }
  // Stored on every step, since the next one may interrupt the fade and need it as its snapshot.
  ls.lastPose = pose;
  ls.lastRoot = root;
}

// Rig -------------------------------------------------------------------------------------

namespace {
// Searches depth first below t, not t itself, and the first object with a slot's name wins. Slots
// already filled are kept, so it can run again on the same list after a rig is built.
void CollectBones(Transform* t, std::vector<Transform*>& found) {
  for (Transform* ch : t->children()) {
    std::string_view n = ch->gameObject()->name();
    for (int s = 0; s < kPoseSlots; ++s)
      if (!found[static_cast<std::size_t>(s)] && n == PoseSlotName(s)) found[static_cast<std::size_t>(s)] = ch;
    CollectBones(ch, found);
  }
}
}  // namespace

void Animator::ensureBound() {
  if (bound_) return;
  // Set before the search, so a root without bones is not searched again each frame; only Rebind
  // allows another try.
  bound_ = true;
  GameObject* root = rigRoot ? rigRoot.get() : gameObject();
  if (!root) return;
  std::vector<Transform*> found(static_cast<std::size_t>(kPoseSlots), nullptr);
  CollectBones(&root->transform(), found);
  constexpr auto kHips = static_cast<std::size_t>(HumanBodyBones::Hips);
  // The hips stand for the whole skeleton: if they are found, no rig is built even when other
  // bones are missing.
  if (rig == "Humanoid" && !found[kHips]) {
    RigOptions o;
    o.height = rigHeight;
    HumanoidRig::Build(root, o);
    CollectBones(&root->transform(), found);
  } else if (!rig.empty() && rig != "Humanoid") {
    Debug::LogWarning("Animator on '" + gameObject()->path() + "': unknown rig '" + rig + "' (only \"Humanoid\")");
  }
  // Indexed by pose slot. Slots without a bone keep a null object, which advance and
  // GetBoneTransform pass over.
  bones_.assign(static_cast<std::size_t>(kPoseSlots), Bone{});
  for (std::size_t s = 0; s < found.size(); ++s) {
    if (!found[s]) continue;
    bones_[s].object = found[s]->gameObject();
    // Later poses are applied on top of this rotation, so whatever placement the bone has at
    // binding time becomes its rest.
    bones_[s].rest = found[s]->localRotation();
    bones_[s].restPosition = found[s]->localPosition();
  }
}

// The next binding takes rest placements from where the bones stand then, including a pose already
// applied to them.
void Animator::Rebind() {
  bound_ = false;
  bones_.clear();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
  int s = static_cast<int>(bone);
  if (s < 0 || s >= kHumanBoneCount) return nullptr;
  // Binds on demand, so bones can be asked for before Start has run.
  ensureBound();
  if (bones_.empty()) return nullptr;
  GameObject* go = bones_[static_cast<std::size_t>(s)].object.get();
  return go ? &go->transform() : nullptr;
}

// Step ------------------------------------------------------------------------------------

bool Animator::advance(float frameDt) {
  // Cleared before any early return, so a frame without a step reports no motion and the root
  // stays at the object's present placement.
  deltaPosition_ = vec3::zero;
  deltaRotation_ = QuatIdentity();
  velocity_ = vec3::zero;
  if (gameObject()) {
    rootRotation_ = transform().rotation();
    rootPosition_ = transform().position();
  }
  float dt = frameDt * std::max(0.f, speed);
  // A paused frame is no animation step at all: no state changes, no pose, no root motion.
  if (!(dt > 0.f) || !resolve()) return false;
  ensureBound();

  Pose pose;
  RootVelocity root;
  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
    stepLayer(li, dt);
    Pose layerPose;
    RootVelocity rv;
    sampleLayer(li, layerPose, rv);
    // Only the base layer supplies root motion; that of higher layers is dropped, and their weight
    // affects the pose alone.
    if (li == 0) {
      pose = layerPose;
      root = rv;
    } else {
      OverlayPose(pose, layerPose, layers_[static_cast<std::size_t>(li)].weight);
    }
  }

  // Pose the bones the layers drive; the others keep whatever placement they have.
  for (std::size_t s = 0; s < bones_.size(); ++s) {
    if (!pose.mask[s]) continue;
    // A bone object may have been destroyed since binding, so its reference is checked on each
    // step.
    GameObject* go = bones_[s].object.get();
    if (!go) continue;
    // Built from the stored rest rotation and not from the current one, so poses do not pile up
    // from frame to frame; an identity rotation puts the bone back at rest.
    go->transform().setLocalRotation(bones_[s].rest * pose.rotation[s]);
    if (s == static_cast<std::size_t>(HumanBodyBones::Hips))
      go->transform().setLocalPosition(bones_[s].restPosition + pose.hipsOffset);
  }

  Quat rot = transform().rotation();
  // Rates are per second: 90 degrees at dt 0.1 turns the object by 9. The move below uses the
  // heading from before this turn, so 2 metres per second gives 0.2 metres along the old facing.
  deltaRotation_ = AngleAxis(root.turnDegrees * dt, vec3::up);
  rootRotation_ = rot * deltaRotation_;
  deltaPosition_ = rot * Vec3(0.f, 0.f, root.forward * dt);
  rootPosition_ = transform().position() + deltaPosition_;
  // Divided by the unscaled frame time, so playback speed shows in the result: forward 3 at speed
  // 2 over 0.1 seconds moves 0.6 metres, a velocity of 6. frameDt is above 0 here, or the step
  // would have been turned away earlier.
  velocity_ = deltaPosition_ / frameDt;
  return true;
}

// Resolving this early loads the parameter defaults and logs a wrong controller name before the
// first step.
void Animator::Awake() { resolve(); }

void Animator::Start() { ensureBound(); }

void Animator::OnEnable() {
  if (auto* m = Engine::current().module<AnimationModule>()) m->add(this);
}

void Animator::OnDisable() {
  // Unlike OnEnable, this allows for there being no current engine, in which case there is no list
  // to leave.
  if (auto* e = Engine::currentOrNull())
    if (auto* m = e->module<AnimationModule>()) m->remove(this);
}

}  // namespace hh
