// Physics cost per fixed step and per cast in small worlds like a house's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <initializer_list>
#include <utility>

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

// The reference house's 77 static boxes, given by their corners.
void HouseBox(Engine& e, Vec3 lo, Vec3 hi) { Box(e, (lo + hi) * 0.5f, hi - lo); }

void WallAlongX(Engine& e, float y, float z, std::initializer_list<std::pair<float, float>> spans) {
  for (auto [a, b] : spans) HouseBox(e, Vec3(a, y, z - 0.05f), Vec3(b, y + 2.8f, z + 0.05f));
}
void WallAlongZ(Engine& e, float y, float x, std::initializer_list<std::pair<float, float>> spans) {
  for (auto [a, b] : spans) HouseBox(e, Vec3(x - 0.05f, y, a), Vec3(x + 0.05f, y + 2.8f, b));
}

void BuildHouse(Engine& e) {
  const float flight[2] = {1.0f, 6.2f};
  for (int k = 0; k < 3; ++k) {
    const float y = 3.f * float(k);
    if (k == 0) {
      HouseBox(e, Vec3(0.f, -0.2f, 0.f), Vec3(12.f, 0.f, 10.f));
    } else {
      float hx0 = flight[k - 1], hx1 = hx0 + 4.2f;
      HouseBox(e, Vec3(0.2f, y - 0.2f, 1.2f), Vec3(11.8f, y, 9.8f));
      HouseBox(e, Vec3(0.2f, y - 0.2f, 0.2f), Vec3(hx0, y, 1.2f));
      HouseBox(e, Vec3(hx1, y - 0.2f, 0.2f), Vec3(11.8f, y, 1.2f));
    }
    HouseBox(e, Vec3(0.f, y, 0.f), Vec3(12.f, y + 3.f, 0.2f));
    HouseBox(e, Vec3(0.f, y, 9.8f), Vec3(12.f, y + 3.f, 10.f));
    HouseBox(e, Vec3(0.f, y, 0.2f), Vec3(0.2f, y + 3.f, 9.8f));
    HouseBox(e, Vec3(11.8f, y, 0.2f), Vec3(12.f, y + 3.f, 9.8f));
    WallAlongX(e, y, 2.6f, {{0.2f, 2.5f}, {3.5f, 8.5f}, {9.5f, 11.8f}});
    WallAlongX(e, y, 6.0f, {{0.2f, 4.0f}, {5.0f, 8.5f}, {9.5f, 11.8f}});
    if (k < 2) WallAlongZ(e, y, 6.0f, {{2.6f, 3.8f}, {4.8f, 6.0f}});
    WallAlongZ(e, y, 6.0f, {{6.0f, 7.5f}, {8.5f, 9.8f}});
    if (k == 0) WallAlongZ(e, y, 3.0f, {{6.0f, 8.0f}, {9.0f, 9.8f}});
    if (k < 2)
      for (int i = 1; i <= 14; ++i)
        HouseBox(e, Vec3(flight[k] + 0.3f * float(i - 1), y, 0.2f), Vec3(flight[k] + 0.3f * float(i), y + 0.2f * float(i), 1.2f));
  }
}

// Walks a circle of radius 1.2 m at 4.2 m/s.
class Circle : public Component {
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

// The reference house without its navigation agents: 77 static boxes, 20 dynamic boxes and the
// player's motor walking its circle. One iteration is one 1/60 s frame (physics at 50 Hz).
void BM_HousePhysicsFrame(benchmark::State& state) {
  Engine e;
  BuildHouse(e);
  std::uint32_t seed = 12345u;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < 20; ++i) {
    int storey = static_cast<int>(next() * 3.f) % 3;
    Vec3 at(1.f + next() * 10.f, 3.f * float(storey) + 0.5f, 3.f + next() * 6.f);
    Box(e, at, Vec3(0.4f))->addComponent<Rigidbody>()->mass = 1.f;
  }
  GameObject* p = e.createGameObject("Player");
  p->transform().setPosition(Vec3(3.f, 1.1f, 3.1f));
  p->addComponent<CharacterController>();
  p->addComponent<Circle>();
  for (int i = 0; i < 120; ++i) e.step(1.0 / 60.0);
  for (auto _ : state) e.step(1.0 / 60.0);
  state.counters["playerX"] = p->transform().position().x;
}
BENCHMARK(BM_HousePhysicsFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
