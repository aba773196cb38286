// A small level for the game tests: a floor, the real player and HUD prefabs, and whatever a test
// adds, loaded through the real scene loader and driven frame by frame (60 frames a second,
// physics at 50 steps a second).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/control_type_script.h"
#include "flow/ui_game_control.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/widgets.h"
#include "player/first_person_controller.h"

namespace hh::gametest {

// A locked door 1.5 m ahead of the player's start, its padlock on the player's side.
inline constexpr const char* kLockedDoor =
    "  - prefab: prefabs/locked_door\n"
    "    name: LockedDoorWay\n"
    "    position: [0, 0, 1.5]\n"
    "    rotation: [0, 180, 0]\n";

class GameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::setSize(1280, 720);
    ControlTypeScript::activeContrType = 0;
    // What the first run of the game stores.
    PlayerPrefs::SetFloat("Sensitivity", 5.f);
    PlayerPrefs::SetFloat("Volume", 1.f);
    PlayerPrefs::SetFloat("MusicVolume", 1.f);
  }
  void TearDown() override {
    ControlTypeScript::activeContrType = 0;
    Time::setTimeScale(1.f);
  }

  // Loads the level named `level` with the player standing at `at` (capsule centre), looking
  // along +Z, and `extra` object entries (YAML list items, two-space indent).
  void load(const std::string& extra = "", const std::string& level = "5", Vec3 at = {0.f, 0.95f, 0.f}) {
    std::string text = "objects:\n"
                       "  - name: Ground\n"
                       "    position: [0, -0.5, 0]\n"
                       "    scale: [40, 1, 40]\n"
                       "    components: [{type: BoxCollider}]\n"
                       "  - prefab: prefabs/player\n"
                       "    position: [" +
                       std::to_string(at.x) + ", " + std::to_string(at.y) + ", " + std::to_string(at.z) +
                       "]\n"
                       "  - prefab: prefabs/canvas\n" +
                       extra;
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneTextNow(text, error, level)) << error;
    GameObject* go = GameObject::find("Player");
    ASSERT_NE(go, nullptr);
    player = go->getComponent<FirstPersonController>();
    motor = go->getComponent<CharacterController>();
    hud = GameObject::find("Canvas")->getComponent<UIGameControl>();
    ASSERT_NE(player, nullptr);
    frames(2);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(1.0 / 60.0);
  }
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.f))); }

  // Turns the body to `yaw` and the camera to `pitch` (degrees; positive pitch looks down).
  void face(float yaw, float pitch = 0.f) {
    player->m_MouseLook.m_CharacterTargetRot = AngleAxis(yaw, vec3::up);
    player->m_MouseLook.m_CameraTargetRot = AngleAxis(pitch, vec3::right);
    frames(2);  // the view turns after the frame's aim checks: they see it the frame after
  }

  // Turns the view onto an object's position.
  void aimAt(const GameObject* target) {
    Vec3 to = target->transform().position() - player->m_PlayerCamera->transform().position();
    float yaw = std::atan2(to.x, to.z) * kRad2Deg;
    float pitch = std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z)) * kRad2Deg;
    face(yaw, pitch);
  }
  // Puts the player (capsule centre) at a point standing on the floor there, and lets the
  // triggers notice.
  void standAt(Vec3 p) {
    player->transform().setPosition(Vec3(p.x, 0.95f, p.z));
    frames(3);
  }

  Vec3 position() const { return player->transform().position(); }
  float horizontalSpeed() const {
    Vec3 v = motor->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
  static bool shown(const GameObject* go) { return go && go->activeInHierarchy(); }
  static bool shown(const Component* c) { return c && c->gameObject()->activeInHierarchy(); }

  // A finger (the script's) on a HUD element.
  static bool press(GameObject* go, PointerAction a = PointerAction::Click) { return UiPointer(go, a); }
  static bool press(Component* c, PointerAction a = PointerAction::Click) { return UiPointer(c->gameObject(), a); }

  Engine engine;
  FirstPersonController* player = nullptr;
  CharacterController* motor = nullptr;
  UIGameControl* hud = nullptr;
};

}  // namespace hh::gametest
