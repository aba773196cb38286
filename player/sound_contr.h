// The level's music: the normal loop, or the chase loop while the neighbor is after the player.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/component.h"

namespace hh {

class SoundContr : public Component {
 public:
  Ref<AudioSource> musicAudio;
  AudioClipRef musicClip;
  AudioClipRef catchClip;

  void Awake() override;
  // Makes the clip current and starts it when it is not playing; calling it every frame neither
  // restarts nor interrupts the music.
  void PlayMusicSound();
  void PlayCatchSound();

 private:
  void PlayClip(const AudioClipRef& clip);
};

}  // namespace hh
