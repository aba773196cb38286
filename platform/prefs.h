// Key-value preferences store: int and float values by key, kept across runs.
//
// Backed by a SQLite file (the --prefs path, or prefs.sqlite in the user's data folder), cached in
// memory. Writes go to the cache; at the end of a frame in which something changed, all changes go
// to the file in one transaction (and once more at exit). Writing a value equal to the stored one
// costs nothing. A write survives the process being killed once its frame has ended. A corrupt or
// unreadable file is moved aside with a log line and the game goes on with defaults.
// With no path configured (tests), the store lives in memory only. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/prefs_store.h"

namespace hh {

class PlayerPrefs {
 public:
  // The store of the current engine (a process-wide memory-only store when no engine runs).
  // A key never written, or written with the other type, reads 0.
  static int GetInt(std::string_view key);
  static float GetFloat(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);

  using Type = PrefsStore::Type;
  // Every stored key in key order (the state dump lists the store this way); `value` is the int
  // or the float widened to double.
  static void ForEach(const std::function<void(const std::string& key, Type type, double value)>& fn);
};

// The engine module that owns the store and flushes it at the end of each frame.
class PrefsModule : public EngineModule {
 public:
  explicit PrefsModule(Engine& e);
  // Flushes what the last frame left (the store's own destructor does the same).
  ~PrefsModule() override;
  int order() const override { return 1000; }
  void endFrame() override;

  PrefsStore& store() { return *store_; }

  // File the next engine opens; empty keeps the store in memory. Set by the program before the
  // engine starts (from --prefs or the user's data folder).
  static void SetPath(std::string path);
  static const std::string& Path();
  // prefs.sqlite in the folder SDL_GetPrefPath names for this game (created if needed); "" with a
  // log line when the system gives no such folder. Needs no SDL_Init.
  static std::string DefaultUserPath();

 private:
  std::unique_ptr<PrefsStore> store_;
};

}  // namespace hh
