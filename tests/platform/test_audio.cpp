/*
 * Checks sound playback and clip loading, from AudioSource calls down to the bytes of a WAV file.
 * Playback tests build an Engine, start sounds on a source and step frames by hand, then ask the
 * source or the AudioModule what is still sounding. Behaviour is checked on both backends, exact
 * timing only on the silent one. Clip tests need no engine for the most part: they feed the
 * decoder, the file loader and the scene field reader directly. Listener volume and pause, the
 * backend override and the log observer are static state that outlives an engine, so fixtures and
 * helpers set them back.
 */
#include <gtest/gtest.h>

#include <AL/al.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_module.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/reflect.h"

using namespace hh;

namespace {

// Makes a mono sine in memory, so playback tests need no sound files. The 0.5 rounds to the
// nearest sample: 0.1 s at 22050 Hz gives 2205 samples, which play for 0.1 s again. The amplitude
// of 8000 stays far inside the 16-bit range.
AudioClipRef Tone(const std::string& name, float seconds, float hz = 440.f) {
  const int rate = 22050;
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate + 0.5f));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>(8000.f * std::sin(6.2831853f * hz * i / rate));
  return std::make_shared<AudioClip>(name, rate, 1, std::move(s));
}

// Captures log lines for the duration of a test.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The observer holds this object's address, so a LogCapture must stay where it was made, and
    // only one can listen at a time.
    Debug::SetObserver([this](std::string_view l) { lines.emplace_back(l); });
  }
  ~LogCapture() { Debug::SetObserver(nullptr); }
  // Counts matching lines, not matches: a line that contains the text twice still adds one.
  int count(std::string_view part) const {
    int n = 0;
    for (auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
};

// Every behaviour runs twice: on the silent stand-in (headless) and on a real OpenAL device
// through the null driver. The device plays in real time, so only the silent runs check timing.
class AudioBackends : public ::testing::TestWithParam<AudioModule::Backend> {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver list already set in the environment. This must come before the
    // engine opens a device, because OpenAL reads the list once per process.
    setenv("ALSOFT_DRIVERS", "null", 0);
    AudioListener::setVolume(1.f);
    AudioListener::setPause(false);
    // The override has to be in place while the Engine is constructed, since that is when the
    // backend is chosen. Going back to Auto right after keeps it from leaking into engines built
    // by other tests.
    AudioModule::SetBackendOverride(GetParam());
    engine = std::make_unique<Engine>();
    AudioModule::SetBackendOverride(AudioModule::Backend::Auto);
    audio = engine->module<AudioModule>();
    ASSERT_NE(audio, nullptr);
    // Without this check a null driver that failed to open would leave the Device runs quietly
    // testing the silent backend a second time.
    ASSERT_EQ(audio->hasDevice(), device());
    go = engine->createGameObject("Speaker");
    src = go->addComponent<AudioSource>();
  }
  void TearDown() override {
    // Destroys the module, object and source too, so audio, go and src dangle from here on.
    engine.reset();
    AudioListener::setPause(false);
  }
  bool device() const { return GetParam() == AudioModule::Backend::Device; }
  // Steps simulated frames of 1/60 s without waiting: 30 of them are half a second to the silent
  // backend but take far less real time, which is what a device follows.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(1.0 / 60.0);
  }

  std::unique_ptr<Engine> engine;
  // These three are borrowed from the engine, which owns what they point at.
  AudioModule* audio = nullptr;
  GameObject* go = nullptr;
  AudioSource* src = nullptr;
};

TEST_P(AudioBackends, PlayStopAndLoop) {
  EXPECT_FALSE(src->isPlaying());
  // Two seconds is long enough that three frames cannot reach the end on either backend's clock.
  src->clip = Tone("long", 2.f);
  src->play();
  frames(3);
  EXPECT_TRUE(src->isPlaying());
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  // stop() also rewinds, whereas pause() keeps the place.
  EXPECT_EQ(src->time(), 0.f);

  src->clip = Tone("short", 0.05f);
  src->loop = true;
  src->play();
  frames(30);  // 0.5 s of frames: ten times the clip, still going
  EXPECT_TRUE(src->isPlaying());

  // Switching the object off cuts its sound; a source without a clip plays nothing.
  go->setActive(false);
  EXPECT_FALSE(src->isPlaying());
  auto* empty = engine->createGameObject("Empty")->addComponent<AudioSource>();
  empty->play();
  EXPECT_FALSE(empty->isPlaying());
}

