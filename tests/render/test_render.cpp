#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/materials.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_module.h"
#include "platform/screen.h"
#include "platform/script.h"
#include "platform/window.h"

using namespace hh;

namespace {

struct ScreenSize {
  ScreenSize(int w, int h) : w0(Screen::width()), h0(Screen::height()) { Screen::setSize(w, h); }
  ~ScreenSize() { Screen::setSize(w0, h0); }
  int w0, h0;
};

void expectNear(const Vec3& a, const Vec3& b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// Rays and screen points are pure maths and must agree with each other and with the world's
// frame (+X right, +Y up, +Z forward) for any pose, perspective or orthographic, headless.
TEST(RenderCamera, RaysAndScreenPointsAgreeInTheWorldFrame) {
  ScreenSize screen(1280, 720);
  Engine e;
  auto* go = e.createGameObject("Cam");
  auto* cam = go->addComponent<Camera>();
  struct Pose {
    Vec3 pos, euler;
    bool ortho;
  };
  const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, false},
                        {{3, 1.6f, -2}, {20, 135, 0}, false},
                        {{-4, 10, 7}, {89, 0, 0}, true},
                        {{1, 2, 3}, {-30, -60, 10}, true}};
  for (const Pose& p : poses) {
    SCOPED_TRACE(testing::Message() << "pose at " << p.pos.x << "," << p.pos.y << "," << p.pos.z << " ortho " << p.ortho);
    go->transform().setPosition(p.pos);
    go->transform().setEulerAngles(p.euler);
    cam->orthographic = p.ortho;
    const Transform& t = go->transform();

    Ray centre = cam->screenPointToRay({640, 360, 0});
    expectNear(centre.direction, t.forward(), 1e-4f);
    EXPECT_NEAR(glm::dot(centre.origin - p.pos, t.forward()), cam->nearClip, 1e-3f);

    // Right and up on screen are the camera's right and up.
    Vec3 ahead = p.pos + t.forward() * 10.f;
    Vec3 s = cam->worldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 640.f, 0.05f);
    EXPECT_NEAR(s.y, 360.f, 0.05f);
    EXPECT_NEAR(s.z, 10.f, 1e-3f);
    EXPECT_GT(cam->worldToScreenPoint(ahead + t.right()).x, 640.f);
    EXPECT_GT(cam->worldToScreenPoint(ahead + t.up()).y, 360.f);

    // A pixel's ray passes through the points that map back to that pixel.
    for (Vec3 px : {Vec3(0, 0, 0), Vec3(1279, 719, 0), Vec3(100, 600, 0)}) {
      Ray r = cam->screenPointToRay(px);
      EXPECT_NEAR(glm::length(r.direction), 1.f, 1e-5f);
      Vec3 back = cam->worldToScreenPoint(r.GetPoint(7.f));
      EXPECT_NEAR(back.x, px.x, 0.05f);
      EXPECT_NEAR(back.y, px.y, 0.05f);
    }
    // Bottom-left pixel: left of and below the view's centre.
    Ray bl = cam->screenPointToRay({0, 0, 0});
    Vec3 local = glm::inverse(t.rotation()) * (p.ortho ? bl.origin - p.pos : bl.direction);
    EXPECT_LT(local.x, 0.f);
    EXPECT_LT(local.y, 0.f);
  }
  // The vertical field of view is the angle between the top and bottom rays.
  go->transform().setRotation(QuatIdentity());
  cam->orthographic = false;
  cam->fieldOfView = 50.f;
  EXPECT_NEAR(Angle(cam->screenPointToRay({640, 0, 0}).direction, cam->screenPointToRay({640, 720, 0}).direction), 50.f,
              0.01f);
}

TEST(RenderCamera, MainIsTheFirstEnabledCameraOnAnActiveMainCameraObject) {
  Engine e;
  EXPECT_EQ(Camera::main(), nullptr);
  auto* untagged = e.createGameObject("Other")->addComponent<Camera>();
  auto* a = e.createGameObject("A");
  a->setTag("MainCamera");
  auto* camA = a->addComponent<Camera>();
  auto* b = e.createGameObject("B");
  b->setTag("MainCamera");
  auto* camB = b->addComponent<Camera>();
  (void)untagged;
  EXPECT_EQ(Camera::main(), camA);
  camA->setEnabled(false);
  EXPECT_EQ(Camera::main(), camB);
  camA->setEnabled(true);
  b->setActive(false);
  a->setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  b->setActive(true);
  EXPECT_EQ(Camera::main(), camB);
  e.destroyImmediate(b);
  EXPECT_EQ(Camera::main(), nullptr);
}

