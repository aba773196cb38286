// The showcase's workload at 10, 100 and 500 wanderers: navigation crowd, root-motion locomotion
// with two layers, kinematic limb bodies following the bones, animated props. One frame per
// iteration after the crowd has spread out; counters give the cost per frame and per agent, so
// the growth from 10 to 500 reads straight off the table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "platform/engine.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/collider.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "samples/animation_script.h"

using namespace hh;

namespace {

// A square courtyard that gives each agent about 12 m^2, never smaller than the showcase's.
void BuildCourtyard(Engine& e, int agents) {
  float side = std::max(40.f, std::sqrt(12.f * static_cast<float>(agents)));
  GameObject* yard = e.createGameObject("Courtyard");
  GameObject* ground = e.createGameObject("Ground");
  ground->transform().setParent(&yard->transform(), false);
  ground->transform().setPosition({0.f, -0.5f, 0.f});
  ground->addComponent<BoxCollider>()->size = {side, 1.f, side};
  // A few blocks to walk around.
  for (int i = 0; i < 5; ++i) {
    GameObject* block = e.createGameObject("Block");
    block->transform().setParent(&yard->transform(), false);
    float a = static_cast<float>(i) * 1.2566f;
    block->transform().setPosition({std::cos(a) * side * 0.25f, 0.4f, std::sin(a) * side * 0.25f});
    block->addComponent<BoxCollider>()->size = {3.f, 0.8f, 3.f};
  }
  // As after a scene load: the mesh comes from the static colliders.
  e.module<NavMeshModule>()->sceneLoaded();

  for (int i = 0; i < 12; ++i) {
    GameObject* prop = e.createGameObject("Prop");
    prop->transform().setPosition({static_cast<float>(i) - 6.f, 1.5f, 0.f});
    auto* s = prop->addComponent<AnimationScript>();
    s->isAnimated = s->isRotating = s->isFloating = s->isScaling = true;
    s->rotationAngle = {0.f, 60.f, 0.f};
    s->rotationSpeed = 1.f;
    s->floatSpeed = 0.01f;
    s->floatRate = 1.5f;
    s->endScale = Vec3(1.4f);
    s->startScale = Vec3(0.8f);
    s->scaleSpeed = 2.f;
    s->scaleRate = 1.2f;
  }

  auto humanoid = Prefab::Load("prefabs/samples/humanoid");
  float half = side * 0.5f - 1.f;
  for (int i = 0; i < agents; ++i) {
    Vec3 at(Random::Range(-half, half), 0.f, Random::Range(-half, half));
    humanoid->instantiate(at, AngleAxis(Random::Range(0.f, 360.f), vec3::up));
  }
}

void BM_ShowcaseFrame(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  Engine e;
  Random::InitState(11);
  BuildCourtyard(e, agents);
  // Two seconds: everyone has planned a first path and is walking or waiting.
  for (int f = 0; f < 120; ++f) e.step(1.0 / 60.0);
  int active = e.module<NavMeshModule>()->activeAgentCount();
  double seconds = 0.0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    e.step(1.0 / 60.0);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["agents"] = static_cast<double>(active);
  state.counters["frame_ms"] = seconds * 1e3 / frames;
  state.counters["us_per_agent"] = seconds * 1e6 / (frames * agents);
}

}  // namespace

// A few hundred frames each: enough to cover several arrivals and picks per agent.
BENCHMARK(BM_ShowcaseFrame)->Arg(10)->Arg(100)->Arg(500)->Iterations(300)->Unit(benchmark::kMillisecond);
