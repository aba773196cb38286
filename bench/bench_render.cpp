// Frame cost of the renderer in a window on this machine's GL (Mesa's llvmpipe under Xvfb here):
// a furnished, lit room at 1280x720 beside a frame with nothing but a camera. Run under
//   xvfb-run -a -s "-screen 0 1280x720x24" ./hh_bench --benchmark_filter=Render
// HH_RENDER_SHOT=FILE / HH_HOUSE_SHOT=FILE also write a PNG of the room's or the reference
// house's view (to look at the materials and lights).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/scene.h"

using namespace hh;

namespace {

// Returns null when neither DISPLAY nor SDL_VIDEODRIVER is set, or when the engine comes up
// without an open render window, so callers must test the result. The fixed real delta equals the
// 1/60 s passed to step, which keeps engine time independent of how slowly frames are drawn.
std::unique_ptr<Engine> openWindow(bool gles) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) return nullptr;
  EngineOptions o;
  o.headless = false;
  o.gles = gles;
  o.screenWidth = 1280;
  o.screenHeight = 720;
  o.audio = false;
  o.fixedRealDelta = 1.0 / 60.0;
  auto e = std::make_unique<Engine>(o);
  auto* r = e->module<RenderModule>();
  if (!r || !r->windowOpen()) return nullptr;
  return e;
}

// The midpoint of the two corners becomes the position and their difference the scale, which
// relies on the renderer's default mesh being a unit cube about its origin. The room's Floor, from
// (0, -0.1, 0) to (6, 0, 5), gets centre (3, -0.05, 2.5) and scale (6, 0.1, 5).
void box(Engine& e, const char* name, Vec3 min, Vec3 max, const char* material, Vec4 color = Vec4(1.f)) {
  auto* go = e.createGameObject(name);
  go->transform().setPosition((min + max) * 0.5f);
  go->transform().setLocalScale(max - min);
  auto* mr = go->addComponent<MeshRenderer>();
  mr->material = material;
  mr->color = color;
}

void shape(Engine& e, const char* mesh, Vec3 pos, Vec3 scale, const char* material, Vec4 color = Vec4(1.f)) {
  auto* go = e.createGameObject(mesh);
  go->transform().setPosition(pos);
  go->transform().setLocalScale(scale);
  auto* mr = go->addComponent<MeshRenderer>();
  mr->mesh = mesh;
  mr->material = material;
  mr->color = color;
}

// Leaves lightType at its default and marks the spot with a small unlit sphere, so a lamp also
// adds one mesh. The sphere's tint is fixed and ignores the color argument.
void lamp(Engine& e, Vec3 pos, Vec4 color, float intensity, float range) {
  auto* go = e.createGameObject("Lamp");
  go->transform().setPosition(pos);
  auto* l = go->addComponent<Light>();
  l->color = color;
  l->intensity = intensity;
  l->range = range;
  shape(e, "sphere", pos, Vec3(0.18f), "unlit", {1.f, 0.85f, 0.55f, 1.f});
}

