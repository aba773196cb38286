// Animation controllers: parameters, layers with state machines, states with procedural motions,
// and transitions on parameter conditions. Controllers are plain data built in code and registered
// by name; an Animator component runs one. Main thread only.
//
//   AnimatorControllers::Register("Door", [] {
//     AnimatorController c;
//     c.addBool("OpenDoor");
//     auto& base = c.addLayer("Base Layer", "Base");
//     base.addState("Closed", MotionType::DoorClosed);
//     base.addState("Open", MotionType::DoorOpen).amount = 90.f;
//     base.addTransition("Closed", "Open", 0.6f).when(Condition::IsTrue("OpenDoor"));
//     return c;
//   });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  int hash = 0;  // Animator::StringToHash(name)
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// What a state plays. Every motion is a procedural pose of the box rig (or of a door leaf), and
// some also move the root (see `rootMotion`).
enum class MotionType {
  None,             // touches no bone
  Idle,             // breathing sway
  Walk,             // gait at walking amplitude; stride rate from `speedParameter`
  Run,              // gait at running amplitude
  WalkRun,          // gait blended from walk to run by `speedParameter`
  TurnOnSpot,       // small stepping while the root turns by `turnParameter`
  PlantNTurnLeft,   // one planted foot, body twisting left
  PlantNTurnRight,  // one planted foot, body twisting right
  Dizzy,            // staggering, head wobble, hands to the head
  Catch,            // both arms reaching forward
  WeaponHold,       // right arm forward, left arm supporting (arm bones only)
  WeaponShoot,      // the hold with a recoil kick at the start of each cycle
  DoorClosed,       // the "Leaf" bone at rest
  DoorOpen,         // the "Leaf" bone turned `amount` degrees about its own up axis (the hinge)
};

struct AnimatorState {
  std::string name;  // short name ("Idle"); the full name is "<state machine>.<name>"
  MotionType motion = MotionType::None;
  float speed = 1.f;     // playback multiplier
  float length = 1.f;    // seconds per cycle at speed 1 for motions without a stride rate
  bool loop = true;      // false: normalized time stops at 1
  float amount = 1.f;    // motion-specific size (door: opening angle in degrees)
  std::string speedParameter;  // float parameter in m/s (gait rate and forward root motion)
  std::string turnParameter;   // float parameter in degrees per second (turning root motion)
  bool rootMotion = false;     // this state moves the root (forward by speed, turning by turn rate)
};

struct Condition {
  enum class Mode { IsTrue, IsFalse, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::IsTrue;
  float threshold = 0.f;

  // Bool true, or trigger set (a transition that fires consumes the trigger).
  static Condition IsTrue(std::string p) { return {std::move(p), Mode::IsTrue, 0.f}; }
  static Condition Trigger(std::string p) { return {std::move(p), Mode::IsTrue, 0.f}; }
  static Condition IsFalse(std::string p) { return {std::move(p), Mode::IsFalse, 0.f}; }
  // Float or int compared with the threshold.
  static Condition Greater(std::string p, float t) { return {std::move(p), Mode::Greater, t}; }
  static Condition Less(std::string p, float t) { return {std::move(p), Mode::Less, t}; }
  static Condition Equals(std::string p, int v) { return {std::move(p), Mode::Equals, static_cast<float>(v)}; }
  static Condition NotEqual(std::string p, int v) { return {std::move(p), Mode::NotEqual, static_cast<float>(v)}; }
};

struct AnimatorTransition {
  std::string from;  // short state name; empty: from any state
  std::string to;
  std::vector<Condition> conditions;  // all must hold
  float duration = 0.25f;             // cross-fade in seconds; 0 switches at once
  std::optional<float> exitTime;      // fire only once the source's normalized time reached this
  bool canTransitionToSelf = false;   // any-state transitions only
  // While this cross-fade runs, transitions leaving its destination (and any-state ones) may cut
  // in; the new fade starts from the pose reached so far. Without it a fade always runs to its end.
  bool interruptible = false;

  AnimatorTransition& when(Condition c) {
    conditions.push_back(std::move(c));
    return *this;
  }
  AnimatorTransition& atExitTime(float t) {
    exitTime = t;
    return *this;
  }
  AnimatorTransition& canBeInterrupted() {
    interruptible = true;
    return *this;
  }
};

struct AnimatorLayer {
  std::string name;          // "Base Layer", "Weapon"
  std::string stateMachine;  // prefix of full state names ("Locomotion")
  float defaultWeight = 1.f; // layer 0 always plays at full weight
  std::vector<AnimatorState> states;  // the first is the default state
  std::vector<AnimatorTransition> transitions;  // any-state ones are tried first, then in order

  AnimatorState& addState(std::string name, MotionType motion);
  AnimatorTransition& addTransition(std::string from, std::string to, float duration);
  AnimatorTransition& addAnyStateTransition(std::string to, float duration);
  int stateIndex(std::string_view shortName) const;  // -1 when absent
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  AnimatorController& addFloat(std::string name, float value = 0.f);
  AnimatorController& addInt(std::string name, int value = 0);
  AnimatorController& addBool(std::string name, bool value = false);
  AnimatorController& addTrigger(std::string name);
  AnimatorLayer& addLayer(std::string name, std::string stateMachine, float weight = 1.f);
  const AnimatorParameter* parameter(std::string_view name) const;

  // Names every dangling state or parameter reference; empty when the controller is sound.
  std::vector<std::string> validate() const;
};

// Controllers by name. Built-ins: "Humanoid", "Neighbor", "Door".
class AnimatorControllers {
 public:
  using Builder = std::function<AnimatorController()>;
  // Registers (or replaces) a builder; it runs once, on the first Find of its name.
  static void Register(std::string name, Builder builder);
  // Null for an unknown name or a controller that failed validation (logged once).
  static std::shared_ptr<const AnimatorController> Find(std::string_view name);
  // Registered names, sorted (for content checks and messages).
  static std::vector<std::string> Names();
};

}  // namespace hh
