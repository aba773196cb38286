/*
 * Registers listeners with the audio module as they are switched on and off, and holds the global
 * volume and pause flag. Both values live outside the module, so they can be set without an
 * engine; AudioModule::applyGlobals picks them up later.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>

#include "platform/audio/audio_module.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace hh {

namespace {
float g_volume = 1.f;
bool g_paused = false;

AudioModule* Module() {
  Engine* e = Engine::currentOrNull();
  return e ? e->module<AudioModule>() : nullptr;
}
}  // namespace

void AudioListener::OnEnable() {
  if (auto* m = Module()) m->addListener(this);
}
void AudioListener::OnDisable() {
  if (auto* m = Module()) m->removeListener(this);
}

float AudioListener::volume() { return g_volume; }
void AudioListener::setVolume(float v) {
  g_volume = std::clamp(v, 0.f, 1.f);
  if (auto* m = Module()) m->applyGlobals();
}
bool AudioListener::pause() { return g_paused; }
void AudioListener::setPause(bool paused) {
  g_paused = paused;
  if (auto* m = Module()) m->applyGlobals();
}

HH_COMPONENT(AudioListener) {}

}  // namespace hh