// A 6 x 5 m bedroom with a kitchen corner: every material and every primitive.
void buildRoom(Engine& e) {
  auto* camGo = e.createGameObject("Main Camera");
  camGo->setTag("MainCamera");
  camGo->transform().setPosition({0.7f, 1.65f, 0.6f});
  camGo->transform().setRotation(LookRotation(Vec3(4.f, 0.9f, 3.8f) - Vec3(0.7f, 1.65f, 0.6f)));
  auto* cam = camGo->addComponent<Camera>();
  cam->fieldOfView = 65.f;

  box(e, "Floor", {0, -0.1f, 0}, {6, 0, 5}, "wood_floor");
  // The top lies at 0.005, 5 mm above the wood floor's 0, because coplanar faces would flicker
  // through each other.
  box(e, "KitchenFloor", {4, -0.09f, 0}, {6, 0.005f, 2}, "tiles");
  box(e, "Ceiling", {0, 2.8f, 0}, {6, 2.9f, 5}, "plaster");
  box(e, "WallNorth", {0, 0, 5}, {6, 2.8f, 5.1f}, "wallpaper");
  box(e, "WallWestA", {-0.1f, 0, 0}, {0, 2.8f, 5}, "wallpaper");
  // The east wall is four pieces around an opening from y 0.9 to 2.0 and z 1.5 to 3.0, which the
  // glass pane fills; resize the pane and the pieces together.
  box(e, "WallEastLow", {6, 0, 0}, {6.1f, 0.9f, 5}, "brick");
  box(e, "WallEastHigh", {6, 2.0f, 0}, {6.1f, 2.8f, 5}, "brick");
  box(e, "WallEastA", {6, 0.9f, 0}, {6.1f, 2.0f, 1.5f}, "brick");
  box(e, "WallEastB", {6, 0.9f, 3.0f}, {6.1f, 2.0f, 5}, "brick");
  box(e, "Window", {6.02f, 0.9f, 1.5f}, {6.06f, 2.0f, 3.0f}, "glass");
  box(e, "KitchenTiles", {5.98f, 0.9f, 0}, {6, 1.5f, 1.4f}, "tiles");
  box(e, "Counter", {5.2f, 0, 0}, {5.98f, 0.9f, 1.4f}, "wood_floor", {0.8f, 0.8f, 0.8f, 1});
  box(e, "CounterTop", {5.15f, 0.9f, 0}, {5.98f, 0.94f, 1.45f}, "metal");

  box(e, "BedFrame", {0.3f, 0, 3.0f}, {2.3f, 0.35f, 4.95f}, "wood_floor", {0.7f, 0.55f, 0.5f, 1});
  box(e, "Mattress", {0.35f, 0.35f, 3.05f}, {2.25f, 0.55f, 4.9f}, "fabric");
  box(e, "Pillow", {0.6f, 0.55f, 4.4f}, {2.0f, 0.68f, 4.85f}, "fabric", {1.3f, 1.3f, 1.25f, 1});
  box(e, "Headboard", {0.3f, 0, 4.9f}, {2.3f, 1.1f, 5.0f}, "wood_floor", {0.6f, 0.45f, 0.4f, 1});

  box(e, "TableTop", {3.0f, 0.72f, 2.2f}, {4.2f, 0.76f, 3.0f}, "wood_floor", {1.1f, 1.0f, 0.9f, 1});
  // The legs' centre at 0.36 is half the height of the table top's underside, 0.72. A height scale
  // of 0.36 fills that gap only with a cylinder mesh two units tall.
  for (float x : {3.08f, 4.12f})
    for (float z : {2.28f, 2.92f}) shape(e, "cylinder", {x, 0.36f, z}, {0.06f, 0.36f, 0.06f}, "metal");
  shape(e, "sphere", {3.4f, 0.86f, 2.6f}, Vec3(0.2f), "default", {0.9f, 0.3f, 0.2f, 1});
  shape(e, "capsule", {4.7f, 0.9f, 4.2f}, {0.5f, 0.45f, 0.5f}, "fabric", {0.7f, 1.0f, 0.6f, 1});
  shape(e, "plane", {3.0f, 0.004f, 3.9f}, {1.6f, 1, 1.1f}, "fabric", {1.2f, 0.6f, 0.5f, 1});
  shape(e, "quad", {3.0f, 1.7f, 4.98f}, {0.9f, 0.6f, 1}, "unlit", {0.35f, 0.5f, 0.4f, 1});

  lamp(e, {1.3f, 2.5f, 3.6f}, {1.f, 0.78f, 0.5f, 1}, 1.1f, 6.f);
  lamp(e, {4.4f, 2.5f, 1.4f}, {1.f, 0.85f, 0.65f, 1}, 1.0f, 6.f);
  auto* moon = e.createGameObject("Moon");
  // A directional light needs no position, only this heading: down and towards lower x, in from
  // the side of the east window.
  moon->transform().setRotation(LookRotation(Vec3(-1.f, -0.6f, 0.3f)));
  auto* ml = moon->addComponent<Light>();
  ml->lightType = "directional";
  ml->color = {0.55f, 0.6f, 0.8f, 1};
  ml->intensity = 0.35f;
}

