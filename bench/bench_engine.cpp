// Cost of the engine's frame loop itself: many idle components, many waiting routines.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/reflect.h"

using namespace hh;

namespace {

// The overrides are empty, so what is measured is the engine's cost of calling them.
class Idle : public Component {
 public:
  void Update() override {}
  void FixedUpdate() override {}
  void LateUpdate() override {}
};

class Waiter : public Component {
 public:
  Routine Wait() {
    // At 1/60 s a step, a wait of 1000 s lasts about 60,000 steps, so nearly all measured frames
    // find the routines still waiting.
    for (;;) co_await WaitForSeconds(1000.f);
  }
};

void BM_FrameWithIdleObjects(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* go = engine.createGameObject("Idle");
    for (int k = 0; k < 3; ++k) go->addComponent<Idle>();
  }
  // One step before timing keeps the work of the first frame out of the figures. With 1000
  // objects, 3000 components are running.
  engine.step(1.0 / 60.0);
  for (auto _ : state) engine.step(1.0 / 60.0);
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithIdleObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  Engine engine;
  auto* w = engine.createGameObject("Waiter")->addComponent<Waiter>();
  for (int i = 0; i < state.range(0); ++i) w->startCoroutine(w->Wait());
  engine.step(1.0 / 60.0);
  for (auto _ : state) engine.step(1.0 / 60.0);
  state.counters["routines"] = static_cast<double>(engine.routines().count());
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Baseline with no objects added, to set against the two loads above.
void BM_EmptyFrame(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.step(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