TEST_P(AudioBackends, SettingAnotherClipCutsTheCurrentOne) {
  AudioClipRef a = Tone("a", 2.f), b = Tone("b", 2.f, 660.f);
  src->setClip(a);
  src->play();
  frames(2);
  src->setClip(a);  // the same clip: keeps playing
  EXPECT_TRUE(src->isPlaying());
  src->setClip(b);
  // A different clip stops the sound but does not start the new one; that takes another play().
  EXPECT_FALSE(src->isPlaying());
  src->play();
  EXPECT_TRUE(src->isPlaying());
  // A default VoiceHandle names no voice, and asking about it must give null and not some voice's
  // clip.
  EXPECT_EQ(audio->clipOf(VoiceHandle{}), nullptr);
  // Writing the field directly (as the scene loader or a game rule may) behaves the same.
  src->clip = a;
  // No frame is stepped between the assignment and this check, so the change has to count at once
  // and not at the next update.
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioBackends, PlayOnceLayersOverTheMainClip) {
  src->clip = Tone("music", 2.f);
  src->loop = true;
  src->play();
  // A one-shot gets its own voice and handle, so it is tracked through the module while the
  // looping clip is tracked through the source.
  VoiceHandle shot = src->playOneShot(Tone("step", 1.f));
  ASSERT_TRUE(shot);
  frames(2);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(audio->isPlaying(shot));
  // A second one-shot does not cut the first either; stop() silences all of them.
  VoiceHandle shot2 = src->playOneShot(Tone("step2", 1.f), 0.5f);
  EXPECT_TRUE(audio->isPlaying(shot));
  EXPECT_TRUE(audio->isPlaying(shot2));
  src->stop();
  EXPECT_FALSE(audio->isPlaying(shot));
  EXPECT_FALSE(audio->isPlaying(shot2));
  // A null clip yields an empty handle, which tests as false.
  EXPECT_FALSE(src->playOneShot(nullptr));
}

TEST_P(AudioBackends, ManyPlayOnceSoundsReuseThePool) {
  AudioClipRef step = Tone("step", 1.f);
  VoiceHandle first = src->playOneShot(step);
  VoiceHandle last;
  // With the first one this makes 300 one-second sounds over 100 frames, three per frame. With no
  // limit about 180 would overlap at the end, so voices have to be recycled while their sounds are
  // still running.
  for (int i = 0; i < 299; ++i) {
    last = src->playOneShot(step);
    if (i % 3 == 0) frames(1);
  }
  ASSERT_TRUE(last);
  EXPECT_TRUE(audio->isPlaying(last));
  // The first sound's voice was taken over: its handle no longer steers anything.
  EXPECT_FALSE(audio->isPlaying(first));
  // The voice behind an old handle may belong to a newer sound by now, so setParams must ignore
  // the handle and leave that sound alone.
  audio->setParams(first, VoiceParams{});
  EXPECT_TRUE(audio->isPlaying(last));
  auto st = audio->stats();
  EXPECT_LE(st.oneShotVoices, AudioModule::kOneShotVoices);
  // The one above the pool size leaves room for the main voice of the single AudioSource made so
  // far.
  EXPECT_LE(st.deviceSources, AudioModule::kOneShotVoices + 1);
  EXPECT_EQ(st.deviceSources > 0, device());  // on a device the sounds really go to OpenAL
  // Sources made afterwards still get to play.
  auto* other = engine->createGameObject("Other")->addComponent<AudioSource>();
  other->clip = Tone("music", 2.f);
  other->play();
  EXPECT_TRUE(other->isPlaying());
  if (device()) {
    // alGetError keeps the first error until it is read, so this one call covers the OpenAL calls
    // made before it. It needs a current context, hence the device() check.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
  }
}

