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
  RunHouseWalk(state, w, agents);
}
BENCHMARK(BM_ReferenceHouse)->Apply(HouseWalkRuns);

}  // namespace
