// Navigation on the reference house: mesh build time, and the frame cost of 1 and 100 agents that
// walk to random reachable points at 2 m/s, each choosing a new point on arrival (within 0.5 m).
// 120 warm-up frames, then 3,000 measured frames of 1/60 s; nothing is drawn.
//
// Physics (the 20 boxes, the player capsule, agent collisions) plugs in through HouseWorkload:
// add objects in `populate` and per-frame work in `extraStep`; both run inside the measured frame.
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

using namespace hh;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = 3000;
constexpr float kWalkSpeed = 2.f;
constexpr float kArrival = 0.5f;

// Peak resident memory of this process, in MiB (VmHWM).
double peakRssMiB() {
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

void BM_NavMeshBuild(benchmark::State& state) {
  Engine engine;
  auto* nav = engine.module<NavMeshModule>();
  const NavInputGeometry geometry = house::Geometry();
  double ms = 0.0;
  for (auto _ : state) {
    nav->build(geometry);
    ms += nav->lastBuildMilliseconds();
  }
  state.counters["build_ms"] = ms / static_cast<double>(state.iterations());
  state.counters["polygons"] = nav->polygonCount();
  state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

void BM_HouseWalk(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  HouseWorkload w;
  w.setUp(agents, static_cast<int>(state.range(1)));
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
// Arguments: agents, obstacle avoidance (4 high quality, 0 none: agents pass through each other).
BENCHMARK(BM_HouseWalk)
    ->ArgNames({"agents", "avoidance"})
    ->Args({1, 4})
    ->Args({100, 4})
    ->Args({100, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