TEST_P(AudioBackends, GlobalPauseHoldsSoundsAndVolumeIsClamped) {
  src->clip = Tone("music", 0.2f);
  src->play();
  AudioListener::setPause(true);
  frames(30);  // longer than the clip: held, not ended
  // Under the global pause a source still reports that it is playing, unlike after its own
  // pause(), where isPlaying() turns false.
  EXPECT_TRUE(src->isPlaying());
  // A sound started during the pause waits for the resume.
  VoiceHandle shot = src->playOneShot(Tone("ding", 0.2f));
  EXPECT_TRUE(audio->isPlaying(shot));
  AudioListener::setPause(false);
  EXPECT_TRUE(src->isPlaying());

  AudioListener::setVolume(3.f);
  // Values above 1 are cut to 1, so 3 reads back as exactly 1.
  EXPECT_EQ(AudioListener::volume(), 1.f);
  AudioListener::setVolume(0.25f);
  EXPECT_EQ(AudioListener::volume(), 0.25f);
  if (device()) {
    ALfloat gain = 0.f;
    // Reads the gain back from OpenAL itself, which shows that the volume reached the device's
    // listener and not just the stored value.
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);
  }
  // TearDown resets the pause but not the volume, so the test puts it back for those that follow.
  AudioListener::setVolume(1.f);
}

TEST_P(AudioBackends, DestroyingAPlayingSourceIsSafe) {
  src->clip = AudioClip::Load("sounds/music_chase");
  src->loop = true;
  src->play();
  VoiceHandle shot = src->playOneShot(AudioClip::Load("sounds/glass_break"));
  frames(2);
  EXPECT_TRUE(src->isPlaying());
  // From here go and src must not be touched. The handle may still be queried: it holds no pointer
  // the test depends on and simply reports that its sound is over. The frame gives the destruction
  // time to take effect before the voices are counted.
  Destroy(go);
  frames(1);
  EXPECT_FALSE(audio->isPlaying(shot));
  EXPECT_EQ(audio->stats().voices, 0);
  // The engine goes with buffers that sources held; nothing may be left attached.
}

// Runs each TEST_P once per backend. The last argument supplies the readable suffix of the test
// name, which googletest requires to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Audio, AudioBackends,
                         ::testing::Values(AudioModule::Backend::Silent, AudioModule::Backend::Device),
                         [](const auto& info) { return info.param == AudioModule::Backend::Device ? "NullDevice" : "Silent"; });

// Timing on the silent stand-in, which follows unscaled frame time exactly.
class SilentAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    // A pause left over from another test would hold every sound and break the frame counts below.
    AudioListener::setPause(false);
    engine = std::make_unique<Engine>();  // headless: no device
    audio = engine->module<AudioModule>();
    src = engine->createGameObject("Speaker")->addComponent<AudioSource>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(1.0 / 60.0);
  }
  std::unique_ptr<Engine> engine;
  AudioModule* audio = nullptr;
  AudioSource* src = nullptr;
};

// The timing tests below rest on this: with a device, sounds would follow real time and not the
// stepped frames.
TEST_F(SilentAudio, HeadlessRunsHaveNoDevice) { EXPECT_FALSE(audio->hasDevice()); }

TEST_F(SilentAudio, AClipPlaysForItsLengthInUnscaledTime) {
  // At 1/60 s a frame the clip stands at 0.05 s after three frames, is still going after five
  // (0.083 s) and is over after seven (0.117 s). The sixth frame is not checked, because there
  // rounding would decide the result.
  src->clip = Tone("tenth", 0.1f);  // six frames at 60 Hz
  src->play();
  Time::setTimeScale(0.f);  // a paused game does not hold sounds
  frames(3);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.05f, 1e-4f);
  frames(2);
  EXPECT_TRUE(src->isPlaying());
  frames(2);
  EXPECT_FALSE(src->isPlaying());
  Time::setTimeScale(1.f);

  // Twice the pitch, half the time.
  src->pitch = 2.f;
  src->play();
  frames(2);
  EXPECT_TRUE(src->isPlaying());
  frames(2);
  EXPECT_FALSE(src->isPlaying());

  // A play-once sound ends too and frees its voice.
  VoiceHandle shot = src->playOneShot(Tone("tick", 0.05f));
  // Five frames outlast the 0.05 s sound, which is three frames at normal pitch and fewer if the
  // source's pitch of 2 applies.
  frames(5);
  EXPECT_FALSE(audio->isPlaying(shot));
  EXPECT_EQ(audio->stats().oneShotsPlaying, 0);
}