// Draws a built scene frame after frame; HH_*_SHOT=FILE writes a PNG of it first.
template <class Build>
void MeasureFrames(benchmark::State& state, bool gles, Build build, const char* shotVariable) {
  auto e = openWindow(gles);
  if (!e) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  build(*e);
  // These frames run untimed so that one-off setup costs stay out of the measurement; the
  // screenshot's extra step comes before the timed loop for the same reason.
  for (int i = 0; i < 5; ++i) e->step(1.0 / 60.0);
  if (const char* shot = std::getenv(shotVariable)) {
    e->module<RenderModule>()->requestScreenshot(shot);
    e->step(1.0 / 60.0);
  }
  for (auto _ : state) e->step(1.0 / 60.0);
  const RenderStats& s = e->module<RenderModule>()->stats();
  state.counters["objects"] = s.objects;
  state.counters["drawCalls"] = s.drawCalls;
}

void BM_RenderRoomFrame(benchmark::State& state) {
  MeasureFrames(state, state.range(0) != 0, buildRoom, "HH_RENDER_SHOT");
}
BENCHMARK(BM_RenderRoomFrame)->Arg(0)->Arg(1)->ArgName("gles")->Unit(benchmark::kMillisecond);

// A wall along one axis at `line`, from `from` to `to`, with door gaps, 0.1 m thick, 2.8 m high.
void wall(Engine& e, bool alongX, float line, float from, float to, float y, std::vector<std::pair<float, float>> gaps,
          const char* material) {
  float start = from;
  // A zero-width gap at the end makes the loop also emit the last stretch. From 0.2 to 11.8 with
  // gaps 2.5-3.5 and 8.5-9.5, the boxes span 0.2-2.5, 3.5-8.5 and 9.5-11.8. Gaps must come in
  // ascending order without overlap, since start simply jumps to each gap's end.
  gaps.push_back({to, to});
  for (auto [g0, g1] : gaps) {
    if (g0 > start) {
      if (alongX)
        box(e, "Wall", {start, y, line - 0.05f}, {g0, y + 2.8f, line + 0.05f}, material);
      else
        box(e, "Wall", {line - 0.05f, y, start}, {line + 0.05f, y + 2.8f, g0}, material);
    }
    start = g1;
  }
}

