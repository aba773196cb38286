/*
 * Plays clips on voices, through OpenAL where a device source is to be had and otherwise by a
 * clock, so that play state and time work without sound. Callers hold handles of index and
 * generation, which get() turns into a voice, or null once it was released or reused. start() sets
 * a voice going; poll() notices the end of a device voice and advanceLogical() that of a clocked
 * one. endFrame() ties this together: global volume and pause, listener placement, source sync,
 * then the voices.
 */
#include "platform/audio/audio_module.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/log.h"

namespace hh {

namespace {
// Read in the constructor, so it has to be set before the module is created.
AudioModule::Backend g_backendOverride = AudioModule::Backend::Auto;

// Paused means paused by its own handle. A voice held by the global pause stays Playing, with
// heldByPause set.
enum class State { Stopped, Playing, Paused };
}  // namespace

void AudioModule::SetBackendOverride(Backend b) { g_backendOverride = b; }

// The voice list only grows, so indexes stay good, but growth may move the voices: do not keep a
// Voice pointer across take().
struct AudioModule::Impl {
  struct Voice {
    // Raised on each claim, so handles from an earlier use of the slot stop matching.
    std::uint32_t generation = 1;
    bool inUse = false;
    // Fixed when the slot is made; it keeps play-once slots apart from those of createVoice.
    bool oneShot = false;
    ALuint src = 0;  // 0: this voice is tracked logically only
    AudioClipRef clip;
    State state = State::Stopped;
    bool heldByPause = false;  // playing, but held by the global pause
    double cursor = 0.0;       // seconds into the clip, for logical voices
    std::uint64_t startFrame = 0;
    std::uint64_t startSerial = 0;
    VoiceParams params;
  };

  Engine& engine;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<Voice> voices;
  // Keyed by address. The entry holds a reference to its clip, so the address cannot pass to
  // another clip while the buffer exists.
  std::unordered_map<const AudioClip*, std::pair<AudioClipRef, ALuint>> buffers;
  // Not owned; sources and listeners must be removed before they are destroyed.
  std::vector<AudioSource*> sources;
  std::vector<AudioListener*> listeners;
  int deviceSources = 0;
  int oneShotSlots = 0;
  std::uint64_t serial = 0;
  bool paused = false;
  // Outside the 0..1 volume range, so the first applyVolume goes through.
  float appliedVolume = -1.f;
  bool warnedNoSources = false;
  Vec3 listenerPos{0.f};
  Quat listenerRot = QuatIdentity();

  explicit Impl(Engine& e) : engine(e) {}

  // False without a device. Otherwise makes our context the current one, which the al calls need.
  bool current() const {
    if (!context) return false;
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    return true;
  }

  Voice* get(VoiceHandle h) {
    if (!h || h.index >= voices.size()) return nullptr;
    Voice& v = voices[h.index];
    return (v.inUse && v.generation == h.generation) ? &v : nullptr;
  }
  const Voice* get(VoiceHandle h) const { return const_cast<Impl*>(this)->get(h); }

  // Reuses a free slot of the same kind, or adds one. Play-once slots stop growing at
  // kOneShotVoices, after which the one with the lowest start serial is taken over.
  VoiceHandle take(bool oneShot) {
    for (std::uint32_t i = 0; i < voices.size(); ++i) {
      Voice& v = voices[i];
      if (!v.inUse && v.oneShot == oneShot) return claim(i);
    }
    if (oneShot && oneShotSlots >= kOneShotVoices) {
      // Every pooled voice is busy: the oldest sound gives way to the new one.
      std::uint32_t oldest = UINT32_MAX;
      for (std::uint32_t i = 0; i < voices.size(); ++i) {
        const Voice& v = voices[i];
        if (v.oneShot && (oldest == UINT32_MAX || v.startSerial < voices[oldest].startSerial)) oldest = i;
      }
      // claim() resets the fields but leaves the device source alone, so the old sound has to be
      // stopped here.
      halt(voices[oldest]);
      voices[oldest].inUse = false;
      return claim(oldest);
    }
    voices.emplace_back();
    voices.back().oneShot = oneShot;
    if (oneShot) ++oneShotSlots;
    return claim(static_cast<std::uint32_t>(voices.size() - 1));
  }

  // Keeps `src`, so a device source made once serves later users of the slot.
  VoiceHandle claim(std::uint32_t i) {
    Voice& v = voices[i];
    ++v.generation;
    v.inUse = true;
    v.clip = nullptr;
    v.state = State::Stopped;
    v.heldByPause = false;
    v.cursor = 0.0;
    v.params = {};
    return {i, v.generation};
  }

