/*
 * Turns one emitter's fields into voice parameters and steers its voices in the audio module,
 * which holds the playback state. Awake fetches the module and a main voice; before that, and
 * after OnDestroy, playback calls do nothing. Field changes reach sounding voices through
 * syncVoices, which rebuilds their parameters from scratch.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace hh {

VoiceParams AudioSource::params(float scale) const {
  VoiceParams p;
  // The clamp covers volume alone and scale multiplies afterwards: volume 1.5 with scale 0.5 gives
  // a gain of 0.5, not 0.75.
  p.gain = std::clamp(volume, 0.f, 1.f) * scale;
  p.pitch = pitch;
  p.loop = loop;
  p.spatialBlend = spatialBlend;
  p.position = gameObject() ? transform().position() : Vec3(0.f);
  return p;
}

void AudioSource::Awake() {
  module_ = Engine::current().module<AudioModule>();
  if (!module_) return;
  module_->addSource(this);
  main_ = module_->createVoice();
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::OnDisable() { stop(); }

// Stops while the handles are still held, then gives the main voice back; nulling module_ last
// turns later calls into no-ops.
void AudioSource::OnDestroy() {
  if (!module_) return;
  stop();
  module_->releaseVoice(main_);
  module_->removeSource(this);
  module_ = nullptr;
}

// The clip field can be written without setClip, so queries and unPause call this first to stop a
// voice still holding another clip.
void AudioSource::reconcile() const {
  if (!module_) return;
  AudioClipRef playing = module_->clipOf(main_);
  if (playing && playing != clip) module_->stop(main_);
}

void AudioSource::setClip(AudioClipRef c) {
  clip = std::move(c);
  reconcile();
}

void AudioSource::play() {
  if (!module_) return;
  module_->play(main_, clip, params());
}

void AudioSource::stop() {
  if (!module_) return;
  module_->stop(main_);
  for (auto& s : oneShots_) module_->stop(s.voice);
  oneShots_.clear();
}

void AudioSource::pause() {
  if (module_) module_->pause(main_);
}

void AudioSource::unPause() {
  if (!module_) return;
  reconcile();
  module_->unPause(main_);
}

VoiceHandle AudioSource::playOneShot(const AudioClipRef& c, float volumeScale) {
  if (!module_ || !isActiveAndEnabled()) return {};
  VoiceHandle h = module_->playOneShot(c, params(volumeScale));
  if (h) {
    // Forget sounds that have ended so the list stays as long as what still plays.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [this](const OneShot& s) { return !module_->isPlaying(s.voice); }),
                    oneShots_.end());
    // The scale is kept so that later syncs can rebuild the gain: with scale 0.5, raising volume
    // from 0.4 to 1 moves it from 0.2 to 0.5.
    oneShots_.push_back({h, volumeScale});
  }
  return h;
}

bool AudioSource::isPlaying() const {
  if (!module_) return false;
  reconcile();
  return module_->isPlaying(main_);
}

float AudioSource::time() const {
  if (!module_) return 0.f;
  reconcile();
  return module_->time(main_);
}

void AudioSource::sync() {
  if (module_) syncVoices(*module_);
}

void AudioSource::syncVoices(AudioModule& m) {
  reconcile();
  m.setParams(main_, params());
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [&m](const OneShot& s) { return !m.isPlaying(s.voice); }),
                  oneShots_.end());
  for (auto& s : oneShots_) {
    VoiceParams p = params(s.scale);
    // params() copies the source's own loop flag, which must not reach play-once sounds.
    p.loop = false;
    m.setParams(s.voice, p);
  }
}

HH_COMPONENT(AudioSource) {
  r.field("clip", &AudioSource::clip);
  r.field("volume", &AudioSource::volume);
  r.field("loop", &AudioSource::loop);
  r.field("playOnAwake", &AudioSource::playOnAwake);
  r.field("spatialBlend", &AudioSource::spatialBlend);
  r.field("pitch", &AudioSource::pitch);
}

}  // namespace hh
