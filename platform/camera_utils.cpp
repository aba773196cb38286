/*
 * Evaluates keyframed curves and uses them, with a fixed smoothstep for the landing dip, to
 * compute camera offsets and field of view. Curves are sorted on construction so that evaluation
 * can search them. The caller steps the head bob, while the dip and the kick are coroutines
 * advancing once per frame; each start takes a new run number, and an older run ends when it
 * resumes and finds the number changed.
 */
#include "platform/camera_utils.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"

namespace hh {

// AnimationCurve ---------------------------------------------------------------------------

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Wrap wrap) : keys_(std::move(keys)), wrap_(wrap) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Smooth(const std::vector<Vec2>& points, Wrap wrap) {
  std::vector<Keyframe> k;
  for (const Vec2& p : points) k.push_back({p.x, p.y, 0.f, 0.f});
  AnimationCurve c(std::move(k), wrap);
  std::vector<std::size_t> all(c.keys_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  c.smoothTangents(all);
  return c;
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}}, Wrap::Clamp);
}

void AnimationCurve::smoothTangents(const std::vector<std::size_t>& indices) {
  const std::size_t n = keys_.size();
  if (n < 2) {
    for (auto& k : keys_) k.inTangent = k.outTangent = 0.f;
    return;
  }
  const float len = duration();
  for (std::size_t i : indices) {
    if (i >= n) continue;
    float slope;
    if (i > 0 && i + 1 < n) {
      slope = (keys_[i + 1].value - keys_[i - 1].value) / (keys_[i + 1].time - keys_[i - 1].time);
    } else if (wrap_ == Wrap::Loop && n > 2 && len > 0.f) {
      // The ends of a loop are one point: take the neighbours across the seam.
      const Keyframe& before = keys_[n - 2];
      const Keyframe& after = keys_[1];
      // Adds the first and last segments: in the default bob curve 0.25 + 0.25 = 0.5, and the rise
      // from -1 to 1 gives both ends slope 4.
      float span = (after.time - keys_[0].time) + (keys_[n - 1].time - before.time);
      slope = (after.value - before.value) / span;
    } else if (i == 0) {
      slope = (keys_[1].value - keys_[0].value) / (keys_[1].time - keys_[0].time);
    } else {
      slope = (keys_[n - 1].value - keys_[n - 2].value) / (keys_[n - 1].time - keys_[n - 2].time);
    }
    // Neighbours at the same time divide by zero; a flat tangent keeps infinity and NaN out of
    // evaluate().
    if (!std::isfinite(slope)) slope = 0.f;
    keys_[i].inTangent = keys_[i].outTangent = slope;
  }
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0.f;
  if (keys_.size() == 1) return keys_.front().value;
  const float start = keys_.front().time, len = duration();
  if (wrap_ == Wrap::Loop && len > 0.f) {
    t = start + std::fmod(t - start, len);
    // fmod keeps the sign of its first argument, so times before the start need one more length:
    // with start 0 and length 1, -0.25 becomes 0.75.
    if (t < start) t += len;
  }
  if (t <= start) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The two returns above leave a finite t strictly inside the range, so hi is neither the first
  // key nor the end, and hi - 1 is valid.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *hi;
  const Keyframe& a = *(hi - 1);
  const float dt = b.time - a.time;
  if (dt <= 0.f) return b.value;
  // Tangents are slopes per unit time while s runs 0..1 across the segment, hence the factor dt on
  // them below.
  const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * dt * b.inTangent;
}

void FieldTraits<AnimationCurve>::read(const FieldNode& n, AnimationCurve& v, LoadContext&) {
  FieldNode keysNode = n;
  AnimationCurve::Wrap wrap = AnimationCurve::Wrap::Clamp;
  if (n.isMap()) {
    for (const auto& k : n.keys())
      if (k != "wrap" && k != "keys") n.get(k).fail("unknown curve field '" + k + "' (expected wrap, keys)");
    if (FieldNode w = n.get("wrap"); w.valid()) {
      std::string s = w.asString();
      if (s == "loop") {
        wrap = AnimationCurve::Wrap::Loop;
      } else if (s != "clamp") {
        w.fail("curve wrap must be 'clamp' or 'loop'");
      }
    }
    keysNode = n.get("keys");
    if (!keysNode.valid()) n.fail("a curve needs keys");
  }
  if (!keysNode.isSequence() || keysNode.size() == 0) keysNode.fail("expected a list of curve keys [time, value]");
  std::vector<Keyframe> keys;
  std::vector<std::size_t> autoTangents;
  for (std::size_t i = 0; i < keysNode.size(); ++i) {
    FieldNode k = keysNode[i];
    if (!k.isSequence() || (k.size() != 2 && k.size() != 4))
      k.fail("a curve key is [time, value] or [time, value, inTangent, outTangent]");
    Keyframe kf;
    kf.time = k[0].asFloat();
    kf.value = k[1].asFloat();
    if (k.size() == 4) {
      kf.inTangent = k[2].asFloat();
      kf.outTangent = k[3].asFloat();
    } else {
      // Smoothing needs the keys on both sides, so this one is noted and filled in once the curve
      // is built. Strictly increasing times mean the constructor's sort moves nothing and the
      // index still fits.
      autoTangents.push_back(i);
    }
    if (!std::isfinite(kf.time) || !std::isfinite(kf.value) || !std::isfinite(kf.inTangent) || !std::isfinite(kf.outTangent))
      k.fail("curve keys must be finite numbers");
    if (!keys.empty() && kf.time <= keys.back().time) k[0].fail("curve key times must increase");
    keys.push_back(kf);
  }
  v = AnimationCurve(std::move(keys), wrap);
  v.smoothTangents(autoTangents);
}

