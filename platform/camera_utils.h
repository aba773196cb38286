// Camera motion helpers for a first-person view: a curve-driven head bob, a landing dip and a
// field-of-view kick. Plain objects owned by a component (fields of the player controller); their
// tuning is readable from scene files. Main thread only.
//
// Routines returned here capture the helper by address: the owner starts them with its own
// startCoroutine, so they end with the owner, and the helper must not move while one runs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gameobject.h"
#include "platform/math.h"
#include "platform/reflect.h"
#include "platform/routine.h"

namespace hh {

struct Keyframe {
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;   // slope (value per unit time) arriving at the key
  float outTangent = 0.f;  // slope leaving it
};

// A value over time through keyframes, cubic Hermite between them. Outside its keys it holds the
// end values (Clamp) or repeats (Loop, for cycles: the last key should equal the first).
class AnimationCurve {
 public:
  enum class Wrap { Clamp, Loop };

  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keys, Wrap wrap);
  // Keys through (time, value) points with tangents chosen for a smooth curve (seamless for Loop).
  static AnimationCurve Smooth(const std::vector<Vec2>& points, Wrap wrap);
  // From (t0, v0) to (t1, v1), easing out of the first and into the second.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float evaluate(float t) const;  // 0 for a curve without keys
  float startTime() const { return keys_.empty() ? 0.f : keys_.front().time; }
  float duration() const { return keys_.empty() ? 0.f : keys_.back().time - keys_.front().time; }
  const std::vector<Keyframe>& keys() const { return keys_; }
  Wrap wrap() const { return wrap_; }

  // Fills in smooth tangents for the keys at `indices` (the others keep theirs).
  void smoothTangents(const std::vector<std::size_t>& indices);

 private:
  std::vector<Keyframe> keys_;
  Wrap wrap_ = Wrap::Clamp;
};

// In scene files:  {wrap: loop, keys: [[0, 0], [0.25, 1], [0.5, 0]]}  or just the list of keys.
// A key is [time, value] (smooth tangents) or [time, value, inTangent, outTangent]; times must
// increase.
template <>
struct FieldTraits<AnimationCurve> {
  static void read(const FieldNode& n, AnimationCurve& v, LoadContext& ctx);
  static void write(FieldWriter& w, const AnimationCurve& v);
};

// Head bob: the camera sways sideways and bobs up and down as the body walks. One step of the
// walk (baseInterval of the step cycle) is one vertical bob; a sideways sway takes
// `stepsPerSway` steps (left foot, right foot). The step phase advances by
// speed x deltaTime / baseInterval, so at a given speed the vertical bob repeats every
// baseInterval / speed seconds.
struct HeadBob {
  using hh_reflected_struct = HeadBob;

  float horizontalRange = 0.03f;  // metres of sideways sway at the curve's extremes
  float verticalRange = 0.045f;   // metres of up and down
  float stepsPerSway = 2.f;
  AnimationCurve bobCurve = DefaultCurve();  // one cycle over its duration, Loop

  // Takes the camera's local position as the rest position. `baseInterval` > 0.
  void setup(Transform* camera, float baseInterval);
  // The camera's local position for this moment of the bob, advancing the phase by speed x the
  // frame's (or fixed step's) delta time. Does not move the camera.
  Vec3 doHeadBob(float speed);
  Vec3 doHeadBob(float speed, float deltaTime);
  // Back to the start of a step: offsets 0.
  void reset() { stepPhase_ = swayPhase_ = 0.f; }
  float stepPhase() const { return stepPhase_; }  // 0..1 through the current step
  const Vec3& restPosition() const { return origin_; }

  static AnimationCurve DefaultCurve();

 private:
  Transform* camera_ = nullptr;
  Vec3 origin_{0.f};
  float interval_ = 1.f;
  float stepPhase_ = 0.f;  // 0..1 through one step (vertical bob)
  float swayPhase_ = 0.f;  // 0..1 through one sideways sway
};

// Landing dip: after a landing the camera sinks by up to `bobAmount` and comes back, over
// `bobDuration` seconds of game time. offset() is the current depth (>= 0; subtract it from the
// camera's height), 0 when idle. Starting it again while it runs restarts the dip.
struct LandingBob {
  using hh_reflected_struct = LandingBob;

  float bobDuration = 0.25f;  // seconds
  float bobAmount = 0.08f;    // metres

  Routine doBobCycle();
  float offset() const { return offset_; }

 private:
  float offset_ = 0.f;
  std::uint64_t run_ = 0;
};

// Field-of-view kick: widens the view by `fovIncrease` degrees (running feels faster) and
// narrows it back. The camera lives with the renderer, so the kick reaches it through a getter
// and a setter of its vertical field of view in degrees; setup() remembers the original value.
// kickUp and kickDown may interrupt each other; the view continues from where it is.
struct FovKick {
  using hh_reflected_struct = FovKick;

  float fovIncrease = 4.f;       // degrees
  float timeToIncrease = 0.4f;   // seconds of game time
  float timeToDecrease = 0.5f;
  AnimationCurve increaseCurve = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);

  void setup(std::function<float()> getFov, std::function<void(float)> setFov);
  float originalFov() const { return original_; }
  Routine fovKickUp();
  Routine fovKickDown();

 private:
  void apply();
  std::function<float()> get_;
  std::function<void(float)> set_;
  float original_ = 60.f;
  float progress_ = 0.f;  // 0: original view, 1: fully kicked
  std::uint64_t run_ = 0;
};

}  // namespace hh
