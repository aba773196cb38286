// A sound emitter on a game object: one main clip (play, stop, pause, loop) plus any number of
// play-once sounds layered over it. Its position follows the object's transform every frame.
//
// Changing `clip` to a different clip (through setClip or by writing the field) stops what the
// main voice plays at once; the next play() starts the new clip. Setting the clip it already has
// changes nothing. play() on a playing source starts the clip again from its beginning.
// isPlaying() speaks of the main clip only; play-once sounds do not count.
// Switching the source or its object off, or destroying it, cuts all of its sounds.
// Main thread only.
#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_module.h"
#include "platform/component.h"

namespace hh {

class AudioSource : public Component {
 public:
  // Fields (scene files set them by these names) --------------------------------------
  AudioClipRef clip;
  float volume = 1.f;         // 0..1, also scales play-once sounds
  bool loop = false;
  bool playOnAwake = true;    // plays `clip` whenever the source is switched on
  float spatialBlend = 0.f;   // 0: flat (music, the player's own sounds); 1: placed in the world
  float pitch = 1.f;

  void setClip(AudioClipRef c);
  void setVolume(float v) { volume = v; sync(); }
  void setLoop(bool l) { loop = l; sync(); }

  void play();
  void stop();    // main clip and play-once sounds
  void pause();   // main clip; unPause() continues where it was
  void unPause();
  // Plays `c` once over whatever plays, at volume x volumeScale. The handle names the sound for
  // AudioModule queries; it reads as stopped once the sound has ended or its voice was reused.
  VoiceHandle playOneShot(const AudioClipRef& c, float volumeScale = 1.f);
  bool isPlaying() const;
  // Seconds into the main clip.
  float time() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioModule;
  struct OneShot {
    VoiceHandle voice;
    float scale;
  };
  VoiceParams params(float scale = 1.f) const;
  // Stops the main voice when `clip` no longer matches what it plays.
  void reconcile() const;
  void sync();
  void syncVoices(AudioModule& m);

  AudioModule* module_ = nullptr;
  VoiceHandle main_;
  std::vector<OneShot> oneShots_;
};

}  // namespace hh
