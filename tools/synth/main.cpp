// hh_synth OUTPUT_DIR: makes every sound and music clip of the game from scratch (oscillators,
// noise, envelopes, filters) and writes them into OUTPUT_DIR. Runs at build time; deterministic.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "effects.h"
#include "music.h"
#include "output.h"

namespace {

struct Job {
  const char* name;  // file name without extension
  bool music;        // music goes out as Ogg Vorbis, effects as WAV
  std::function<synth::Buffer()> make;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hh_synth OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "hh_synth: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  using namespace synth;
  const std::vector<Job> jobs = {
      {"footstep1", false, [] { return Footstep(1); }},
      {"footstep2", false, [] { return Footstep(2); }},
      {"footstep3", false, [] { return Footstep(3); }},
      {"footstep4", false, [] { return Footstep(4); }},
      {"neighbor_step", false, NeighborStep},
      {"jump", false, Jump},
      {"land", false, Land},
      {"door", false, DoorCreak},
      {"unlock", false, Unlock},
      {"throw", false, Throw},
      {"eat", false, Eat},
      {"glass_break", false, GlassBreak},
      {"caught", false, Caught},
      {"music_normal", true, MusicNormal},
      {"music_chase", true, MusicChase},
      {"music_menu", true, MusicMenu},
      {"music_loading", true, MusicLoading},
  };
  int failures = 0;
  for (const Job& j : jobs) {
    Buffer b = j.make();
    std::string path = (dir / j.name).string() + (j.music ? ".ogg" : ".wav");
    bool ok = j.music ? WriteOgg(path, b, 0.1f) : WriteWav(path, b);
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