// The reference house of the benchmarks (77 static boxes, 20 loose boxes), lit room by room,
// seen from the ground-floor corridor, with a minimap camera above it.
void buildReferenceHouse(Engine& e) {
  const float flight[2] = {1.0f, 6.2f};
  for (int k = 0; k < 3; ++k) {
    float y = 3.f * k;
    if (k == 0) {
      box(e, "Floor", {0, -0.2f, 0}, {12, 0, 10}, "wood_floor");
    } else {
      // The stair hole sits over the flight of the storey below: storey 1 is open from x 1.0 to
      // 5.2, storey 2 from 6.2 to 10.4. The 4.2 is 14 steps of 0.3 m and must change with them.
      // Two strips of floor flank the hole.
      float hx0 = flight[k - 1], hx1 = hx0 + 4.2f;
      box(e, "Floor", {0.2f, y - 0.2f, 1.2f}, {11.8f, y, 9.8f}, "wood_floor");
      box(e, "Floor", {0.2f, y - 0.2f, 0.2f}, {hx0, y, 1.2f}, "wood_floor");
      box(e, "Floor", {hx1, y - 0.2f, 0.2f}, {11.8f, y, 1.2f}, "wood_floor");
    }
    box(e, "Outer", {0, y, 0}, {12, y + 3, 0.2f}, "brick");
    box(e, "Outer", {0, y, 9.8f}, {12, y + 3, 10}, "brick");
    box(e, "Outer", {0, y, 0.2f}, {0.2f, y + 3, 9.8f}, "brick");
    box(e, "Outer", {11.8f, y, 0.2f}, {12, y + 3, 9.8f}, "brick");
    wall(e, true, 2.6f, 0.2f, 11.8f, y, {{2.5f, 3.5f}, {8.5f, 9.5f}}, "wallpaper");
    wall(e, true, 6.0f, 0.2f, 11.8f, y, {{4.0f, 5.0f}, {8.5f, 9.5f}}, "wallpaper");
    if (k < 2) wall(e, false, 6.0f, 2.6f, 6.0f, y, {{3.8f, 4.8f}}, "plaster");
    wall(e, false, 6.0f, 6.0f, 9.8f, y, {{7.5f, 8.5f}}, "wallpaper");
    if (k == 0) wall(e, false, 3.0f, 6.0f, 9.8f, y, {{8.0f, 9.0f}}, "tiles");
    // Each step is a solid block standing on the storey's floor. Step 14 tops out at 2.8 m, so the
    // next floor at 3 m is one more rise of 0.2 m.
    if (k < 2)
      for (int i = 1; i <= 14; ++i)
        box(e, "Step", {flight[k] + 0.3f * (i - 1), y, 0.2f}, {flight[k] + 0.3f * i, y + 0.2f * i, 1.2f}, "wood_floor",
            {0.8f, 0.7f, 0.6f, 1});
    // Seven lamps on each of three storeys add 21 marker spheres to the 77 house boxes and 20
    // crates, which makes 118 mesh objects.
    for (Vec3 room : {Vec3(3, 2.5f, 1.4f), Vec3(9, 2.5f, 1.4f), Vec3(3, 2.5f, 4.3f), Vec3(9, 2.5f, 4.3f),
                      Vec3(1.5f, 2.5f, 8), Vec3(4.5f, 2.5f, 8), Vec3(9, 2.5f, 8)})
      lamp(e, room + Vec3(0, y, 0), {1.f, 0.8f, 0.55f, 1}, 1.f, 6.f);
  }
  Random::InitState(7);
  for (int i = 0; i < 20; ++i) {
    int k = Random::Range(0, 3);
    // The centre is half the crate's 0.4 m edge above the storey's floor, so on storey 1 the crate
    // spans y 3.0 to 3.4. Starting at z 3 keeps crates off the stairs.
    Vec3 p(Random::Range(1.f, 11.f), 3.f * k + 0.2f, Random::Range(3.f, 9.5f));
    box(e, "Crate", p - Vec3(0.2f), p + Vec3(0.2f), "wood_floor", {0.9f, 0.75f, 0.55f, 1});
  }
  auto* camGo = e.createGameObject("Main Camera");
  camGo->setTag("MainCamera");
  camGo->transform().setPosition({0.8f, 1.6f, 1.9f});
  camGo->transform().setRotation(LookRotation(Vec3(1.f, -0.05f, 0.15f)));
  camGo->addComponent<Camera>();
  // Looks straight down on the middle of the 12 x 10 m house. The wall tops at 9 m are 101 m below
  // it, so a far plane nearer than that would leave the map empty. Its 256 x 256 target adds a
  // second view to the frame.
  auto* mapGo = e.createGameObject("Minimap");
  mapGo->transform().setPosition({6, 110, 5});
  mapGo->transform().setEulerAngles({90, 0, 0});
  auto* map = mapGo->addComponent<Camera>();
  map->orthographic = true;
  map->orthographicSize = 7.f;
  map->farClip = 200.f;
  map->renderTextureWidth = 256;
  map->renderTextureHeight = 256;
}

void BM_RenderReferenceHouseFrame(benchmark::State& state) {
  MeasureFrames(state, false, buildReferenceHouse, "HH_HOUSE_SHOT");
}
BENCHMARK(BM_RenderReferenceHouseFrame)->Unit(benchmark::kMillisecond);

void BM_RenderEmptyFrame(benchmark::State& state) {
  auto e = openWindow(false);
  if (!e) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  e->createGameObject("Main Camera")->addComponent<Camera>();
  for (int i = 0; i < 5; ++i) e->step(1.0 / 60.0);
  for (auto _ : state) e->step(1.0 / 60.0);
}
BENCHMARK(BM_RenderEmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The engine sandbox scene itself (content/scenes/sandbox.yaml): its whole frame in a window at
// 1280x720, everything included (physics, navigation, animation, UI and drawing).
void BM_SandboxFrame(benchmark::State& state) {
  auto e = openWindow(false);
  if (!e) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  std::string err;
  // The build list loads first because the scene is then asked for by name; the short-circuit
  // keeps the first failure's text in err.
  if (!SceneManager::LoadBuildList(ContentPath("scenes.yaml"), err) || !SceneManager::LoadSceneNow("Sandbox", err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) e->step(1.0 / 60.0);
  for (auto _ : state) e->step(1.0 / 60.0);
}
// The scene changes as it plays, so a fixed 200 iterations make each run time the same stretch,
// about 3.3 s of scene time after half a second of warm-up.
BENCHMARK(BM_SandboxFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
