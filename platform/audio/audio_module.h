// The audio service: one OpenAL Soft device per engine, or a silent stand-in.
//
// Silent mode (headless runs, `audio: false`, or no device could be opened) keeps every voice's
// state logically, so game rules that ask "is it playing?" behave the same: a voice plays for its
// clip's length in unscaled time (pitch applies), loops forever when looping, and stops when
// stopped. Voices advance once per frame at the end of the frame, not in the frame they started.
//
// Voices: every AudioSource has one main voice; play-once sounds take a voice from a pool of
// kOneShotVoices, reclaimed when they end. When all are busy the oldest is cut. A VoiceHandle
// carries the slot's generation, so a handle to a reclaimed and reused voice reads as stopped and
// steers nothing.
//
// Main thread only. The module lives as long as its engine; sources release their voices when
// they are destroyed, which the engine does before it drops its modules.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine.h"
#include "platform/math.h"

namespace hh {

class AudioSource;
class AudioListener;

struct VoiceHandle {
  std::uint32_t index = UINT32_MAX;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != UINT32_MAX; }
};

// What a voice plays with; world position in metres.
struct VoiceParams {
  float gain = 1.f;          // 0..1
  float pitch = 1.f;         // playback rate; clamped to 0.05..4
  bool loop = false;
  float spatialBlend = 0.f;  // 0: flat (no position), 1: fully placed in the world
  Vec3 position{0.f};
};

class AudioModule : public EngineModule {
 public:
  // How the next engines get their sound; tests use Device to reach the null driver headless.
  enum class Backend { Auto, Device, Silent };
  static void SetBackendOverride(Backend b);
  static constexpr int kOneShotVoices = 32;
  // Device sources this module will create at most; beyond it main voices run silent.
  static constexpr int kMaxDeviceSources = 200;

  explicit AudioModule(Engine& engine);
  ~AudioModule() override;
  int order() const override { return 100; }
  void endFrame() override;

  // True when sound goes to an OpenAL device (the null driver counts).
  bool hasDevice() const;

  // Voices.
  VoiceHandle createVoice();
  void releaseVoice(VoiceHandle v);
  // Starts `clip` from its beginning (a playing voice restarts). A null or silent clip stops it.
  void play(VoiceHandle v, const AudioClipRef& clip, const VoiceParams& p);
  VoiceHandle playOneShot(const AudioClipRef& clip, const VoiceParams& p);
  void stop(VoiceHandle v);
  void pause(VoiceHandle v);
  void unPause(VoiceHandle v);
  void setParams(VoiceHandle v, const VoiceParams& p);
  bool isPlaying(VoiceHandle v) const;
  bool isPaused(VoiceHandle v) const;
  // Seconds into the clip; 0 when stopped.
  float time(VoiceHandle v) const;
  // The clip the voice holds (kept after it ends; null when released).
  AudioClipRef clipOf(VoiceHandle v) const;

  // Sources and listeners announce themselves; the module syncs them at the end of each frame.
  void addSource(AudioSource* s);
  void removeSource(AudioSource* s);
  void addListener(AudioListener* l);
  void removeListener(AudioListener* l);
  // Applies AudioListener's global volume and pause at once (they are also applied every frame).
  void applyGlobals();

  struct Stats {
    int deviceSources = 0;   // OpenAL sources created
    int voices = 0;          // slots in use
    int oneShotVoices = 0;   // pool slots created (busy or free)
    int oneShotsPlaying = 0;
  };
  Stats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hh
