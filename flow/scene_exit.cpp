/*
 * Polls escape every frame and loads a fixed scene on the press.
 */
#include "flow/scene_exit.h"

#include "platform/input/input.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace hh {

void SceneExit::Update() {
  if (Input::GetKeyDown("escape")) SceneManager::LoadScene("SchoolSceneMenu");
}

HH_COMPONENT(SceneExit) {}

}  // namespace hh