TEST_F(SilentAudio, PauseKeepsThePlace) {
  src->clip = Tone("tenth", 0.1f);
  src->play();
  frames(3);
  src->pause();
  EXPECT_FALSE(src->isPlaying());
  // Twenty frames are longer than the whole clip, so if paused time counted the sound would be
  // over. Three frames before the pause and four after it make seven, just past the end of six.
  frames(20);
  src->unPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.05f, 1e-4f);
  frames(4);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SilentAudio, PlayOnAwakeStartsWhenSwitchedOn) {
  auto* go = engine->createGameObject("Radio");
  // The object is switched off before the component is added, so the clip can be assigned before
  // the source first wakes. On an active object it would wake with no clip to play. playOnAwake is
  // not set here, so the test relies on it being on by default.
  go->setActive(false);
  auto* radio = go->addComponent<AudioSource>();
  radio->clip = Tone("song", 1.f);
  go->setActive(true);
  EXPECT_TRUE(radio->isPlaying());
}

// A machine without a sound device (a server, CI without the null driver): the game runs silent.
// OpenAL reads its driver list once per process, so this runs in a fresh child process.
TEST(AudioNoDeviceDeathTest, RunsSilentWithOneLogLine) {
  // The threadsafe style starts the test binary again for the child instead of only forking, so
  // OpenAL has not yet read the null driver list used by the tests above.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Expectations that fail in the child would not reach this process, so the result travels as the
  // exit code. Zero means that a device was asked for and not found, the source still counts as
  // playing after one frame of its 0.5 s clip, and exactly one line was logged.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        LogCapture log;
        AudioModule::SetBackendOverride(AudioModule::Backend::Device);
        bool ok;
        {
          Engine e;
          auto* s = e.createGameObject("S")->addComponent<AudioSource>();
          s->clip = Tone("t", 0.5f);
          s->play();
          e.step(1.0 / 60.0);
          ok = !e.module<AudioModule>()->hasDevice() && s->isPlaying() &&
               log.count("no sound device could be opened") == 1;
        }
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Clips ---------------------------------------------------------------------------------

TEST(AudioClips, MissingOrUnsafeNamesGiveSilentClipsAndOneLogLine) {
  LogCapture log;
  AudioClipRef missing = AudioClip::Load("sounds/no_such_clip");
  // Load hands back a clip object even on failure, so callers test valid() and not the pointer.
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->valid());
  EXPECT_EQ(missing->length(), 0.f);
  EXPECT_EQ(AudioClip::Load("sounds/no_such_clip"), missing);  // cached: no second line
  EXPECT_EQ(log.count("no_such_clip"), 1);

  // These fail the name check itself: a path that climbs out, an absolute path, a space and an
  // empty name. Each logs its own line, hence the count of four.
  for (const char* bad : {"../../etc/passwd", "/etc/passwd", "sounds/a b", ""}) {
    AudioClipRef c = AudioClip::Load(bad);
    ASSERT_NE(c, nullptr) << bad;
    EXPECT_FALSE(c->valid()) << bad;
  }
  EXPECT_EQ(log.count("not a valid clip name"), 4);

  // A silent clip on a source plays nothing and breaks nothing.
  Engine e;
  auto* s = e.createGameObject("S")->addComponent<AudioSource>();
  s->clip = missing;
  s->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FALSE(s->playOneShot(missing));
}

