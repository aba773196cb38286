// A small level for the neighbor's tests: a floor with its navigation mesh, the player (a
// character motor tagged "Player") and the neighbor built the way the level prefab builds him.
#pragma once

#include <string>

#include "neighbor/neighbor_control.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/time.h"
#include "player/first_person_controller.h"

namespace hh::test {

inline constexpr double kFrame = 1.0 / 60.0;

class NeighborScene {
 public:
  explicit NeighborScene(std::uint64_t seed = 7) {
    Random::InitState(seed);
    geometry.addBox({-20.f, -0.2f, -20.f}, {20.f, 0.f, 20.f});
    engine.module<NavMeshModule>()->build(geometry);
    GameObject* floor = engine.createGameObject("Floor");
    floor->transform().setPosition({0.f, -0.1f, 0.f});
    floor->addComponent<BoxCollider>()->size = Vec3(40.f, 0.2f, 40.f);
  }

  // The player stands with his feet at `at`; his capsule is 1.8 m tall.
  FirstPersonController* addPlayer(const Vec3& at) {
    GameObject* go = engine.createGameObject("Player");
    go->setTag("Player");
    go->setLayer(layers::Player);
    go->transform().setPosition(at);
    auto* cc = go->addComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 1.8f;
    cc->center = Vec3(0.f, 0.9f, 0.f);
    player = go->addComponent<FirstPersonController>();
    return player;
  }

  // The neighbor at `at`, facing `yaw` degrees (0: +Z). Components are added before the brain so
  // its start finds them; the brain starts at the first step.
  NeighborControl* addNeighbor(const Vec3& at, float yaw = 0.f) {
    GameObject* go = engine.createGameObject("Neighbor");
    go->setLayer(layers::Enemy);
    go->transform().setPosition(at);
    go->transform().setRotation(Euler(0.f, yaw, 0.f));
    agent = go->addComponent<NavMeshAgent>();
    agent->speed = 2.f;
    agent->stoppingDistance = 0.3f;
    agent->angularSpeed = 720.f;
    animator = go->addComponent<Animator>();
    animator->controller = "Neighbor";
    go->addComponent<AudioSource>();
    auto* rb = go->addComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    // The volume thrown objects enter.
    auto* volume = go->addComponent<CapsuleCollider>();
    volume->isTrigger = true;
    volume->radius = 0.6f;
    volume->height = 2.f;
    volume->center = Vec3(0.f, 1.f, 0.f);
    GameObject* body = engine.createGameObject("Body");
    body->setTag("Enemy");
    body->setLayer(layers::Enemy);
    body->transform().setParent(&go->transform(), false);
    auto* shape = body->addComponent<CapsuleCollider>();
    shape->radius = 0.35f;
    shape->height = 2.f;
    shape->center = Vec3(0.f, 1.f, 0.f);
    caught = engine.createGameObject("Caught");
    caught->transform().setParent(&go->transform(), false);
    brain = go->addComponent<NeighborControl>();
    brain->caughtObject = caught;
    return brain;
  }

  GameObject* addWaypoint(const Vec3& at) {
    GameObject* go = engine.createGameObject("Waypoint" + std::to_string(brain->waypoints.size() + 1));
    go->transform().setPosition(at);
    brain->waypoints.emplace_back(go);
    return go;
  }

  // A static wall box between min and max corners (not in the navigation mesh).
  GameObject* addWall(const Vec3& min, const Vec3& max, const std::string& name = "Wall") {
    GameObject* go = engine.createGameObject(name);
    go->transform().setPosition((min + max) * 0.5f);
    go->addComponent<BoxCollider>()->size = max - min;
    return go;
  }

  // A raised block that is part of the level: solid, and cut out of the navigation mesh (its top
  // is an island he cannot reach). Add it before the characters.
  GameObject* addPlatform(const Vec3& min, const Vec3& max) {
    geometry.addBox(min, max);
    engine.module<NavMeshModule>()->build(geometry);
    return addWall(min, max, "Platform");
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }
  void seconds(double s) { step(static_cast<int>(s * 60.0 + 0.5)); }
  template <class F>
  int stepUntil(F done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      engine.step(kFrame);
      if (done()) return i;
    }
    return -1;
  }

  Engine engine;
  NavInputGeometry geometry;
  FirstPersonController* player = nullptr;
  NeighborControl* brain = nullptr;
  NavMeshAgent* agent = nullptr;
  Animator* animator = nullptr;
  GameObject* caught = nullptr;
};

}  // namespace hh::test
