// Small components of the engine sandbox: a plain first-person walker (no stamina, no game rules),
// a trigger that lights a lamp, a walker between points on the navigation mesh, a key help label
// and keys that request each kind of ad.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace hh {

class CharacterController;
class NavMeshAgent;

class SandboxWalker : public Component {
 public:
  float walkSpeed = 4.2f;     // m/s
  float runSpeed = 7.f;       // m/s with Shift
  float jumpSpeed = 5.f;      // m/s at take-off
  float lookSpeed = 4.f;      // degrees per unit of look axis per frame
  float pushFactor = 0.8f;    // a pushed body is brought up to this share of the walking speed
  Ref<GameObject> head;       // the camera object: pitch turns it, yaw turns the body

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;

 private:
  CharacterController* motor_ = nullptr;
  float pitch_ = 0.f;
  float verticalSpeed_ = 0.f;
  float intendedSpeed_ = 0.f;
  bool jumpRequested_ = false;
};

class LightUpTrigger : public Component {
 public:
  Ref<GameObject> lamp;  // switched on while something is inside
  int inside = 0;

  void Start() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

class PointWalker : public Component {
 public:
  std::vector<Ref<GameObject>> points;
  int next = 0;
  float arriveDistance = 0.4f;

  void Update() override;
};

class HelpLabel : public Component {
 public:
  std::string text;
  void OnGUI() override;
};

class AdTryKeys : public Component {
 public:
  void Update() override;
};

}  // namespace hh
