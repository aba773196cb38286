// Animator: runs a registered AnimatorController on its object. Parameters are set by game code
// during Update; the AnimationModule steps every enabled animator once a frame after navigation,
// poses the rig's bones (child objects found by name) and hands root motion to the owner through
// OnAnimatorMove. Main thread only.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/pose.h"
#include "platform/component.h"

namespace hh {

struct AnimatorStateInfo {
  int fullPathHash = 0;   // StringToHash("Locomotion.Idle")
  int shortNameHash = 0;  // StringToHash("Idle")
  std::string fullName;   // "Locomotion.Idle"; empty when the layer does not exist
  float normalizedTime = 0.f;  // cycles played: the whole part counts loops, 1 ends a one-shot
  float length = 0.f;     // seconds per cycle at the current parameters
  // Full name ("Locomotion.Idle") or short name ("Idle").
  bool IsName(std::string_view name) const;
};

class Animator : public Component {
 public:
  // Fields ------------------------------------------------------------------------------
  std::string controller;        // registered controller name ("Humanoid", "Neighbor", "Door")
  bool applyRootMotion = false;  // move the object itself when no component handles OnAnimatorMove
  float speed = 1.f;             // playback multiplier (negative reads as 0)
  Ref<GameObject> rigRoot;       // where bones are looked up; null: this object
  std::string rig;               // "Humanoid": build a box rig under the rig root if it has none
  float rigHeight = 1.8f;        // metres, for a built rig

  // Stable 32-bit hash of a parameter or state name (FNV-1a); the same in every run.
  static int StringToHash(std::string_view name);

  // Parameters, by name or hash. Unknown names log one warning each and read as 0/false.
  void SetFloat(std::string_view name, float value);
  void SetFloat(int hash, float value);
  // Damped update: the value follows `value` as a critically damped spring whose step response is
  // 1 - (1 + 2t/dampTime) e^(-2t/dampTime) (59 % after one damp time, 91 % after two), advanced
  // by `deltaTime` seconds. A damp time of 0 sets the value at once; a huge one freezes it.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetFloat(int hash, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  float GetFloat(int hash) const;
  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int hash) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int hash) const;
  // A trigger stays set until a transition that tests it fires (or ResetTrigger).
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);
  bool HasParameter(std::string_view name) const;

  // States ------------------------------------------------------------------------------
  int layerCount() const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being faded to; empty name when not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  // Jumps to a state at once (full or short name), cancelling any transition.
  void Play(std::string_view stateName, int layer = 0);
  // Layer 0 always plays at full weight; higher layers override the bones they drive by weight.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Rig -----------------------------------------------------------------------------------
  // The bone object of that name under the rig root; null when the rig has none.
  Transform* GetBoneTransform(HumanBodyBones bone);
  // Forgets the bound bones and their rest placements; the next step binds again.
  void Rebind();

  // Root motion of the last step (world frame) ----------------------------------------------
  Vec3 deltaPosition() const { return deltaPosition_; }
  Quat deltaRotation() const { return deltaRotation_; }
  // The object's rotation with this step's turn applied.
  Quat rootRotation() const { return rootRotation_; }
  Vec3 rootPosition() const { return rootPosition_; }
  // deltaPosition over the frame time (m/s).
  Vec3 velocity() const { return velocity_; }

  // Null until the controller name resolves.
  const AnimatorController* runtimeController() const;

  // One animation step of `dt` seconds (scaled by `speed`): transitions, state times, the bones'
  // pose and this step's root motion. Returns false, changing nothing but zeroing the root motion,
  // when there is no controller or the step is 0. The AnimationModule calls it once a frame.
  bool advance(float dt);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.f;
    int i = 0;
    bool b = false;
    float velocity = 0.f;  // of the damped spring
  };
  struct LayerState {
    int current = 0;
    float currentTime = 0.f;
    int next = -1;
    float nextTime = 0.f;
    float transitionTime = 0.f;
    float transitionDuration = 0.f;
    bool interruptible = false;  // of the running transition
    float weight = 1.f;
    // A fade that cut into another starts from the pose that one had reached.
    bool fromSnapshot = false;
    Pose snapshot;
    RootVelocity snapshotRoot;
    Pose lastPose;
    RootVelocity lastRoot;
  };
  struct Bone {
    Ref<GameObject> object;
    Quat rest{1.f, 0.f, 0.f, 0.f};
    Vec3 restPosition{0.f};
  };
  class Params;

  bool resolve() const;
  int paramIndex(std::string_view name) const;
  int paramIndex(int hash) const;
  void warnMissing(std::string_view what) const;
  void setFloatAt(int idx, float value, float dampTime, float deltaTime);
  void ensureBound();
  bool conditionsHold(const AnimatorTransition& t) const;
  void consumeTriggers(const AnimatorTransition& t);
  const AnimatorTransition* pickTransition(const AnimatorLayer& l, int state, float time) const;
  void stepLayer(int li, float dt);
  void sampleLayer(int li, Pose& pose, RootVelocity& root);
  AnimatorStateInfo info(int layer, int state, float time) const;

  mutable std::shared_ptr<const AnimatorController> ctrl_;
  mutable std::string resolvedName_;
  mutable bool missingLogged_ = false;
  mutable std::vector<Value> values_;
  mutable std::vector<LayerState> layers_;
  mutable std::unordered_map<int, int> byHash_;
  mutable std::set<std::string, std::less<>> warned_;

  std::vector<Bone> bones_;
  bool bound_ = false;

  Vec3 deltaPosition_{0.f};
  Quat deltaRotation_{1.f, 0.f, 0.f, 0.f};
  Quat rootRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 rootPosition_{0.f};
  Vec3 velocity_{0.f};
};

}  // namespace hh
