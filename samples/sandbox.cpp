/*
 * Holds several components that work independently of each other. The walker samples look and jump
 * in Update but moves in FixedUpdate; jumpRequested_ carries a press across, and intendedSpeed_
 * carries the wanted speed to the collision callback. The trigger keeps a count of what is inside,
 * and the point walker keeps an index that wraps around its list.
 */
#include "samples/sandbox.h"

#include "ads/ads_init.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui/gui.h"

namespace hh {

// SandboxWalker ------------------------------------------------------------------------------

void SandboxWalker::Start() {
  motor_ = getComponent<CharacterController>();
  Input::SetCursorCaptured(true);
}

void SandboxWalker::Update() {
  if (Input::GetKeyDown("escape")) Input::SetCursorCaptured(!Input::CursorCaptured());
  float yaw = CrossPlatformInput::GetAxis("Horizontal1") * lookSpeed;
  // The clamp stops 5 degrees short of vertical, so the view cannot tip over backwards.
  pitch_ = std::clamp(pitch_ - CrossPlatformInput::GetAxis("Vertical1") * lookSpeed, -85.f, 85.f);
  // Yaw turns the body, so movement follows the view; pitch stays on the head and leaves the
  // walking direction level.
  transform().setLocalRotation(transform().localRotation() * AngleAxis(yaw, vec3::up));
  if (head) head->transform().setLocalRotation(AngleAxis(pitch_, vec3::right));
  // Latched, because a press lasts one frame and that frame may contain no fixed step.
  if (CrossPlatformInput::GetButtonDown("Jump")) jumpRequested_ = true;
}

void SandboxWalker::FixedUpdate() {
  if (!motor_) return;
  float dt = Time::fixedDeltaTime();
  Vec2 in(CrossPlatformInput::GetAxis("Horizontal"), CrossPlatformInput::GetAxis("Vertical"));
  // Diagonal input (1, 1) has length 1.41 and is cut to 1; shorter input keeps its length and
  // walks slower.
  if (glm::dot(in, in) > 1.f) in = glm::normalize(in);
  float speed = Input::GetKey("left shift") ? runSpeed : walkSpeed;
  Vec3 move = (transform().forward() * in.y + transform().right() * in.x) * speed;
  // Measured before the vertical speed is added, so falling does not strengthen a push.
  intendedSpeed_ = glm::length(move);
  if (motor_->isGrounded()) {
    verticalSpeed_ = -2.f;  // keeps the capsule on slopes and steps
    if (jumpRequested_) verticalSpeed_ = jumpSpeed;
  } else {
    // Twice the world's gravity: at -9.81, a 0.02 s step changes the speed by about -0.39 m/s.
    verticalSpeed_ += Physics::gravity().y * 2.f * dt;
  }
  // Dropped in the air too, so a press before landing is not saved up.
  jumpRequested_ = false;
  move.y = verticalSpeed_;
  motor_->Move(move * dt);
}

void SandboxWalker::OnControllerColliderHit(const ControllerColliderHit& hit) {
  Rigidbody* body = hit.rigidbody;
  // A mostly downward move means standing on the body, which must not shove it.
  if (!body || body->isKinematic || hit.moveDirection.y < -0.5f) return;
  // The capsule is stopped by what it pushes, so its own velocity says little: bring the body up
  // to a share of the speed the walker wants, along the push, and no faster.
  Vec3 push = Normalized(Vec3(hit.moveDirection.x, 0.f, hit.moveDirection.z));
  float along = glm::dot(body->velocity(), push);
  float wanted = intendedSpeed_ * pushFactor;
  // With 4.2 m/s wanted and a share of 0.8 the goal is 3.36; a body already moving at 3 gains
  // 0.36, whatever its mass.
  if (along < wanted) body->AddForceAtPosition(push * (wanted - along), hit.point, ForceMode::VelocityChange);
}

// LightUpTrigger -----------------------------------------------------------------------------

void LightUpTrigger::Start() {
  if (lamp) lamp->setActive(false);
}

void LightUpTrigger::OnTriggerEnter(Collider*) {
  // Only the first arrival switches the lamp; later ones just raise the count.
  if (++inside == 1 && lamp) lamp->setActive(true);
}

void LightUpTrigger::OnTriggerExit(Collider*) {
  // With two inside, the first exit leaves 1 and the lamp stays lit. The guard keeps an unmatched
  // exit from taking the count below zero.
  if (inside > 0 && --inside == 0 && lamp) lamp->setActive(false);
}

// PointWalker ----------------------------------------------------------------------------------

void PointWalker::Update() {
  auto* agent = getComponent<NavMeshAgent>();
  if (!agent || points.empty()) return;
  // The index is a public field, so it is pulled into range before use; the empty list has already
  // returned.
  next = std::clamp(next, 0, static_cast<int>(points.size()) - 1);
  GameObject* target = points[static_cast<std::size_t>(next)];
  if (!target) return;
  // Set every frame, so a point that moves is still followed.
  agent->setDestination(target->transform().position());
  if (!agent->pathPending() && agent->remainingDistance() <= arriveDistance)
    next = (next + 1) % static_cast<int>(points.size());
}

// HelpLabel ------------------------------------------------------------------------------------

void HelpLabel::OnGUI() {
  int h = Screen::height();
  GUIStyle style;
  // Sized from the screen height: 1080 pixels give a 27 pixel font.
  style.fontSize = static_cast<float>(h) * 0.025f;
  style.alignment = TextAnchor::UpperRight;
  style.color = Vec4(1.f, 1.f, 1.f, 0.9f);
  // The rectangle ends at 98% of the width, which leaves right-aligned text a 2% margin.
  GUI::Label(Rect{0.f, static_cast<float>(h) * 0.02f, static_cast<float>(Screen::width()) * 0.98f, static_cast<float>(h)}, text, style);
}

// AdTryKeys --------------------------------------------------------------------------------------

void AdTryKeys::Update() {
  ADSInit* ads = ADSInit::instance;
  // Without an ad manager the keys do nothing.
  if (!ads) return;
  if (Input::GetKeyDown("1")) ads->ShowSimpleAd();
  if (Input::GetKeyDown("2")) ads->ShowRewardedVideo();
  if (Input::GetKeyDown("3")) ads->ShowBanner();
  if (Input::GetKeyDown("4")) ads->HideBanner();
}

HH_COMPONENT(SandboxWalker) {
  r.field("walkSpeed", &SandboxWalker::walkSpeed);
  r.field("runSpeed", &SandboxWalker::runSpeed);
  r.field("jumpSpeed", &SandboxWalker::jumpSpeed);
  r.field("lookSpeed", &SandboxWalker::lookSpeed);
  r.field("pushFactor", &SandboxWalker::pushFactor);
  r.field("head", &SandboxWalker::head);
}
HH_COMPONENT(LightUpTrigger) {
  r.field("lamp", &LightUpTrigger::lamp);
  r.field("inside", &LightUpTrigger::inside);
}
HH_COMPONENT(PointWalker) {
  r.field("points", &PointWalker::points);
  r.field("next", &PointWalker::next);
  r.field("arriveDistance", &PointWalker::arriveDistance);
}
HH_COMPONENT(HelpLabel) { r.field("text", &HelpLabel::text); }
HH_COMPONENT(AdTryKeys) {}

}  // namespace hh
