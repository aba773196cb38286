/*
 * Runs up to three independent effects in each frame, behind one master switch. Floating and
 * scaling keep separate timers, which advance only while their effect is on, so a paused effect
 * resumes partway through its leg.
 */
#include "samples/animation_script.h"

#include "platform/reflect.h"
#include "platform/time.h"

namespace hh {

void AnimationScript::Update() {
  if (!isAnimated) return;
  float dt = Time::deltaTime();

  // Scaled by frame time: an angle of (0, 90, 0) at speed 2 turns 180 degrees per second.
  if (isRotating) transform().rotate(rotationAngle * rotationSpeed * dt, true);

  if (isFloating) {
    floatTimer += dt;
    // A fixed distance per frame, so a leg covers more ground at a higher frame rate.
    transform().translate(vec3::forward * floatSpeed, true);
    if (floatTimer >= floatRate) {
      if (floatGoingUp) {
        floatGoingUp = false;
        floatTimer = 0.f;
        floatSpeed = -floatSpeed;
      } else {
        floatGoingUp = true;
        floatTimer = 0.f;
      }
    }
  }

  if (isScaling) {
    scaleTimer += dt;
    Vec3 target = scalingUp ? endScale : startScale;
    // Blends from the current scale, so the change slows near the target: at scaleSpeed 2, a 0.1 s
    // frame closes 20% of the gap. The clamp keeps a long frame from overshooting.
    transform().setLocalScale(Lerp(transform().localScale(), target, Clamp01(scaleSpeed * dt)));
    // A leg ends by time, not on arrival, so a low scaleSpeed turns back early.
    if (scaleTimer >= scaleRate) {
      scaleTimer = 0.f;
      scalingUp = !scalingUp;
    }
  }
}

HH_COMPONENT(AnimationScript) {
  r.field("isAnimated", &AnimationScript::isAnimated);
  r.field("isRotating", &AnimationScript::isRotating);
  r.field("isFloating", &AnimationScript::isFloating);
  r.field("isScaling", &AnimationScript::isScaling);
  r.field("rotationAngle", &AnimationScript::rotationAngle);
  r.field("rotationSpeed", &AnimationScript::rotationSpeed);
  r.field("floatSpeed", &AnimationScript::floatSpeed);
  r.field("floatGoingUp", &AnimationScript::floatGoingUp);
  r.field("floatRate", &AnimationScript::floatRate);
  r.field("floatTimer", &AnimationScript::floatTimer);
  r.field("startScale", &AnimationScript::startScale);
  r.field("endScale", &AnimationScript::endScale);
  r.field("scalingUp", &AnimationScript::scalingUp);
  r.field("scaleSpeed", &AnimationScript::scaleSpeed);
  r.field("scaleRate", &AnimationScript::scaleRate);
  r.field("scaleTimer", &AnimationScript::scaleTimer);
}

}  // namespace hh