// Every triangle that faces a camera must come out counter-clockwise in GL's clip space, or
// back-face culling eats the visible side. This checks winding and the frame conversion at once.
TEST(RenderPrimitives, FacesTowardTheCameraAreFrontFacesInClipSpace) {
  ScreenSize screen(800, 600);
  Engine e;
  auto* go = e.createGameObject("Cam");
  auto* cam = go->addComponent<Camera>();
  for (const std::string& name : Primitives::names()) {
    SCOPED_TRACE(name);
    const MeshData* m = Primitives::find(name);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->indices.empty());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (const MeshVertex& v : m->vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
      EXPECT_LE(glm::length(v.position), m->boundingRadius + 1e-5f);
    }
    // Look at the mesh from several sides.
    for (Vec3 from : {Vec3(0, 0.3f, -4), Vec3(4, 1, 0.5f), Vec3(-1, 5, -1), Vec3(0.5f, -4, 2)}) {
      go->transform().setPosition(from);
      go->transform().setRotation(LookRotation(-from));
      Mat4 vp = cam->viewProjectionMatrix();
      int front = 0;
      for (std::size_t i = 0; i < m->indices.size(); i += 3) {
        const MeshVertex* v[3] = {&m->vertices[m->indices[i]], &m->vertices[m->indices[i + 1]], &m->vertices[m->indices[i + 2]]};
        Vec3 centroid = (v[0]->position + v[1]->position + v[2]->position) / 3.f;
        Vec3 n = Normalized(v[0]->normal + v[1]->normal + v[2]->normal);
        float facing = glm::dot(n, Normalized(from - centroid));
        Vec2 s[3];
        for (int k = 0; k < 3; ++k) {
          Vec4 c = vp * Vec4(v[k]->position, 1.f);
          s[k] = Vec2(c) / c.w;
        }
        float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        if (std::abs(area) < 1e-6f || std::abs(facing) < 0.05f) continue;  // edge-on or degenerate
        if (facing > 0.f) {
          EXPECT_GT(area, 0.f) << "triangle " << i / 3 << " faces the camera but winds clockwise";
          ++front;
        } else {
          EXPECT_LT(area, 0.f) << "triangle " << i / 3 << " faces away but winds counter-clockwise";
        }
      }
      if (name != "plane" && name != "quad") {
        EXPECT_GT(front, 0);
      }
    }
  }
  EXPECT_EQ(Primitives::find("teapot"), nullptr);
}

TEST(RenderMaterials, LibraryHasTheNamedLooksWithVisibleTextures) {
  for (const char* n : {"default", "wood_floor", "wallpaper", "tiles", "brick", "plaster", "glass", "metal", "fabric", "unlit"})
    EXPECT_NE(Materials::find(n), nullptr) << n;
  EXPECT_EQ(Materials::find("chrome"), nullptr);
  EXPECT_EQ(Materials::indexOf("chrome"), Materials::indexOf("default"));
  EXPECT_TRUE(Materials::find("glass")->transparent);
  EXPECT_TRUE(Materials::find("unlit")->unlit);

  const int size = 64;
  for (const char* n : {"wood_floor", "wallpaper", "tiles", "brick"}) {
    SCOPED_TRACE(n);
    const Material& m = *Materials::find(n);
    auto px = Materials::GenerateTexture(m, size);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(size * size * 4));
    EXPECT_EQ(px, Materials::GenerateTexture(m, size));  // deterministic
    // A pattern, not a flat colour: luminance spreads, and the mean stays near the base colour.
    double sum = 0, sum2 = 0;
    for (int i = 0; i < size * size; ++i) {
      double l = (px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2]) / 3.0;
      sum += l;
      sum2 += l * l;
    }
    double mean = sum / (size * size), sd = std::sqrt(sum2 / (size * size) - mean * mean);
    EXPECT_GT(sd, 6.0);
    double base = (m.baseColor.x + m.baseColor.y + m.baseColor.z) / 3.0 * 255.0;
    EXPECT_NEAR(mean, base, 60.0);
  }
  auto glass = Materials::GenerateTexture(*Materials::find("glass"), 4);
  EXPECT_LT(glass[3], 128);
}

