// A humanoid that wanders the navigation mesh: it walks to a random reachable point, waits a
// moment and picks the next. The navigation agent plans; the animation moves and turns the body
// (root motion). About half of them carry a weapon and fire "shoot" at random.
#pragma once

#include <memory>

#include "platform/anim/animator.h"
#include "platform/component.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene.h"

namespace hh {

// Turns a wanted speed and turning direction into the locomotion parameters, with damping that
// depends on the state the controller is in.
class LocomotionDriver {
 public:
  explicit LocomotionDriver(Animator* controller);
  virtual ~LocomotionDriver() = default;

  // speed in units per second; direction in degrees, positive to the right. Reads the frame
  // time, so call it from a frame step. Virtual so a character can be driven by another scheme.
  virtual void Drive(float speed, float direction);

  Animator* animController;
  int speedId;
  int angularSpeedId;
  int directionId;
  float speedDampTime = 0.1f;
  float angularSpeedDampTime = 0.25f;
  float directionResponseTime = 0.2f;
};

class Agent : public Component {
 public:
  std::shared_ptr<const Prefab> weaponTemplate;
  Ref<NavMeshAgent> navAgent;
  Ref<Animator> animController;
  std::unique_ptr<LocomotionDriver> locomotion;
  bool awaitingDestination = false;
  bool isArmed = false;

  void Start() override;
  void Update() override;
  void OnAnimatorMove() override;

  void PickRandomDestination();
};

}  // namespace hh
