/*
 * Checks where widgets land on the screen and that fingers find them there. The tests share the
 * fixture's canvas, change the screen size or the canvas's match setting, and then read
 * ScreenRectOf or send finger events. Widget sizes are in canvas units, while rectangles and
 * fingers are in screen pixels with y growing downward, so the canvas scale stands between the
 * two.
 */
#include <gtest/gtest.h>

#include "platform/ui/widgets.h"
#include "tests/ui/ui_test_util.h"

using namespace hh;
using hh::uitest::UiFixture;

class Layout : public UiFixture {};

TEST_F(Layout, AnchoredRectsAtTwoScreenSizes) {
  // Canvas written for 1280x720, scaling with the height.
  auto* cv = canvas->getComponent<Canvas>();
  cv->matchWidthOrHeight = 1.f;

  // Builds an object with all its UIRect values given; without a parent it goes directly under the
  // canvas.
  auto make = [&](const char* name, Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject* go = engine.createGameObject(name);
    go->transform().setParent(&(parent ? parent : canvas)->transform(), false);
    auto* r = go->addComponent<UIRect>();
    r->anchorMin = amin;
    r->anchorMax = amax;
    r->pivot = pivot;
    r->position = pos;
    r->size = size;
    return go;
  };
  // Bottom-right button, 40 px in from the corner.
  GameObject* corner = make("Corner", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {200, 80});
  // Centred window, and a stretched bar inside it with 10 px margins.
  GameObject* window = make("Window", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400});
  // With anchors at both sides, the size is added to the parent's: 600 - 20 = 580 wide, which
  // leaves 10 on either side.
  GameObject* bar = make("Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 30}, window);
  // Full-screen stretch.
  GameObject* full = make("Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // No UIRect: takes the parent's rectangle.
  GameObject* plain = engine.createGameObject("Plain");
  plain->transform().setParent(&window->transform(), false);

  struct Case {
    int w, h;
    float scale;
    Rect corner, window, bar, full;
  };
  // Corner at scale 1: x = 1280 - 40 - 200 = 1040, y = 720 - 40 - 80 = 600. On the second screen
  // the scale is 1080 / 720 = 1.5 and the canvas is 1560 wide, so x = (1560 - 40 - 200) * 1.5 =
  // 1980.
  const Case cases[] = {
      {1280, 720, 1.f, {1040, 600, 200, 80}, {340, 160, 600, 400}, {350, 170, 580, 30}, {0, 0, 1280, 720}},
      // A tall-aspect phone screen at 1.5x: reference canvas is 1560x720.
      {2340, 1080, 1.5f, {1980, 900, 300, 120}, {720, 240, 900, 600}, {735, 255, 870, 45}, {0, 0, 2340, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    // The objects already exist: their rectangles must follow the new size without a step or a
    // rebuild.
    Screen::setSize(c.w, c.h);
    EXPECT_FLOAT_EQ(cv->scaleFactor(), c.scale);
    auto expectRect = [](const Rect& got, const Rect& want) {
      EXPECT_NEAR(got.x, want.x, 1e-3f);
      EXPECT_NEAR(got.y, want.y, 1e-3f);
      EXPECT_NEAR(got.width, want.width, 1e-3f);
      EXPECT_NEAR(got.height, want.height, 1e-3f);
    };
    expectRect(ScreenRectOf(corner), c.corner);
    expectRect(ScreenRectOf(window), c.window);
    expectRect(ScreenRectOf(bar), c.bar);
    expectRect(ScreenRectOf(full), c.full);
    expectRect(ScreenRectOf(plain), c.window);
  }
}

TEST_F(Layout, ScaleBlendsWidthAndHeight) {
  auto* cv = canvas->getComponent<Canvas>();
  Screen::setSize(2560, 720);  // twice as wide, same height
  cv->matchWidthOrHeight = 0.f;
  EXPECT_FLOAT_EQ(cv->scaleFactor(), 2.f);
  cv->matchWidthOrHeight = 1.f;
  EXPECT_FLOAT_EQ(cv->scaleFactor(), 1.f);
  cv->matchWidthOrHeight = 0.5f;
  // The blend is geometric: halfway between 2 and 1 is the square root of 2, not 1.5.
  EXPECT_NEAR(cv->scaleFactor(), std::sqrt(2.f), 1e-5f);
  // Outside any canvas there is no rectangle to hit.
  GameObject* loose = engine.createGameObject("Loose");
  loose->addComponent<Button>();
  EXPECT_EQ(ScreenRectOf(loose).width, 0.f);
  // The loose button's empty rectangle must not catch even the point at the origin.
  EXPECT_EQ(ui->handlerAt({0, 0}), nullptr);
}

TEST_F(Layout, FingersHitTheScaledRect) {
  Screen::setSize(2560, 1440);  // twice the reference size
  auto* b = place("B", 100, 100, 100, 50)->addComponent<Button>();
  int clicks = 0;
  b->onClick.addListener([&] { ++clicks; });
  struct Case {
    Vec2 at;
    bool hits;
  };
  // At scale 2 the button covers x 200 to 400 and y 200 to 300. The first point lies inside the
  // unscaled rectangle and must miss; the last two sit on either side of the right edge.
  const Case cases[] = {{{150, 125}, false}, {{250, 250}, true}, {{399, 299}, true}, {{401, 250}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x);
    int before = clicks;
    ui->fingerDown(7, c.at);
    ui->fingerUp(7, c.at);
    // The count is compared per tap, so one wrong case does not upset the ones after it.
    EXPECT_EQ(clicks - before, c.hits ? 1 : 0);
  }
}
