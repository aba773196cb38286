#include "flow/logo.h"

#include "platform/reflect.h"
#include "platform/scene.h"
#include "platform/time.h"

namespace hh {

void Logo::Start() { startCoroutine(WaitFramesRoutine()); }

Routine Logo::WaitFramesRoutine() {
  // The program's frame counter, not the scene's: a slow start shortens the logo, never lengthens it.
  while (Time::frameCount() < 180) co_await NextFrame{};
  SceneManager::LoadScene("MainMenu");
}

HH_COMPONENT(Logo) {}

}  // namespace hh
