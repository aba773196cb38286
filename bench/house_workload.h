// The reference house's moving workload, shared by the navigation and whole-house benchmarks:
// agents that walk to random reachable points at 2 m/s and choose a new one on arrival (within
// 0.5 m), with counters that prove they walk. Physics (boxes, the player, agent bodies) plugs in
// through `populate` and `extraStep`, which run inside the measured frames.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "bench/house_geometry.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_module.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/time.h"

namespace hh::bench {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kWarmupFrames = 120;
inline constexpr int kMeasuredFrames = 3000;
inline constexpr float kWalkSpeed = 2.f;
inline constexpr float kArrival = 0.5f;

// Peak resident memory of this process, in MiB (VmHWM).
inline double peakRssMiB() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  char line[256];
  double kib = 0.0;
  while (std::fgets(line, sizeof(line), f)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) {
      kib = std::atof(line + 6);
      break;
    }
  }
  std::fclose(f);
  return kib / 1024.0;
}

struct WalkStats {
  long arrivals = 0;
  long storeyChanges = 0;
  double distance = 0.0;  // metres walked by all agents, measured across the floor
  bool counting = false;  // off during warm-up
};

// Sends its agent to a random reachable point, and to a new one on arrival.
class RandomWalker : public Component {
 public:
  NavMeshAgent* agent = nullptr;
  WalkStats* stats = nullptr;
  std::function<float()> rand01;

  void Start() override {
    agent = getComponent<NavMeshAgent>();
    last_ = transform().position();
    storey_ = house::StoreyAt(last_.y);
    pick();
  }
  void Update() override {
    const Vec3 p = transform().position();
    const int k = house::StoreyAt(p.y);
    if (stats->counting) {
      stats->distance += glm::length(Vec2(p.x - last_.x, p.z - last_.z));
      if (k >= 0 && storey_ >= 0 && k != storey_) ++stats->storeyChanges;
    }
    if (k >= 0) storey_ = k;
    last_ = p;
    if (!agent->pathPending() && agent->remainingDistance() <= kArrival) {
      if (stats->counting) ++stats->arrivals;
      pick();
    }
  }

 private:
  void pick() {
    Vec3 target;
    if (NavMesh::RandomReachablePoint(agent->nextPosition(), target, rand01)) agent->setDestination(target);
  }
  Vec3 last_{0.f};
  int storey_ = -1;
};

struct HouseWorkload {
  Engine engine;
  NavMeshModule* nav = nullptr;
  std::mt19937 rng{20261229u};
  WalkStats stats;
  std::function<void(HouseWorkload&)> populate;  // more objects (physics boxes, the player)
  std::function<void(HouseWorkload&)> extraStep;  // more work every frame

  float rand01() { return std::uniform_real_distribution<float>(0.f, 1.f)(rng); }

  void setUp(int agents, int avoidance) {
    nav = engine.module<NavMeshModule>();
    nav->build(house::Geometry());
    const Vec3 ground{8.f, 0.f, 4.f};
    for (int i = 0; i < agents; ++i) {
      Vec3 start;
      if (!nav->randomReachablePoint(ground, start, [this] { return rand01(); })) start = ground;
      GameObject* go = engine.createGameObject("Agent");
      go->transform().setPosition(start);
      auto* a = go->addComponent<NavMeshAgent>();
      a->speed = kWalkSpeed;
      a->radius = 0.3f;
      a->height = 1.8f;
      a->obstacleAvoidanceType = avoidance;
      auto* w = go->addComponent<RandomWalker>();
      w->stats = &stats;
      w->rand01 = [this] { return rand01(); };
    }
    if (populate) populate(*this);
  }
  void frame() {
    engine.step(kFrame);
    if (extraStep) extraStep(*this);
  }
};

// Runs the workload as the benchmarks report it: warm-up frames, then the measured ones, then
// the counters that prove the agents walk.
template <class State>
void RunHouseWalk(State& state, HouseWorkload& w, int agents) {
  for (int i = 0; i < kWarmupFrames; ++i) w.frame();
  w.stats.counting = true;
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i) w.frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double frames = static_cast<double>(kMeasuredFrames) * static_cast<double>(state.iterations());
  state.counters["frame_ms"] = 1000.0 * seconds / frames;
  state.counters["arrivals"] = static_cast<double>(w.stats.arrivals);
  state.counters["storey_changes"] = static_cast<double>(w.stats.storeyChanges);
  state.counters["mean_speed"] = w.stats.distance / (frames * kFrame * agents);
  state.counters["polygons"] = w.nav->polygonCount();
  state.counters["build_ms"] = w.nav->lastBuildMilliseconds();
  state.counters["peak_rss_MiB"] = peakRssMiB();
}

// The runs the workload is reported for: 1 and 100 agents with the crowd's obstacle avoidance (4,
// high quality), and 100 without (0: agents pass through each other). One iteration each.
inline void HouseWalkRuns(::benchmark::internal::Benchmark* b) {
  b->ArgNames({"agents", "avoidance"})->Args({1, 4})->Args({100, 4})->Args({100, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The player of the reference workload: walks a circle of radius 1.2 m at 4.2 m/s with the motor.
class CircleWalker : public Component {
 public:
  float angle = 0.f;
  void FixedUpdate() override {
    auto* cc = getComponent<CharacterController>();
    const float dt = Time::deltaTime();
    angle += 4.2f / 1.2f * dt;
    Vec3 v(std::cos(angle) * 4.2f, cc->isGrounded() ? -10.f : -5.f, -std::sin(angle) * 4.2f);
    cc->Move(v * dt);
  }
};

// The house's 77 static boxes as colliders.
inline void AddStaticHouse(Engine& e) {
  for (const house::Box& b : house::Boxes()) {
    GameObject* go = e.createGameObject("HouseBox");
    go->transform().setPosition((b.min + b.max) * 0.5f);
    go->addComponent<BoxCollider>()->size = b.max - b.min;
  }
}

// 20 dynamic boxes of 0.4 m and mass 1, scattered over the three floors (fixed seed).
inline void AddLooseBoxes(Engine& e, int count = 20) {
  std::uint32_t seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < count; ++i) {
    int storey = static_cast<int>(next() * 3.f) % 3;
    GameObject* go = e.createGameObject("LooseBox");
    go->transform().setPosition(Vec3(1.f + next() * 10.f, 3.f * static_cast<float>(storey) + 0.5f, 3.f + next() * 6.f));
    go->addComponent<BoxCollider>()->size = Vec3(0.4f);
    go->addComponent<Rigidbody>()->mass = 1.f;
  }
}

// The player capsule in the ground floor's east room, walking its circle.
inline GameObject* AddCirclingPlayer(Engine& e) {
  GameObject* p = e.createGameObject("Player");
  p->transform().setPosition(Vec3(8.9f, 1.0f, 4.3f));
  auto* cc = p->addComponent<CharacterController>();
  cc->radius = 0.3f;
  cc->height = 1.8f;
  p->addComponent<CircleWalker>();
  return p;
}

}  // namespace hh::bench
