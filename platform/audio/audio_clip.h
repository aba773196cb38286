// Sound clips: decoded 16-bit PCM, mono or stereo, loaded by content name and cached for the
// process. Clips are immutable once made, so one clip may be shared by any number of sources.
// Main thread only (the cache is not locked).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect.h"

namespace hh {

class AudioClip;
// What components hold: scene files name clips ("footstepClip: sounds/footstep1").
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples);

  // The content name it was loaded by ("sounds/footstep1").
  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }  // samples per second per channel
  int channels() const { return channels_; }    // 1 or 2; 0 for a silent clip
  std::size_t frames() const { return channels_ ? samples_.size() / channels_ : 0; }
  // Length in seconds; 0 for a silent clip.
  float length() const { return frequency_ > 0 ? static_cast<float>(frames()) / frequency_ : 0.f; }
  // Interleaved samples.
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // False for the silent stand-in of a clip that could not be loaded.
  bool valid() const { return !samples_.empty(); }

  // A clip by content name: `<name>.wav` or `<name>.ogg` under the generated assets folder, then
  // under content/ (a bare name also looks in their sounds/ folders). A name that leaves those
  // folders ("..", absolute) or a file that does not decode gives a silent clip and one log line;
  // the result is cached either way, so the line is not repeated every frame.
  static AudioClipRef Load(std::string_view name);
  // Decodes one file (WAV: PCM 8 or 16 bit; Ogg Vorbis), not cached. Failure: silent clip and a
  // log line naming the file and the reason.
  static AudioClipRef LoadFile(const std::string& path, std::string name = {});
  static AudioClipRef Silent(std::string name);
  // Forgets every cached clip (sources that hold one keep it).
  static void ClearCache();

 private:
  std::string name_;
  int frequency_;
  int channels_;
  std::vector<std::int16_t> samples_;
};

// In memory decoders; on failure they return false and say why in `error`.
bool DecodeWav(const std::vector<unsigned char>& bytes, int& frequency, int& channels,
               std::vector<std::int16_t>& samples, std::string& error);
bool DecodeOggFile(const std::string& path, int& frequency, int& channels, std::vector<std::int16_t>& samples,
                   std::string& error);

// Scene files: a clip is its content name, or null for none.
template <>
struct FieldTraits<AudioClipRef> {
  static void read(const FieldNode& n, AudioClipRef& v, LoadContext& ctx);
  static void write(FieldWriter& w, const AudioClipRef& v);
};

}  // namespace hh
