/*
 * Steers in a loop between planner and animation. Update turns the navigation agent's desired
 * velocity into a speed and a signed angle, LocomotionDriver passes them to the animator, and
 * OnAnimatorMove feeds the resulting root motion back as the navigation agent's velocity. On
 * arrival Update drives zero and schedules PickRandomDestination, while awaitingDestination keeps
 * a second pick from being queued.
 */
#include "samples/agent.h"

#include <cmath>

#include "platform/nav/nav_mesh.h"
#include "platform/random.h"
#include "platform/reflect.h"
#include "platform/time.h"

namespace hh {

// The names are hashed once so that Drive can use ids every frame. The animator is not owned and
// must outlive the driver.
LocomotionDriver::LocomotionDriver(Animator* controller)
    : animController(controller),
      speedId(Animator::StringToHash("Speed")),
      angularSpeedId(Animator::StringToHash("AngularSpeed")),
      directionId(Animator::StringToHash("Direction")) {}

void LocomotionDriver::Drive(float speed, float direction) {
  AnimatorStateInfo state = animController->GetCurrentAnimatorStateInfo(0);
  bool inTransition = animController->IsInTransition(0);
  bool idle = state.IsName("Locomotion.Idle");
  bool turning = state.IsName("Locomotion.TurnOnSpot") || state.IsName("Locomotion.PlantNTurnLeft") ||
                 state.IsName("Locomotion.PlantNTurnRight");
  bool walking = state.IsName("Locomotion.WalkRun");

  // Zero damping applies a value at once, so a start from idle is not delayed.
  float speedDamp = idle ? 0.f : speedDampTime;
  float angularSpeedDamp = (walking || inTransition) ? angularSpeedDampTime : 0.f;
  // While turning the direction must hold still, or the turn animation would chase its own tail.
  float directionDamp = (turning || inTransition) ? 1000000.f : 0.f;

  float dt = Time::deltaTime();
  animController->SetFloat(speedId, speed, speedDamp, dt);
  // Degrees over a response time give a turning rate: 90 degrees at 0.2 s asks for 450 degrees per
  // second.
  animController->SetFloat(angularSpeedId, direction / directionResponseTime, angularSpeedDamp, dt);
  animController->SetFloat(directionId, direction, directionDamp, dt);
}

void Agent::Start() {
  navAgent = getComponent<NavMeshAgent>();
  navAgent->updateRotation = false;  // the animation turns the body
  navAgent->avoidancePriority = Random::Range(0, 100);

  animController = getComponent<Animator>();
  locomotion = std::make_unique<LocomotionDriver>(animController.get());

  if (Random::Range(0, 100) > 50) {
    animController->SetLayerWeight(1, 1.f);
    // Set even when no weapon gets created; Update then still fires the trigger.
    isArmed = true;
    if (weaponTemplate) {
      if (GameObject* weapon = weaponTemplate->instantiate()) {
        weapon->transform().setPosition(transform().position());
        if (Transform* hand = animController->GetBoneTransform(HumanBodyBones::RightHand)) {
          weapon->transform().setParent(hand, true);
          // Local values are relative to the parent, so they are set after parenting.
          weapon->transform().setLocalPosition(Vec3(0.f));
          weapon->transform().setLocalRotation(hand->localRotation() * AngleAxis(-90.f, vec3::up));
        } else {
          // A character without a hand bone still carries it rather than leaving it behind.
          weapon->transform().setParent(&transform(), true);
        }
      }
    }
  }
  PickRandomDestination();
}

void Agent::Update() {
  if (!navAgent || !navAgent->isActiveAndEnabled()) return;

  if (isArmed && Random::Range(0, 100) > 50) animController->SetTrigger("shoot");

  // The remaining distance is not meaningful until the path is computed, so a pending path never
  // counts as arrival.
  bool arrived = !navAgent->pathPending() && navAgent->remainingDistance() <= navAgent->stoppingDistance;
  if (arrived && !awaitingDestination) {
    locomotion->Drive(0.f, 0.f);
    awaitingDestination = true;
    invoke([this] { PickRandomDestination(); }, Random::Range(0.f, 4.f));
    return;
  }
  Vec3 desired = navAgent->desiredVelocity();
  float speed = glm::length(desired);
  // In body space the angle is relative to where the character faces: for an unrotated body,
  // desired (1, 0, 0) gives atan2(1, 0), about 90 degrees to the right.
  Vec3 local = glm::inverse(transform().rotation()) * desired;
  float direction = std::atan2(local.x, local.z) * 180.f / 3.14159f;
  locomotion->Drive(speed, direction);
}

void Agent::PickRandomDestination() {
  // Cleared before the search, so that a failed one still lets Update schedule another.
  awaitingDestination = false;
  int radius = Random::Range(5, 60);
  Vec3 offset = Random::insideUnitSphere() * static_cast<float>(radius);
  Vec3 pos = transform().position();
  // The search works best near the character's own height, so the sample point keeps it.
  Vec3 sample(pos.x + offset.x, pos.y, pos.z + offset.z);
  NavMeshHit hit;
  if (NavMesh::SamplePosition(sample, hit, static_cast<float>(radius), 1) && navAgent && navAgent->isActiveAndEnabled())
    navAgent->setDestination(hit.position);
  // No point within reach: the agent counts as arrived and tries again after its next wait.
}

void Agent::OnAnimatorMove() {
  float dt = Time::deltaTime();
  // A zero frame time would divide by zero below.
  if (!navAgent || !animController || dt <= 0.f) return;
  // Displacement over time gives velocity: 0.05 units in 0.02 s is 2.5 units per second.
  navAgent->setVelocity(animController->deltaPosition() / dt);
  transform().setRotation(animController->rootRotation());
}

HH_COMPONENT(Agent) {
  r.field("weaponTemplate", &Agent::weaponTemplate);
  r.field("navAgent", &Agent::navAgent);
  r.field("animController", &Agent::animController);
  r.field("awaitingDestination", &Agent::awaitingDestination);
  r.field("isArmed", &Agent::isArmed);
}

}  // namespace hh