// Builds a WAV file in memory with an extra LIST chunk ahead of the format, so the decoder has to
// walk the chunks and cannot assume fixed offsets. A claimedDataSize of zero or more is written
// into the data header in place of the true size, which lets a case announce more bytes than it
// has.
std::vector<unsigned char> Wav(int format, int channels, int bits, int rate, std::vector<unsigned char> data,
                               std::int64_t claimedDataSize = -1) {
  std::vector<unsigned char> o;
  // Writes the low n bytes of v, lowest first, as WAV expects: put(22050, 4) gives 22 56 00 00 in
  // hex.
  auto put = [&o](std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) o.push_back((v >> (8 * i)) & 0xff);
  };
  o.insert(o.end(), {'R', 'I', 'F', 'F'});
  put(36 + static_cast<std::uint32_t>(data.size()), 4);
  o.insert(o.end(), {'W', 'A', 'V', 'E', 'L', 'I', 'S', 'T'});
  put(3, 4);  // an odd-sized chunk we skip, with its pad byte
  o.insert(o.end(), {'x', 'y', 'z', 0});
  o.insert(o.end(), {'f', 'm', 't', ' '});
  put(16, 4);
  put(format, 2);
  put(channels, 2);
  put(rate, 4);
  // Bytes per second, then bytes per frame across all channels: 8-bit stereo at 11025 Hz gives
  // 22050 and 2.
  put(rate * channels * bits / 8, 4);
  put(channels * bits / 8, 2);
  put(bits, 2);
  o.insert(o.end(), {'d', 'a', 't', 'a'});
  put(claimedDataSize >= 0 ? static_cast<std::uint32_t>(claimedDataSize) : static_cast<std::uint32_t>(data.size()), 4);
  o.insert(o.end(), data.begin(), data.end());
  return o;
}

TEST(AudioClips, WavDecoderCases) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    bool ok;
    int channels;
    std::vector<std::int16_t> samples;  // expected when ok
  };
  // 8-bit samples are unsigned around 0x80, so 0x80 becomes 0, 0xff becomes 127 * 256 = 32512 and
  // 0x00 becomes -32768. In the case that claims 1000 bytes only three exist: the first two make
  // 0x0010 = 16 and the odd last byte is dropped.
  const std::vector<Case> cases = {
      {"16-bit mono", Wav(1, 1, 16, 22050, {0x01, 0x00, 0xff, 0x7f}), true, 1, {1, 32767}},
      {"8-bit stereo", Wav(1, 2, 8, 11025, {0x80, 0xff, 0x00, 0x80}), true, 2, {0, 127 << 8, -32768, 0}},
      {"size past the end keeps what is there", Wav(1, 1, 16, 22050, {0x10, 0x00, 0x20}, 1000), true, 1, {16}},
      {"float samples", Wav(3, 1, 32, 22050, {0, 0, 0, 0}), false, 0, {}},
      {"three channels", Wav(1, 3, 16, 22050, {0, 0, 0, 0, 0, 0}), false, 0, {}},
      {"24-bit", Wav(1, 1, 24, 22050, {0, 0, 0}), false, 0, {}},
      {"absurd rate", Wav(1, 1, 16, 5, {0, 0}), false, 0, {}},
      {"no samples", Wav(1, 1, 16, 22050, {}), false, 0, {}},
      {"not RIFF", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0}, false, 0, {}},
      {"cut inside the header", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't'}, false, 0, {}},
  };
  for (const auto& c : cases) {
    int rate = 0, channels = 0;
    std::vector<std::int16_t> samples;
    std::string error;
    bool ok = DecodeWav(c.bytes, rate, channels, samples, error);
    EXPECT_EQ(ok, c.ok) << c.what << ": " << error;
    // Output is compared only when success was both expected and reported. A refusal must explain
    // itself in the error text instead.
    if (ok && c.ok) {
      EXPECT_EQ(channels, c.channels) << c.what;
      EXPECT_EQ(samples, c.samples) << c.what;
    } else if (!ok) {
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
}

TEST(AudioClips, BrokenFilesOnDiskAreSilent) {
  LogCapture log;
  // The process id keeps test runs going on at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("hh_audio_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before its path goes to the loader.
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  };
  AudioClipRef wav = AudioClip::LoadFile(write("junk.wav", "RIFF\x10\0\0\0WAVEjunk"), "junk");
  AudioClipRef ogg = AudioClip::LoadFile(write("junk.ogg", "OggS this is not vorbis"), "junkogg");
  AudioClipRef none = AudioClip::LoadFile((dir / "absent.wav").string(), "absent");
  for (const auto& c : {wav, ogg, none}) {
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->valid()) << c->name();
  }
  // One line for each of the three files, including the one that was never created.
  EXPECT_EQ(log.count("is silent"), 3);
  std::filesystem::remove_all(dir);
}

