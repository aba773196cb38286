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

#include "bench/house_workload.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_module.h"

using namespace hh;
using namespace hh::bench;

namespace {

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
  RunHouseWalk(state, w, agents);
}
BENCHMARK(BM_HouseWalk)->Apply(HouseWalkRuns);

}  // namespace
