// Cost of the settings store's end-of-frame flush. The main menu rewrites "MusicVolume" every
// frame with the same value: that must cost next to nothing. A key that really changes each frame
// costs one SQLite transaction (WAL, synchronous=NORMAL: no sync per commit).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs_store.h"

using namespace hh;

namespace {

struct TempFile {
  TempFile() {
    char tmpl[] = "/tmp/hh-bench-prefs-XXXXXX";
    dir = mkdtemp(tmpl);
    path = dir + "/prefs.sqlite";
  }
  ~TempFile() { std::filesystem::remove_all(dir); }
  std::string dir, path;
};

void BM_FlushUnchangedKey(benchmark::State& state) {
  TempFile f;
  PrefsStore store(f.path);
  store.setFloat("MusicVolume", 0.8f);
  store.flush();
  for (auto _ : state) {
    store.setFloat("MusicVolume", 0.8f);
    benchmark::DoNotOptimize(store.flush());
  }
  state.counters["commits"] = static_cast<double>(store.commits());
}
BENCHMARK(BM_FlushUnchangedKey);

void BM_FlushOneChangedKey(benchmark::State& state) {
  TempFile f;
  PrefsStore store(f.path);
  int n = 0;
  for (auto _ : state) {
    store.setInt("CompletedLevels", ++n);
    benchmark::DoNotOptimize(store.flush());
  }
  state.counters["commits"] = static_cast<double>(store.commits());
}
BENCHMARK(BM_FlushOneChangedKey);

void BM_FlushEightChangedKeys(benchmark::State& state) {
  TempFile f;
  PrefsStore store(f.path);
  const char* keys[] = {"1stTimeInGame", "Sensitivity", "Volume", "MusicVolume",
                        "Language", "ContrType", "CompletedLevels", "AdsRemoved"};
  int n = 0;
  for (auto _ : state) {
    ++n;
    for (const char* k : keys) store.setInt(k, n);
    benchmark::DoNotOptimize(store.flush());
  }
}
BENCHMARK(BM_FlushEightChangedKeys);

}  // namespace