TEST(AudioClips, GeneratedClipsLoad) {
  struct Expect {
    const char* name;
    float minSeconds, maxSeconds;
  };
  // The length limits are loose on purpose of variety: they catch an empty, truncated or runaway
  // clip while leaving room to change the sounds.
  const Expect clips[] = {
      {"footstep1", 0.05f, 1.f}, {"footstep2", 0.05f, 1.f}, {"footstep3", 0.05f, 1.f}, {"footstep4", 0.05f, 1.f},
      {"neighbor_step", 0.05f, 1.f}, {"jump", 0.1f, 1.f}, {"land", 0.1f, 1.f}, {"door", 0.3f, 3.f},
      {"unlock", 0.1f, 1.f}, {"throw", 0.1f, 1.f}, {"eat", 0.1f, 2.f}, {"glass_break", 0.3f, 3.f},
      {"caught", 1.f, 5.f}, {"music_normal", 16.f, 30.f}, {"music_chase", 12.f, 30.f},
      {"music_menu", 12.f, 30.f}, {"music_loading", 12.f, 30.f},
  };
  LogCapture log;
  for (const auto& e : clips) {
    AudioClipRef c = AudioClip::Load(std::string("sounds/") + e.name);
    ASSERT_TRUE(c->valid()) << e.name;
    EXPECT_EQ(c->channels(), 1) << e.name;
    EXPECT_EQ(c->frequency(), 22050) << e.name;
    EXPECT_GE(c->length(), e.minSeconds) << e.name;
    EXPECT_LE(c->length(), e.maxSeconds) << e.name;
    // Not silence, not clipped flat.
    int peak = 0;
    // Widening to int matters for -32768, whose absolute value of 32768 does not fit in 16 bits.
    for (auto s : c->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 8000) << e.name;
    EXPECT_LT(peak, 32767) << e.name;
  }
  // Loading the whole set must be silent in the log, so a clip that loads with a complaint fails
  // here too.
  EXPECT_TRUE(log.lines.empty());
  // A bare name finds the same file.
  EXPECT_EQ(AudioClip::Load("footstep1")->samples(), AudioClip::Load("sounds/footstep1")->samples());
  // Footsteps differ, so alternating them is heard.
  EXPECT_NE(AudioClip::Load("sounds/footstep1")->samples(), AudioClip::Load("sounds/footstep2")->samples());
}

// Satisfies the LoadContext interface with hooks that do nothing. Clip fields name files and not
// objects or prefabs, so reading them needs neither hook.
struct NoContext : LoadContext {
  void deferReference(const FieldNode&, std::string, std::function<void(GameObject*)>) override {}
  std::shared_ptr<const Prefab> prefab(const FieldNode&, const std::string&) override { return nullptr; }
};

TEST(AudioClips, SceneFieldsNameClips) {
  YAML::Node doc = YAML::Load("clip: sounds/jump\nnone: ~\nsteps: [sounds/footstep1, sounds/footstep2]\nbad: {a: 1}\n");
  FieldNode root(doc, std::make_shared<const std::string>("test.scene"));
  NoContext ctx;
  // Both start out holding a clip, so the checks below prove that a name replaces the old value
  // and that ~ clears it to null, not just that an empty field stayed empty.
  AudioClipRef clip = Tone("x", 0.1f), none = clip;
  FieldTraits<AudioClipRef>::read(root.get("clip"), clip, ctx);
  FieldTraits<AudioClipRef>::read(root.get("none"), none, ctx);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "sounds/jump");
  EXPECT_TRUE(clip->valid());
  EXPECT_EQ(none, nullptr);
  std::vector<AudioClipRef> steps;
  FieldTraits<std::vector<AudioClipRef>>::read(root.get("steps"), steps, ctx);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1]->name(), "sounds/footstep2");
  AudioClipRef bad;
  // A map cannot name a clip. Wrongly shaped content throws, while a well-formed name with no file
  // behind it only gives a silent clip.
  EXPECT_THROW(FieldTraits<AudioClipRef>::read(root.get("bad"), bad, ctx), ContentError);
  // The component's fields are registered under their scene names.
  const ComponentType* t = ComponentRegistry::find("AudioSource");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"clip", "volume", "loop", "playOnAwake", "spatialBlend", "pitch"}) EXPECT_NE(t->field(f), nullptr) << f;
}

}  // namespace
