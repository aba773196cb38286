/*
 * Decodes WAV and Ogg Vorbis files into 16-bit clips and caches them by content name. Load tries
 * the cache, then checks the name, then looks through the asset folders and gives the first file
 * found to LoadFile, which picks the decoder by extension. A bad name, a missing file or a failed
 * decode ends in a silent clip instead of null. Scene fields are read through Load, so they share
 * the same cache.
 */
#include "platform/audio/audio_clip.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#include <vorbis/vorbisfile.h>

#include "platform/log.h"

#ifndef HH_GENERATED_DIR
#define HH_GENERATED_DIR ""
#endif
#ifndef HH_CONTENT_DIR
#define HH_CONTENT_DIR ""
#endif

namespace hh {

namespace {

// Ten minutes of stereo 48 kHz: anything longer is not one of our clips.
constexpr std::size_t kMaxSamples = 10u * 60u * 48000u * 2u;

// Built on first use, so it is ready even for a call made during static initialisation.
std::unordered_map<std::string, AudioClipRef>& cache() {
  static std::unordered_map<std::string, AudioClipRef> c;
  return c;
}

// Puts the value together byte by byte, so neither alignment nor the host's byte order matters.
// The cast keeps a top byte of 0x80 or more from being shifted into the sign of an int. The caller
// makes sure that four bytes are there.
std::uint32_t Le32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Content names are plain relative paths inside our asset folders.
bool SafeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '/' || c == '.';
    if (!ok) return false;
  }
  // Refuses two dots in a row anywhere, even inside a name such as "a..b".
  return name.find("..") == std::string_view::npos;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  // Checked before memory is taken. The limit is the longest clip at two bytes per sample plus
  // 1024 bytes for headers; a failed tellg gives -1 and is refused too.
  if (size < 0 || static_cast<std::size_t>(size) > kMaxSamples * 2 + 1024) return false;
  f.seekg(0);
  out.resize(static_cast<std::size_t>(size));
  return static_cast<bool>(f.read(reinterpret_cast<char*>(out.data()), size));
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Without samples the channel count becomes 0, which makes frames() and length() return 0.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {
  if (samples_.empty()) channels_ = 0;
}

AudioClipRef AudioClip::Silent(std::string name) { return std::make_shared<AudioClip>(std::move(name), 0, 0, std::vector<std::int16_t>{}); }

// Walks the chunks after the 12-byte RIFF header: a 4-byte id, a 4-byte size, then the body.
// Unknown chunks are skipped and the first data chunk ends the walk. The output arguments may
// already be changed when it returns false.
bool DecodeWav(const std::vector<unsigned char>& b, int& frequency, int& channels, std::vector<std::int16_t>& samples,
               std::string& error) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFmt = false;
  int bits = 0, blockAlign = 0;
  std::size_t pos = 12;
  // A whole chunk header must fit, which also keeps `avail` from wrapping below zero.
  while (pos + 8 <= b.size()) {
    const unsigned char* id = b.data() + pos;
    std::size_t size = Le32(b.data() + pos + 4);
    std::size_t body = pos + 8;
    std::size_t avail = b.size() - body;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) {
        error = "truncated format chunk";
        return false;
      }
      const unsigned char* f = b.data() + body;
      int format = Le16(f);
      channels = Le16(f + 2);
      frequency = static_cast<int>(Le32(f + 4));
      blockAlign = Le16(f + 12);
      bits = Le16(f + 14);
      // The first two bytes of the sub-format hold the plain format code; size 26 is the least
      // that contains them.
      if (format == 0xFFFE && size >= 26) format = Le16(f + 24);  // extensible: sub-format GUID
      if (format != 1) {
        error = "only PCM WAV files are supported (format " + std::to_string(format) + ")";
        return false;
      }
      if (channels != 1 && channels != 2) {
        error = "only mono and stereo are supported (" + std::to_string(channels) + " channels)";
        return false;
      }
      if (bits != 8 && bits != 16) {
        error = "only 8 and 16 bit samples are supported (" + std::to_string(bits) + " bits)";
        return false;
      }
      if (frequency < 1000 || frequency > 192000) {
        error = "sample rate out of range (" + std::to_string(frequency) + " Hz)";
        return false;
      }
      // 16-bit stereo must give 2 * 16 / 8 = 4 bytes per frame. Samples are then packed without
      // gaps, as the copy loops below assume.
      if (blockAlign != channels * bits / 8) {
        error = "inconsistent block alignment";
        return false;
      }
      haveFmt = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!haveFmt) {
        error = "data before the format chunk";
        return false;
      }
      // A writer that died mid-file leaves a size larger than the file: keep what is there.
      std::size_t bytes = std::min(size, avail);
      // Keeps whole frames only: 11 bytes of 16-bit stereo hold 5 samples, cut to 4, so two
      // frames.
      std::size_t count = bytes / (bits / 8);
      count -= count % channels;
      if (count > kMaxSamples) {
        error = "too long";
        return false;
      }
      samples.resize(count);
      const unsigned char* d = b.data() + body;
      if (bits == 16) {
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>(Le16(d + 2 * i));
      } else {
        // 8-bit WAV samples are unsigned with silence at 128: 128 becomes 0, 0 becomes -32768 and
        // 255 becomes 32512.
        for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::int16_t>((d[i] - 128) << 8);
      }
      if (samples.empty()) {
        error = "no samples";
        return false;
      }
      return true;
    }
    // A skipped chunk that claims more than the file holds ends the search, as no later chunk can
    // be located.
    if (size > avail) break;
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFmt ? "no data chunk" : "no format chunk";
  return false;
}

