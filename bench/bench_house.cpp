// The whole reference house as one workload: the 77 static boxes, 20 loose boxes, the player's
// motor walking its circle, and 1 or 100 agents on the nav mesh, each with a kinematic capsule so
// boxes and the player collide with them. 120 warm-up frames, 3,000 measured frames of 1/60 s with
// physics at 50 Hz; nothing drawn. scripts/bench.sh prints its figures.
#include <benchmark/benchmark.h>

#include "bench/house_workload.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"

using namespace hh;
using namespace hh::bench;

namespace {

void BM_ReferenceHouse(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  HouseWorkload w;
  w.populate = [](HouseWorkload& hw) {
    // Every agent gets a body the boxes and the player bump into.
    for (GameObject* go : hw.engine.allObjects()) {
      if (go->name() != "Agent") continue;
      auto* capsule = go->addComponent<CapsuleCollider>();
      capsule->radius = 0.3f;
      capsule->height = 1.8f;
      capsule->center = Vec3(0.f, 0.9f, 0.f);
      go->addComponent<Rigidbody>()->isKinematic = true;
    }
    AddStaticHouse(hw.engine);
    AddLooseBoxes(hw.engine);
    AddCirclingPlayer(hw.engine);
  };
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
// Arguments: agents, obstacle avoidance (4 high quality; 0 none, agents pass through each other).
BENCHMARK(BM_ReferenceHouse)
    ->ArgNames({"agents", "avoidance"})
    ->Args({1, 4})
    ->Args({100, 4})
    ->Args({100, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
