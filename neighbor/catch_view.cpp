/*
 * Turns the main camera towards the neighbor's head while the component is enabled. OnEnable
 * stores the starting rotation and restarts the clock, and LateUpdate blends from that stored
 * rotation to a target recomputed from the current positions.
 */
#include "neighbor/catch_view.h"

#include "platform/anim/animator.h"
#include "platform/reflect.h"
#include "platform/render/camera.h"
#include "platform/time.h"

namespace hh {

namespace {
void SetCatch(const Ref<GameObject>& neighbor, bool on) {
  if (!neighbor) return;
  if (auto* a = neighbor->getComponent<Animator>(); a && a->HasParameter("Catch")) a->SetBool("Catch", on);
}
}  // namespace

void CatchView::OnEnable() {
  elapsed_ = 0.f;
  if (Camera* cam = Camera::main()) from_ = cam->transform().rotation();
  SetCatch(neighbor, true);
}

void CatchView::OnDisable() { SetCatch(neighbor, false); }

// Late, so the view turn wins over whatever turned the camera this frame.
void CatchView::LateUpdate() {
  Camera* cam = Camera::main();
  if (!cam || !neighbor) return;
  elapsed_ += Time::deltaTime();
  const Vec3 head = neighbor->transform().position() + vec3::up * headHeight;
  const Vec3 look = head - cam->transform().position();
  // A camera practically at the head gives no usable direction, so the view stays as it is for
  // this frame.
  if (glm::length(look) < 1e-3f) return;
  // With turnSeconds 0.5, t is 0.5 after 0.25 s; zero or less goes straight to the target.
  const float t = turnSeconds > 0.f ? elapsed_ / turnSeconds : 1.f;
  cam->transform().setRotation(Slerp(from_, LookRotation(look), t));
}

HH_COMPONENT(CatchView) {
  r.field("neighbor", &CatchView::neighbor);
  r.field("turnSeconds", &CatchView::turnSeconds);
  r.field("headHeight", &CatchView::headHeight);
}

}  // namespace hh
