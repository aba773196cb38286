// Cost of a frame with N walking box humanoids (state machines, two layers, 19 bones each).
#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/engine.h"

using namespace hh;

static void BM_AnimateWalkingHumanoids(benchmark::State& state) {
  Engine e;
  std::vector<Animator*> all;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = e.createGameObject("Walker");
    go->transform().setPosition(Vec3(static_cast<float>(i), 0.f, 0.f));
    auto* a = go->addComponent<Animator>();
    a->controller = "Humanoid";
    a->rig = "Humanoid";
    a->applyRootMotion = true;
    a->SetLayerWeight(1, 1.f);
    all.push_back(a);
  }
  for (int f = 0; f < 30; ++f) e.step(1.0 / 60.0);
  int frame = 0;
  for (auto _ : state) {
    // Speeds wander so transitions and blends keep happening.
    float speed = 1.f + 1.5f * static_cast<float>((frame / 90) % 3);
    for (Animator* a : all) a->SetFloat("Speed", speed, 0.1f, 1.f / 60.f);
    e.step(1.0 / 60.0);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimateWalkingHumanoids)->Arg(1)->Arg(10)->Arg(50);
