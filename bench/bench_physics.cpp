// Physics cost per fixed step and per cast in small worlds like a house's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <initializer_list>
#include <utility>

#include "bench/house_workload.h"
#include "platform/engine.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/rigidbody.h"
#include "platform/time.h"

namespace {

using namespace hh;

GameObject* Box(Engine& e, Vec3 pos, Vec3 size) {
  GameObject* go = e.createGameObject("Box");
  go->transform().setPosition(pos);
  go->addComponent<BoxCollider>()->size = size;
  return go;
}

// A room of static walls with `n` static boxes scattered in it.
void BuildRoom(Engine& e, int n) {
  Box(e, Vec3(0.f, -0.5f, 0.f), Vec3(60.f, 1.f, 60.f));
  for (int i = 0; i < n; ++i) {
    float x = float(i % 25) * 2.f - 25.f, z = float(i / 25) * 2.f - 25.f;
    Box(e, Vec3(x, 1.5f, z), Vec3(0.3f, 3.f, 0.3f));
  }
}

class Walk : public Component {
 public:
  float t = 0.f;
  void FixedUpdate() override {
    t += Time::deltaTime();
    auto* cc = getComponent<CharacterController>();
    Vec3 v(std::sin(t) * 4.f, cc->isGrounded() ? -0.2f : -1.f, std::cos(t) * 4.f);
    cc->Move(v * Time::deltaTime());
  }
};

// 20 dynamic boxes tumbling about, a walking motor and a trigger, in a room of 200 posts.
void BM_FixedStepBoxesAndMotor(benchmark::State& state) {
  Engine e;
  BuildRoom(e, 200);
  for (int i = 0; i < 20; ++i) {
    GameObject* go = Box(e, Vec3(float(i % 5) - 2.f, 1.f + float(i / 5), 3.f), Vec3(0.4f));
    go->addComponent<Rigidbody>();
  }
  GameObject* zone = Box(e, Vec3(0.f, 1.f, 0.f), Vec3(4.f));
  zone->getComponent<BoxCollider>()->isTrigger = true;
  GameObject* p = e.createGameObject("Player");
  p->transform().setPosition(Vec3(0.f, 1.1f, -3.f));
  p->addComponent<CharacterController>();
  p->addComponent<Walk>();
  for (int i = 0; i < 30; ++i) e.step(1.0 / 50.0);
  for (auto _ : state) e.step(1.0 / 50.0);  // one fixed step a frame
}
BENCHMARK(BM_FixedStepBoxesAndMotor)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Engine e;
  BuildRoom(e, static_cast<int>(state.range(0)));
  e.step(1.0 / 60.0);
  RaycastHit hit;
  float a = 0.f;
  for (auto _ : state) {
    a += 0.01f;
    Vec3 dir(std::sin(a), 0.f, std::cos(a));
    benchmark::DoNotOptimize(Physics::Raycast(Ray{Vec3(0.f, 1.f, 0.f), dir}, 30.f, hit));
  }
}
BENCHMARK(BM_Raycast)->Arg(100)->Arg(600)->Unit(benchmark::kMicrosecond);

// The reference house without its navigation agents: 77 static boxes, 20 dynamic boxes and the
// player's motor walking its circle. One iteration is one 1/60 s frame (physics at 50 Hz).
void BM_HousePhysicsFrame(benchmark::State& state) {
  Engine e;
  bench::AddStaticHouse(e);
  bench::AddLooseBoxes(e);
  GameObject* p = bench::AddCirclingPlayer(e);
  for (int i = 0; i < 120; ++i) e.step(1.0 / 60.0);
  for (auto _ : state) e.step(1.0 / 60.0);
  state.counters["playerX"] = p->transform().position().x;
}
BENCHMARK(BM_HousePhysicsFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
