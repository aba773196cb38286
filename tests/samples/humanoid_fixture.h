// A flat courtyard with a navigation mesh and a static floor, and humanoids built the way the
// showcase builds them: navigation agent, "Humanoid" animator with a box rig, wandering agent.
#pragma once

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "samples/agent.h"

namespace hh::test {

inline constexpr double kFrame = 1.0 / 60.0;

class Courtyard : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::InitState(7);
    NavInputGeometry g;
    g.addBox({-30.f, -1.f, -30.f}, {30.f, 0.f, 30.f});
    ASSERT_TRUE(engine.module<NavMeshModule>()->build(g));
    GameObject* floor = engine.createGameObject("Floor");
    floor->transform().setPosition({0.f, -0.5f, 0.f});
    floor->addComponent<BoxCollider>()->size = {60.f, 1.f, 60.f};
  }

  // The components in the order a scene file lists them; `agent` false leaves the wandering out.
  GameObject* humanoid(const Vec3& at, bool agent = true) {
    GameObject* go = engine.createGameObject("Humanoid");
    go->transform().setPosition(at);
    auto* nav = go->addComponent<NavMeshAgent>();
    nav->stoppingDistance = 0.5f;
    auto* anim = go->addComponent<Animator>();
    anim->controller = "Humanoid";
    anim->rig = "Humanoid";
    if (agent) go->addComponent<Agent>();
    return go;
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.step(kFrame);
  }

  Engine engine;
};

}  // namespace hh::test