// Headless there is no window and no GL, but the frame keeps its promises: debug lines do not
// pile up, and a screenshot (from code or a script) logs and succeeds without writing a file.
TEST(RenderModuleHeadless, DrawsNothingAndAcceptsScreenshots) {
  Engine e;
  auto* r = e.module<RenderModule>();
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(r->windowOpen());
  std::vector<std::string> lines;
  Debug::SetObserver([&](std::string_view l) { lines.emplace_back(l); });
  DebugDraw::Line(vec3::zero, vec3::up, {1, 0, 0, 1});
  e.step(1.0 / 60.0);
  EXPECT_TRUE(DebugDraw::lines().empty());

  auto path = std::filesystem::temp_directory_path() / "hh_headless_shot.png";
  std::filesystem::remove(path);
  const ScriptHandler* h = ScriptCommands::Find("screenshot");
  ASSERT_NE(h, nullptr);
  std::string error;
  EXPECT_TRUE((*h)(ScriptCommand{"screenshot", {path.string()}, "test:1"}, error)) << error;
  e.step(1.0 / 60.0);
  Debug::SetObserver(nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));
  bool logged = false;
  for (const auto& l : lines) logged |= l.find("nothing is drawn") != std::string::npos;
  EXPECT_TRUE(logged);
}

// A real window on Mesa's software GL: a red unlit box in front of the camera over a blue
// clear colour must come out in the PNG, on the desktop context and on the GLES one.
class RenderWindow : public testing::TestWithParam<bool> {};