// Writes all four numbers per key, so reading the result back takes the tangents as given and does
// not smooth them again.
void FieldTraits<AnimationCurve>::write(FieldWriter& w, const AnimationCurve& v) {
  w.beginObject();
  w.key("wrap");
  w.string(v.wrap() == AnimationCurve::Wrap::Loop ? "loop" : "clamp");
  w.key("keys");
  w.beginArray();
  for (const auto& k : v.keys()) {
    w.beginArray();
    w.number(k.time);
    w.number(k.value);
    w.number(k.inTangent);
    w.number(k.outTangent);
    w.endArray();
  }
  w.endArray();
  w.endObject();
}

// HeadBob ----------------------------------------------------------------------------------

AnimationCurve HeadBob::DefaultCurve() {
  // One smooth swing each way over one unit: 0, up, 0, down, 0.
  return AnimationCurve::Smooth({{0.f, 0.f}, {0.25f, 1.f}, {0.5f, 0.f}, {0.75f, -1.f}, {1.f, 0.f}},
                                AnimationCurve::Wrap::Loop);
}

void HeadBob::setup(Transform* camera, float baseInterval) {
  camera_ = camera;
  origin_ = camera ? camera->localPosition() : Vec3(0.f);
  interval_ = baseInterval > 0.f ? baseInterval : 1.f;
  reset();
}

Vec3 HeadBob::doHeadBob(float speed) { return doHeadBob(speed, Time::deltaTime()); }

Vec3 HeadBob::doHeadBob(float speed, float deltaTime) {
  const float len = bobCurve.duration() > 0.f ? bobCurve.duration() : 1.f;
  const float start = bobCurve.startTime();
  // Evaluate at the phase of this moment, then advance for the next one, so a fresh bob starts at
  // the curve's start (rest).
  float x = bobCurve.evaluate(start + swayPhase_ * len) * horizontalRange;
  float y = bobCurve.evaluate(start + stepPhase_ * len) * verticalRange;
  // With speed 5, deltaTime 0.02 and interval 0.5 this is 0.2 steps: the step phase gains 0.2 and,
  // at two steps per sway, the sway phase 0.1. A negative speed holds both phases.
  const float steps = std::max(0.f, speed) * deltaTime / interval_;
  stepPhase_ = std::fmod(stepPhase_ + steps, 1.f);
  swayPhase_ = std::fmod(swayPhase_ + steps / (stepsPerSway > 0.f ? stepsPerSway : 1.f), 1.f);
  return origin_ + Vec3(x, y, 0.f);
}

// LandingBob -------------------------------------------------------------------------------

Routine LandingBob::doBobCycle() {
  const std::uint64_t me = ++run_;
  // Down quickly (the knees give), back up more slowly.
  const float down = bobDuration * 0.4f, up = bobDuration - down;
  float t = 0.f;
  offset_ = 0.f;
  while (t < bobDuration) {
    float s;
    if (t < down) {
      float x = t / down;
      s = x * x * (3.f - 2.f * x);
    } else {
      float x = (t - down) / up;
      s = 1.f - x * x * (3.f - 2.f * x);
    }
    offset_ = bobAmount * s;
    co_await NextFrame{};
    // Checked before anything else is written, so a replaced run touches neither offset_ nor the
    // reset at the end.
    if (run_ != me) co_return;  // a newer landing took over
    t += Time::deltaTime();
  }
  offset_ = 0.f;
}

// FovKick ----------------------------------------------------------------------------------

void FovKick::setup(std::function<float()> getFov, std::function<void(float)> setFov) {
  get_ = std::move(getFov);
  set_ = std::move(setFov);
  original_ = get_ ? get_() : 60.f;
  progress_ = 0.f;
}

void FovKick::apply() {
  // Builds on the original view each time, so repeated kicks do not add up. Progress 0.25 on the
  // default curve gives 0.15625, so a kick of 4 turns 60 into 60.625.
  if (set_) set_(original_ + increaseCurve.evaluate(progress_) * fovIncrease);
}

Routine FovKick::fovKickUp() {
  const std::uint64_t me = ++run_;
  while (progress_ < 1.f) {
    progress_ = std::min(1.f, progress_ + (timeToIncrease > 0.f ? Time::deltaTime() / timeToIncrease : 1.f));
    apply();
    co_await NextFrame{};
    if (run_ != me) co_return;
  }
}

// Takes the shared progress_ back along the same curve from wherever the rise got to: interrupted
// at 0.5, the return lasts half of timeToDecrease. A time of zero or less finishes in one step.
Routine FovKick::fovKickDown() {
  const std::uint64_t me = ++run_;
  while (progress_ > 0.f) {
    progress_ = std::max(0.f, progress_ - (timeToDecrease > 0.f ? Time::deltaTime() / timeToDecrease : 1.f));
    apply();
    co_await NextFrame{};
    if (run_ != me) co_return;
  }
}

// Registers tuning values alone; the rest position and interval come from setup(), and the phases
// from the running bob.
HH_STRUCT(HeadBob) {
  r.field("horizontalRange", &HeadBob::horizontalRange);
  r.field("verticalRange", &HeadBob::verticalRange);
  r.field("stepsPerSway", &HeadBob::stepsPerSway);
  r.field("bobCurve", &HeadBob::bobCurve);
}

HH_STRUCT(LandingBob) {
  r.field("bobDuration", &LandingBob::bobDuration);
  r.field("bobAmount", &LandingBob::bobAmount);
}

HH_STRUCT(FovKick) {
  r.field("fovIncrease", &FovKick::fovIncrease);
  r.field("timeToIncrease", &FovKick::timeToIncrease);
  r.field("timeToDecrease", &FovKick::timeToDecrease);
  r.field("increaseCurve", &FovKick::increaseCurve);
}

}  // namespace hh
