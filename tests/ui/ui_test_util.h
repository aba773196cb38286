// Small helpers for the UI tests: a canvas at a known screen size and rectangles in it.
#pragma once

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/screen.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_rect.h"

namespace hh::uitest {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1280, 720);
    canvas = engine.createGameObject("Canvas");
    canvas->addComponent<Canvas>();
    ui = engine.module<UIModule>();
    ASSERT_NE(ui, nullptr);
  }
  void TearDown() override { Screen::setSize(1280, 720); }

  // An object under `parent` (the canvas by default) pinned by its top-left corner at (x, y) of
  // the canvas's reference pixels, w x h in size.
  GameObject* place(const char* name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject* go = engine.createGameObject(name);
    go->transform().setParent(&(parent ? parent : canvas)->transform(), false);
    auto* r = go->addComponent<UIRect>();
    r->anchorMin = r->anchorMax = Vec2(0.f);
    r->pivot = Vec2(0.f);
    r->position = {x, y};
    r->size = {w, h};
    return go;
  }
  void frame() { engine.step(1.0 / 60.0); }

  Engine engine;
  GameObject* canvas = nullptr;
  UIModule* ui = nullptr;
};

}  // namespace hh::uitest