// Appends to `samples`, so the caller passes it empty. Once the file is open, each way out must
// call ov_clear, which also closes it.
bool DecodeOggFile(const std::string& path, int& frequency, int& channels, std::vector<std::int16_t>& samples,
                   std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    error = "not an Ogg Vorbis file";
    return false;
  }
  vorbis_info* info = ov_info(&vf, -1);
  if (!info || (info->channels != 1 && info->channels != 2)) {
    ov_clear(&vf);
    error = "only mono and stereo are supported";
    return false;
  }
  channels = info->channels;
  frequency = static_cast<int>(info->rate);
  char buf[8192];
  int section = 0;
  for (;;) {
    long got = ov_read(&vf, buf, sizeof buf, 0 /*little endian*/, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: skip it, as players do
    if (got < 0) {
      ov_clear(&vf);
      error = "corrupt Ogg Vorbis stream";
      return false;
    }
    // A chained stream may change rate or channels between sections, but a clip has room for just
    // one of each.
    vorbis_info* si = ov_info(&vf, section);
    if (!si || si->channels != channels || si->rate != frequency) {
      ov_clear(&vf);
      error = "the stream changes its format midway";
      return false;
    }
    // ov_read counts bytes and may fill only part of the buffer; two bytes make one sample.
    std::size_t n = static_cast<std::size_t>(got) / 2;
    // Tested before growing, so a long stream cannot take memory beyond the limit.
    if (samples.size() + n > kMaxSamples) {
      ov_clear(&vf);
      error = "too long";
      return false;
    }
    std::size_t at = samples.size();
    samples.resize(at + n);
    std::memcpy(samples.data() + at, buf, n * 2);
  }
  ov_clear(&vf);
  samples.resize(samples.size() - samples.size() % channels);
  if (samples.empty()) {
    error = "no samples";
    return false;
  }
  return true;
}

AudioClipRef AudioClip::LoadFile(const std::string& path, std::string name) {
  if (name.empty()) name = path;
  int frequency = 0, channels = 0;
  std::vector<std::int16_t> samples;
  std::string error;
  bool ok;
  // The extension is matched in lower case; any other file goes to the WAV decoder.
  if (EndsWith(path, ".ogg")) {
    ok = DecodeOggFile(path, frequency, channels, samples, error);
  } else {
    std::vector<unsigned char> bytes;
    ok = ReadFile(path, bytes);
    if (!ok) error = "cannot be read";
    // Decoding is skipped after a failed read, which keeps the read error for the log line.
    ok = ok && DecodeWav(bytes, frequency, channels, samples, error);
  }
  if (!ok) {
    Debug::LogWarning(fmt::format("Audio clip '{}' is silent: {}: {}", name, path, error));
    return Silent(std::move(name));
  }
  return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

// The cache is keyed by the name as asked for, so "step" and "sounds/step" make two entries even
// when they lead to the same file.
AudioClipRef AudioClip::Load(std::string_view name) {
  std::string key(name);
  auto& c = cache();
  if (auto it = c.find(key); it != c.end()) return it->second;

  AudioClipRef clip;
  if (!SafeName(name)) {
    Debug::LogWarning(fmt::format("Audio clip '{}' is silent: not a valid clip name", key));
    clip = Silent(key);
  } else {
    namespace fs = std::filesystem;
    std::vector<fs::path> candidates;
    for (const char* root : {HH_GENERATED_DIR, HH_CONTENT_DIR}) {
      // An empty root would make the path relative to the working directory.
      if (!*root) continue;
      for (const char* ext : {".wav", ".ogg"}) {
        candidates.push_back(fs::path(root) / (key + ext));
        // For "step" each folder is tried as step.wav, sounds/step.wav, step.ogg, sounds/step.ogg.
        // The generated folder comes first, so its files win over content.
        if (key.find('/') == std::string::npos) candidates.push_back(fs::path(root) / "sounds" / (key + ext));
      }
    }
    for (const auto& p : candidates) {
      std::error_code ec;
      // The error_code form reports a missing or unreachable path as false instead of throwing.
      if (fs::is_regular_file(p, ec)) {
        // The first existing file settles it: if it fails to decode, the clip is silent and later
        // candidates are not tried.
        clip = LoadFile(p.string(), key);
        break;
      }
    }
    if (!clip) {
      Debug::LogWarning(fmt::format("Audio clip '{}' is silent: no file {}.wav or {}.ogg in the asset folders", key, key, key));
      clip = Silent(key);
    }
  }
  c.emplace(key, clip);
  return clip;
}

void AudioClip::ClearCache() { cache().clear(); }

// Null means no clip at all, while a name that cannot be loaded still gives a silent clip.
void FieldTraits<AudioClipRef>::read(const FieldNode& n, AudioClipRef& v, LoadContext&) {
  if (n.isNull()) {
    v = nullptr;
    return;
  }
  if (!n.isScalar()) n.fail("expected a clip name such as sounds/footstep1");
  v = AudioClip::Load(n.scalar());
}

// A silent clip made by Load keeps the requested name, so saving a scene does not lose the
// reference to a missing file.
void FieldTraits<AudioClipRef>::write(FieldWriter& w, const AudioClipRef& v) {
  if (v) {
    w.string(v->name());
  } else {
    w.null();
  }
}

}  // namespace hh
