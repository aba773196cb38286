/*
 * Routes the static preference calls to the store owned by the running engine's module. That
 * module opens the store at the configured path when it is built, saves changes at the end of each
 * frame and saves once more when destroyed. The path must therefore be set before the engine
 * starts; a later change does not reach an open store.
 */
#include "platform/prefs.h"

#include <SDL.h>

#include "platform/log.h"

namespace hh {

namespace {

std::string& configuredPath() {
  static std::string p;
  return p;
}

PrefsStore& store() {
  if (Engine* e = Engine::currentOrNull())
    if (auto* m = e->module<PrefsModule>()) return m->store();
  // Calls outside a running engine (tools, early start-up) must not crash; they keep nothing.
  static PrefsStore detached;
  return detached;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key) { return store().getInt(key); }
float PlayerPrefs::GetFloat(std::string_view key) { return store().getFloat(key); }
void PlayerPrefs::SetInt(std::string_view key, int value) { store().setInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { store().setFloat(key, value); }

void PlayerPrefs::ForEach(const std::function<void(const std::string&, Type, double)>& fn) { store().forEach(fn); }

HH_ENGINE_MODULE(PrefsModule);

PrefsModule::PrefsModule(Engine&) : store_(std::make_unique<PrefsStore>(Path())) {}

PrefsModule::~PrefsModule() {
  // Unlike flush, flushNow ignores the wait after a failed save, so the last changes still get a
  // try.
  if (store_) store_->flushNow();
}

void PrefsModule::endFrame() { store_->flush(); }

void PrefsModule::SetPath(std::string path) { configuredPath() = std::move(path); }
const std::string& PrefsModule::Path() { return configuredPath(); }

std::string PrefsModule::DefaultUserPath() {
  char* dir = SDL_GetPrefPath("HushHouse", "HushHouse");
  if (!dir) {
    Debug::LogWarning(fmt::format("No user data folder for the settings ({}); settings are kept in memory", SDL_GetError()));
    return {};
  }
  // SDL's folder ends with a separator, so the name is simply appended.
  std::string path = std::string(dir) + "prefs.sqlite";
  SDL_free(dir);
  return path;
}

}  // namespace hh
