/*
 * Chooses the target in Update and places the camera in LateUpdate, so a character moved during
 * Update is followed in the same frame. Heading and height are eased from the camera's own
 * transform, which therefore holds the smoothing state.
 */
#include "samples/camera_follow.h"

#include "platform/input/input.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace hh {

void CameraFollow::Start() {
  // An index outside the list leaves the target as it was set, so a single target works without a
  // list.
  if (targetIndex >= 0 && targetIndex < static_cast<int>(targets.size())) target = targets[static_cast<std::size_t>(targetIndex)];
}

void CameraFollow::Update() {
  if (!Input::GetKeyDown("space") || targets.empty()) return;
  ++targetIndex;
  if (targetIndex >= static_cast<int>(targets.size())) targetIndex = 0;
  target = targets[static_cast<std::size_t>(targetIndex)];
}

void CameraFollow::LateUpdate() {
  if (!target) return;
  float dt = Time::deltaTime();
  Transform& t = target->transform();
  float wantedHeading = t.eulerAngles().y;
  float wantedHeight = t.position().y + height;

  float heading = transform().eulerAngles().y;
  float h = transform().position().y;
  // The shorter arc: from 350 to 10 degrees goes through 0, not back through 180.
  heading += DeltaAngle(heading, wantedHeading) * Clamp01(rotationDamping * dt);
  // At damping 2, a 0.02 s frame closes 4% of the gap.
  h += (wantedHeight - h) * Clamp01(heightDamping * dt);

  // The horizontal distance is not smoothed; only the angle around the target lags.
  Vec3 pos = t.position() - (AngleAxis(heading, vec3::up) * vec3::forward) * distance;
  pos.y = h;
  transform().setPosition(pos);
  transform().lookAt(t.position());
}

HH_COMPONENT(CameraFollow) {
  r.field("target", &CameraFollow::target);
  r.field("targets", &CameraFollow::targets);
  r.field("distance", &CameraFollow::distance);
  r.field("height", &CameraFollow::height);
  r.field("heightDamping", &CameraFollow::heightDamping);
  r.field("rotationDamping", &CameraFollow::rotationDamping);
  r.field("targetIndex", &CameraFollow::targetIndex);
}

}  // namespace hh
