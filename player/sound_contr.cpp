/*
 * Both play calls share the one AudioSource found in Awake, so asking for one clip replaces the
 * other; without a source each call quietly does nothing.
 */
#include "player/sound_contr.h"

#include "platform/prefs.h"
#include "platform/reflect.h"

namespace hh {

void SoundContr::Awake() {
  musicAudio = getComponent<AudioSource>();
  if (musicAudio) musicAudio->setVolume(PlayerPrefs::GetFloat("Volume"));
}

void SoundContr::PlayClip(const AudioClipRef& clip) {
  if (!musicAudio) return;
  // Assigned only on a change, so the current clip keeps its place.
  if (musicAudio->clip != clip) musicAudio->setClip(clip);
  if (!musicAudio->isPlaying()) musicAudio->play();
}

void SoundContr::PlayMusicSound() { PlayClip(musicClip); }
void SoundContr::PlayCatchSound() { PlayClip(catchClip); }

HH_COMPONENT(SoundContr) {
  r.field("musicAudio", &SoundContr::musicAudio);
  r.field("musicClip", &SoundContr::musicClip);
  r.field("catchClip", &SoundContr::catchClip);
}

}  // namespace hh