TEST_P(RenderWindow, ScreenshotShowsTheSceneOnTheClearColour) {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    GTEST_SKIP() << "no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
  const bool gles = GetParam();
  ScreenSize keep(Screen::width(), Screen::height());
  EngineOptions o;
  o.headless = false;
  o.gles = gles;
  o.screenWidth = 320;
  o.screenHeight = 240;
  o.audio = false;
  o.fixedRealDelta = 1.0 / 60.0;
  // Other modules' hooks stay registered; this pass only counts (it outlives the test).
  static int uiPasses = 0;
  static const bool counting = (WindowHooks::AddUiPass(0, [] { ++uiPasses; }), true);
  (void)counting;
  const int passesBefore = uiPasses;
  {
    Engine e(o);
    auto* r = e.module<RenderModule>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->windowOpen()) << r->error();
    EXPECT_EQ(r->glVersion().find("OpenGL ES") != std::string::npos, gles) << r->glVersion();
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 240);

    auto* camGo = e.createGameObject("Main Camera");
    camGo->setTag("MainCamera");
    auto* cam = camGo->addComponent<Camera>();
    cam->clearColor = {0.f, 0.f, 1.f, 1.f};
    auto* box = e.createGameObject("Box");
    box->transform().setPosition({0, 0, 3});
    box->transform().setLocalScale({1.2f, 1.2f, 1.2f});
    auto* mr = box->addComponent<MeshRenderer>();
    mr->material = "unlit";
    mr->color = {1.f, 0.f, 0.f, 1.f};
    // Lit things beside it must not disturb the check (and exercise the lit path).
    auto* lamp = e.createGameObject("Lamp");
    lamp->transform().setPosition({2, 2, 2});
    lamp->addComponent<Light>()->range = 6.f;
    auto* wall = e.createGameObject("Wall");
    wall->transform().setPosition({0, 0, 8});
    wall->transform().setLocalScale({0.5f, 0.5f, 0.5f});
    wall->addComponent<MeshRenderer>()->material = "brick";

    // Behind the camera: culled, never drawn.
    auto* behind = e.createGameObject("Behind");
    behind->transform().setPosition({0, 0, -4});
    behind->addComponent<MeshRenderer>()->material = "brick";

    auto shot = std::filesystem::temp_directory_path() / (gles ? "hh_shot_gles.png" : "hh_shot_gl.png");
    std::filesystem::remove(shot);
    for (int i = 0; i < 3; ++i) e.step(1.0 / 60.0);
    r->requestScreenshot(shot.string());
    e.step(1.0 / 60.0);
    EXPECT_TRUE(r->lastScreenshotOk());
    EXPECT_EQ(r->stats().cameras, 1);
    EXPECT_EQ(r->stats().objects, 2);  // the red box and the wall
    EXPECT_EQ(r->stats().drawCalls, 2);  // one batch per material
    EXPECT_GE(uiPasses - passesBefore, 4);

    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    auto at = [&](int x, int y) { return px + (static_cast<std::size_t>(y) * w + x) * 3; };
    const unsigned char* c = at(w / 2, h / 2);
    EXPECT_GT(c[0], 200);
    EXPECT_LT(c[1], 40);
    EXPECT_LT(c[2], 40);
    for (auto [x, y] : {std::pair{2, 2}, std::pair{w - 3, h - 3}}) {
      const unsigned char* k = at(x, y);
      EXPECT_LT(k[0], 30);
      EXPECT_LT(k[1], 30);
      EXPECT_GT(k[2], 220);
    }
    stbi_image_free(px);

    // A minimap camera renders into its own texture and leaves the screen alone; a camera
    // switched on with a higher depth (the hiding camera) takes over the view.
    auto* mapGo = e.createGameObject("Minimap");
    mapGo->transform().setPosition({0, 20, 3});
    mapGo->transform().setEulerAngles({90, 0, 0});
    auto* map = mapGo->addComponent<Camera>();
    map->orthographic = true;
    map->orthographicSize = 4.f;
    map->renderTextureWidth = 64;
    map->renderTextureHeight = 48;
    auto* hideGo = e.createGameObject("HideCam");
    hideGo->transform().setPosition({20, 0, 0});
    auto* hide = hideGo->addComponent<Camera>();
    hide->depth = 1.f;
    hide->clearColor = {0.f, 0.f, 0.f, 1.f};
    hideGo->setActive(false);
    auto* green = e.createGameObject("Green");
    green->transform().setPosition({20, 0, 3});
    auto* gmr = green->addComponent<MeshRenderer>();
    gmr->material = "unlit";
    gmr->color = {0.f, 1.f, 0.f, 1.f};

    auto centreAfterStep = [&](const std::string& name) {
      auto file = std::filesystem::temp_directory_path() / name;
      r->requestScreenshot(file.string());
      e.step(1.0 / 60.0);
      int iw = 0, ih = 0, in = 0;
      unsigned char* img = stbi_load(file.string().c_str(), &iw, &ih, &in, 3);
      std::array<int, 3> rgb{-1, -1, -1};
      if (img) rgb = {img[(ih / 2 * iw + iw / 2) * 3], img[(ih / 2 * iw + iw / 2) * 3 + 1], img[(ih / 2 * iw + iw / 2) * 3 + 2]};
      stbi_image_free(img);
      return rgb;
    };
    auto c1 = centreAfterStep("hh_shot_map.png");
    EXPECT_TRUE(map->targetTexture().ready());
    EXPECT_EQ(map->targetTexture().width, 64);
    EXPECT_NE(map->targetTexture().imTextureId(), nullptr);
    EXPECT_GT(c1[0], 200);  // still the main camera's red box
    EXPECT_LT(c1[1], 40);
    hideGo->setActive(true);
    auto c2 = centreAfterStep("hh_shot_hide.png");
    EXPECT_LT(c2[0], 40);
    EXPECT_GT(c2[1], 200);
    hideGo->setActive(false);
    auto c3 = centreAfterStep("hh_shot_back.png");
    EXPECT_GT(c3[0], 200);

    // A mirrored object (negative scale) still shows its front: its winding turns around.
    box->setActive(false);
    auto* sign = e.createGameObject("Sign");
    sign->transform().setPosition({0, 0, 3});
    sign->transform().setLocalScale({-2.f, 2.f, 1.f});
    auto* smr = sign->addComponent<MeshRenderer>();
    smr->mesh = "quad";
    smr->material = "unlit";
    smr->color = {1.f, 1.f, 0.f, 1.f};
    auto c4 = centreAfterStep("hh_shot_mirror.png");
    EXPECT_GT(c4[0], 200);
    EXPECT_GT(c4[1], 200);
    EXPECT_LT(c4[2], 40);
  }
}

INSTANTIATE_TEST_SUITE_P(Render, RenderWindow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "GLES3" : "GLCore"; });
