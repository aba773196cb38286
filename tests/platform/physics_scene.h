// Small scenes for the physics tests: boxes, bodies, a walking motor and a recorder of notices.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/time.h"

namespace hh::test {

inline GameObject* MakeBox(Engine& e, const std::string& name, Vec3 pos, Vec3 size, Quat rot = QuatIdentity()) {
  GameObject* go = e.createGameObject(name);
  go->transform().setPosition(pos);
  go->transform().setRotation(rot);
  go->addComponent<BoxCollider>()->size = size;
  return go;
}

// A wide floor whose top is at `top`.
inline GameObject* MakeFloor(Engine& e, float top = 0.f, Vec3 size = Vec3(40.f, 1.f, 40.f), Vec3 at = Vec3(0.f)) {
  return MakeBox(e, "Floor", Vec3(at.x, top - size.y * 0.5f, at.z), size);
}

inline Rigidbody* MakeBody(Engine& e, const std::string& name, Vec3 pos, Vec3 size, float mass = 1.f) {
  GameObject* go = MakeBox(e, name, pos, size);
  Rigidbody* rb = go->addComponent<Rigidbody>();
  rb->mass = mass;
  return rb;
}

// Records trigger and contact notices on its object as "enter:Name" / "exit:Name".
class Recorder : public Component {
 public:
  std::vector<std::string> events;
  std::vector<ControllerColliderHit> hits;
  void OnTriggerEnter(Collider* other) override { events.push_back("enter:" + other->gameObject()->name()); }
  void OnTriggerExit(Collider* other) override { events.push_back("exit:" + other->gameObject()->name()); }
  void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
  int count(const std::string& ev) const {
    int n = 0;
    for (auto& s : events) n += s == ev;
    return n;
  }
};

// Drives a motor the way a player does: a horizontal velocity from "input", gravity applied by the
// caller while airborne, a small downward push while grounded.
class Walker : public Component {
 public:
  Vec3 walk{0.f};   // m/s, horizontal
  float vy = 0.f;   // m/s
  float jump = 0.f;  // m/s upward, taken at the next grounded step
  bool gravity = true;
  CollisionFlags seen = CollisionFlags::None;  // every flag any step returned
  bool everAirborne = false;
  void FixedUpdate() override {
    auto* cc = getComponent<CharacterController>();
    float dt = Time::deltaTime();
    if (gravity) {
      if (cc->isGrounded()) vy = jump > 0.f ? jump : -1.f, jump = 0.f;
      else vy += Physics::gravity().y * dt;
    }
    seen |= cc->Move(Vec3(walk.x, vy, walk.z) * dt);
    if (!cc->isGrounded()) everAirborne = true;
  }
};

struct Player {
  GameObject* go;
  CharacterController* cc;
  Walker* walker;
  Recorder* recorder;
};

// A 2 m tall, 0.5 m radius motor whose feet stand at `feet`.
inline Player MakePlayer(Engine& e, Vec3 feet, const std::string& name = "Player") {
  GameObject* go = e.createGameObject(name);
  go->transform().setPosition(feet + Vec3(0.f, 1.f, 0.f));
  auto* cc = go->addComponent<CharacterController>();
  return {go, cc, go->addComponent<Walker>(), go->addComponent<Recorder>()};
}

// Height of the surface the motor stands on: the capsule keeps its skin width above it.
inline float Feet(const Player& p) { return p.go->transform().position().y - 1.f - p.cc->skinWidth; }

inline void Simulate(Engine& e, float seconds) {
  int frames = static_cast<int>(seconds * 60.f + 0.5f);
  for (int i = 0; i < frames; ++i) e.step(1.0 / 60.0);
}

}  // namespace hh::test