  // Made at the first start and kept with the slot. On failure `src` stays 0 and the voice runs on
  // the clock.
  void ensureSource(Voice& v) {
    if (v.src || !current()) return;
    if (deviceSources >= kMaxDeviceSources) {
      noSourcesLeft();
      return;
    }
    // Clears any older error, so the check below speaks for this call alone.
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
      noSourcesLeft();
      return;
    }
    ++deviceSources;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // we place sources relative to the listener ourselves
    // With the inverse clamped model, gain is full up to 1.5, then 1.5 / distance: 0.5 at 3 and
    // about 0.04 at 40, where it stops falling.
    alSourcef(s, AL_REFERENCE_DISTANCE, 1.5f);
    alSourcef(s, AL_MAX_DISTANCE, 40.f);
    alSourcef(s, AL_ROLLOFF_FACTOR, 1.f);
    v.src = s;
  }

  void noSourcesLeft() {
    if (warnedNoSources) return;
    warnedNoSources = true;
    Debug::LogWarning("Audio: out of device sources; further sources play silently");
  }

  // Uploads a clip once and shares the buffer between voices. 0 means no buffer; a failed upload
  // is not remembered, so the next start tries again.
  ALuint bufferFor(const AudioClipRef& clip) {
    if (!clip || !clip->valid() || !current()) return 0;
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) return it->second.second;
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& s = clip->samples();
    alBufferData(b, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                 static_cast<ALsizei>(s.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    buffers.emplace(clip.get(), std::make_pair(clip, b));
    return b;
  }

  // Stops the device source and lets go of its buffer (a buffer still attached cannot be deleted).
  void halt(Voice& v) {
    // OpenAL refuses a buffer change on a source that is playing or paused, so the stop comes
    // first.
    if (v.src && current()) {
      alSourceStop(v.src);
      alSourcei(v.src, AL_BUFFER, 0);
    }
    v.state = State::Stopped;
    v.heldByPause = false;
    v.cursor = 0.0;
  }

  void applyParams(Voice& v) {
    if (!v.src || !current()) return;
    const VoiceParams& p = v.params;
    alSourcef(v.src, AL_GAIN, std::clamp(p.gain, 0.f, 1.f));
    // The same limits as in advanceLogical, so device and clocked voices run at the same pace.
    alSourcef(v.src, AL_PITCH, std::clamp(p.pitch, 0.05f, 4.f));
    alSourcei(v.src, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // Listener-relative placement, blended toward the listener for flat sounds; OpenAL is
    // right-handed with -Z forward, our frame is +Z forward.
    Vec3 rel = glm::inverse(listenerRot) * (p.position - listenerPos) * std::clamp(p.spatialBlend, 0.f, 1.f);
    // A sound 4 ahead of the listener with a blend of 0.5 gives rel.z = 2 and is placed at z = -2.
    alSource3f(v.src, AL_POSITION, rel.x, rel.y, -rel.z);
  }

  // Starts from the beginning, cutting off what the voice was playing. A null or silent clip
  // leaves it stopped. The state becomes Playing before the device is tried, so a voice without a
  // source still counts as playing.
  void start(Voice& v, const AudioClipRef& clip, const VoiceParams& p) {
    halt(v);
    v.clip = clip;
    v.params = p;
    if (!clip || !clip->valid()) return;
    v.state = State::Playing;
    v.startFrame = engine.time().frameCount;
    v.startSerial = ++serial;
    ensureSource(v);
    if (v.src) {
      ALuint b = bufferFor(clip);
      if (!b) {
        // No buffer for it on the device: keep the voice honest logically.
        return;
      }
      alSourcei(v.src, AL_BUFFER, static_cast<ALint>(b));
      applyParams(v);
      // The source is ready but not started; setPaused(false) plays it.
      if (paused) {
        v.heldByPause = true;
      } else {
        alSourcePlay(v.src);
      }
    } else if (paused) {
      v.heldByPause = true;
    }
  }

  // Goes by the attached buffer, not just the source: a source whose clip got no buffer is run by
  // the clock.
  bool deviceVoice(const Voice& v) const {
    if (!v.src || !context) return false;
    ALint b = 0;
    current();
    alGetSourcei(v.src, AL_BUFFER, &b);
    return b != 0;
  }

  // Brings a voice's state up to date with the device (a device source ends on its own).
  void poll(Voice& v) {
    // Held voices are left out because one started during the pause is still in AL_INITIAL and
    // would be taken for finished.
    if (v.state != State::Playing || v.heldByPause || !deviceVoice(v)) return;
    ALint st = 0;
    alGetSourcei(v.src, AL_SOURCE_STATE, &st);
    if (st == AL_STOPPED || st == AL_INITIAL) halt(v);
  }

  void advanceLogical(Voice& v, double dt) {
    if (v.state != State::Playing || v.heldByPause || deviceVoice(v)) return;
    if (v.startFrame == engine.time().frameCount) return;  // it began during this frame
    double len = v.clip ? v.clip->length() : 0.0;
    v.cursor += dt * std::clamp(v.params.pitch, 0.05f, 4.f);
    if (v.cursor >= len) {
      if (v.params.loop && len > 0.0) {
        // A 2 s loop at 1.9 s that advances 0.3 s reaches 2.2 and continues at 0.2. fmod also
        // copes with a step longer than the clip.
        v.cursor = std::fmod(v.cursor, len);
      } else {
        halt(v);
      }
    }
  }

  void setPaused(bool p) {
    if (p == paused) return;
    paused = p;
    for (Voice& v : voices) {
      // Voices paused by their own handle are passed over, so lifting the global pause does not
      // wake them.
      if (!v.inUse || v.state != State::Playing) continue;
      if (p) {
        if (deviceVoice(v)) alSourcePause(v.src);
        v.heldByPause = true;
      } else if (v.heldByPause) {
        v.heldByPause = false;
        if (deviceVoice(v)) alSourcePlay(v.src);
      }
    }
  }

  void applyVolume(float volume) {
    // endFrame calls this each frame; an unchanged volume costs no device call.
    if (volume == appliedVolume) return;
    appliedVolume = volume;
    if (current()) alListenerf(AL_GAIN, volume);
  }
};

// The override beats the engine options. Without a device or context the module still works, with
// all voices on the clock.
AudioModule::AudioModule(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
  bool wantDevice = engine.options().audio && !engine.headless();
  if (g_backendOverride == Backend::Device) wantDevice = true;
  if (g_backendOverride == Backend::Silent) wantDevice = false;
  if (!wantDevice) return;
  impl_->device = alcOpenDevice(nullptr);
  if (!impl_->device) {
    Debug::Log("Audio: no sound device could be opened; the game runs without sound");
    return;
  }
  impl_->context = alcCreateContext(impl_->device, nullptr);
  if (!impl_->context || !alcMakeContextCurrent(impl_->context)) {
    Debug::Log("Audio: the sound device refused a context; the game runs without sound");
    if (impl_->context) alcDestroyContext(impl_->context);
    alcCloseDevice(impl_->device);
    // Both cleared, so current() reports no device and the destructor does not release them again.
    impl_->context = nullptr;
    impl_->device = nullptr;
    return;
  }
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  applyGlobals();
}

// The order matters: sources let go of their buffers before these are deleted, and the context is
// no longer current when destroyed. The device closes last.
AudioModule::~AudioModule() {
  Impl& m = *impl_;
  if (m.current()) {
    for (auto& v : m.voices) {
      if (!v.src) continue;
      alSourceStop(v.src);
      alSourcei(v.src, AL_BUFFER, 0);
      alDeleteSources(1, &v.src);
    }
    for (auto& [clip, entry] : m.buffers) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m.context);
  }
  if (m.device) alcCloseDevice(m.device);
}

bool AudioModule::hasDevice() const { return impl_->context != nullptr; }

// The slot stays in use, even when stopped, until releaseVoice.
VoiceHandle AudioModule::createVoice() { return impl_->take(false); }

void AudioModule::releaseVoice(VoiceHandle h) {
  if (auto* v = impl_->get(h)) {
    impl_->halt(*v);
    v->clip = nullptr;
    v->inUse = false;
  }
}

void AudioModule::play(VoiceHandle h, const AudioClipRef& clip, const VoiceParams& p) {
  if (auto* v = impl_->get(h)) impl_->start(*v, clip, p);
}

// An unplayable clip gives an empty handle and takes no slot. Otherwise the handle works until
// endFrame finds the sound finished or a newer one takes its slot.
VoiceHandle AudioModule::playOneShot(const AudioClipRef& clip, const VoiceParams& p) {
  if (!clip || !clip->valid()) return {};
  VoiceHandle h = impl_->take(true);
  impl_->start(*impl_->get(h), clip, p);
  return h;
}

void AudioModule::stop(VoiceHandle h) {
  if (auto* v = impl_->get(h)) impl_->halt(*v);
}

void AudioModule::pause(VoiceHandle h) {
  auto* v = impl_->get(h);
  if (!v) return;
  // A sound that ended since the last frame must not turn into a paused one.
  impl_->poll(*v);
  if (v->state != State::Playing) return;
  if (impl_->deviceVoice(*v) && !v->heldByPause) alSourcePause(v->src);
  v->state = State::Paused;
  // From here the voice's own pause counts, so the end of the global pause leaves it silent.
  v->heldByPause = false;
}

void AudioModule::unPause(VoiceHandle h) {
  auto* v = impl_->get(h);
  if (!v || v->state != State::Paused) return;
  v->state = State::Playing;
  // Under the global pause the voice is only marked as held and sounds again when that pause ends.
  if (impl_->paused) {
    v->heldByPause = true;
  } else if (impl_->deviceVoice(*v)) {
    alSourcePlay(v->src);
  }
}

void AudioModule::setParams(VoiceHandle h, const VoiceParams& p) {
  if (auto* v = impl_->get(h)) {
    v->params = p;
    impl_->applyParams(*v);
  }
}

bool AudioModule::isPlaying(VoiceHandle h) const {
  auto* v = impl_->get(h);
  if (!v) return false;
  // Asks the device now, so a sound that ended in mid-frame is not reported as playing. Clocked
  // voices move only in endFrame.
  impl_->poll(*v);
  return v->state == State::Playing;
}

bool AudioModule::isPaused(VoiceHandle h) const {
  auto* v = impl_->get(h);
  return v && v->state == State::Paused;
}

float AudioModule::time(VoiceHandle h) const {
  auto* v = impl_->get(h);
  if (!v) return 0.f;
  impl_->poll(*v);
  if (v->state == State::Stopped) return 0.f;
  if (impl_->deviceVoice(*v)) {
    ALfloat s = 0.f;
    alGetSourcef(v->src, AL_SEC_OFFSET, &s);
    return s;
  }
  return static_cast<float>(v->cursor);
}

// A stopped voice from createVoice still names its last clip, until release or a new start.
AudioClipRef AudioModule::clipOf(VoiceHandle h) const {
  auto* v = impl_->get(h);
  return v ? v->clip : nullptr;
}

void AudioModule::addSource(AudioSource* s) { impl_->sources.push_back(s); }
void AudioModule::removeSource(AudioSource* s) {
  auto& v = impl_->sources;
  v.erase(std::remove(v.begin(), v.end(), s), v.end());
}
void AudioModule::addListener(AudioListener* l) { impl_->listeners.push_back(l); }
void AudioModule::removeListener(AudioListener* l) {
  auto& v = impl_->listeners;
  // std::remove keeps the order of the rest, so the back of the list stays the latest listener
  // switched on.
  v.erase(std::remove(v.begin(), v.end(), l), v.end());
}

void AudioModule::applyGlobals() {
  impl_->applyVolume(AudioListener::volume());
  impl_->setPaused(AudioListener::pause());
}

void AudioModule::endFrame() {
  Impl& m = *impl_;
  applyGlobals();
  // The most recently switched-on listener hears the scene.
  if (!m.listeners.empty()) {
    Transform& t = m.listeners.back()->transform();
    m.listenerPos = t.position();
    m.listenerRot = t.rotation();
  } else {
    m.listenerPos = Vec3(0.f);
    m.listenerRot = QuatIdentity();
  }
  // Comes after the listener update, because applyParams places voices relative to the stored
  // position and rotation.
  for (AudioSource* s : m.sources) s->syncVoices(*this);
  // Unscaled, since device playback does not follow the game's time scale either.
  const double dt = m.engine.time().unscaledDeltaTime;
  for (auto& v : m.voices) {
    if (!v.inUse) continue;
    // If poll stops the voice, advanceLogical sees it stopped and does nothing.
    m.poll(v);
    m.advanceLogical(v, dt);
    // Finished play-once voices go back to the pool.
    if (v.oneShot && v.state == State::Stopped) {
      v.clip = nullptr;
      v.inUse = false;
    }
  }
}

AudioModule::Stats AudioModule::stats() const {
  Stats s;
  s.deviceSources = impl_->deviceSources;
  // Counts the play-once slots made so far, idle ones included, while `voices` below counts slots
  // in use.
  s.oneShotVoices = impl_->oneShotSlots;
  for (auto& v : impl_->voices) {
    if (!v.inUse) continue;
    ++s.voices;
    if (v.oneShot && v.state == State::Playing) ++s.oneShotsPlaying;
  }
  return s;
}

HH_ENGINE_MODULE(AudioModule);

}  // namespace hh
