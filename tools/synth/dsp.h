// Small building blocks for making sounds from nothing: a seeded noise source, oscillators,
// envelopes and one- and two-pole filters. Everything works on float samples at one fixed rate.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int kRate = 22050;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.f * kPi;

using Buffer = std::vector<float>;

inline std::size_t Samples(float seconds) { return static_cast<std::size_t>(seconds * kRate + 0.5f); }

// xorshift: the same seed makes the same file on every machine and every build.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  float white() { return static_cast<float>(next() >> 8) / 8388608.f - 1.f; }  // -1..1
  float range(float lo, float hi) { return lo + (hi - lo) * (static_cast<float>(next() >> 8) / 16777216.f); }

 private:
  std::uint32_t s_;
};

// Chamberlin state-variable filter: low, band and high outputs from one update.
class Svf {
 public:
  void set(float cutoffHz, float q) {
    f_ = 2.f * std::sin(kPi * std::fmin(cutoffHz, kRate * 0.2f) / kRate);
    damp_ = 1.f / std::fmax(q, 0.5f);
  }
  void step(float in) {
    low_ += f_ * band_;
    high_ = in - low_ - damp_ * band_;
    band_ += f_ * high_;
  }
  float low() const { return low_; }
  float band() const { return band_; }
  float high() const { return high_; }

 private:
  float f_ = 0.1f, damp_ = 1.f;
  float low_ = 0.f, band_ = 0.f, high_ = 0.f;
};

class OnePole {
 public:
  void set(float cutoffHz) { a_ = 1.f - std::exp(-kTwoPi * cutoffHz / kRate); }
  float low(float in) { return z_ += a_ * (in - z_); }
  float high(float in) { return in - low(in); }

 private:
  float a_ = 0.5f, z_ = 0.f;
};

// Attack-decay envelope: linear rise, exponential fall with the given time constant.
inline float AttackDecay(float t, float attack, float decay) {
  if (t < 0.f) return 0.f;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Attack, sustain level, release after `hold` seconds: for notes of a known length.
inline float Adsr(float t, float attack, float decay, float sustain, float hold, float release) {
  if (t < 0.f) return 0.f;
  float v;
  if (t < attack) {
    v = t / attack;
  } else {
    v = sustain + (1.f - sustain) * std::exp(-(t - attack) / decay);
  }
  if (t > hold) v *= std::exp(-(t - hold) / release);
  return v;
}

inline float Sine(float phase) { return std::sin(kTwoPi * phase); }
inline float Triangle(float phase) {
  float p = phase - std::floor(phase);
  return 4.f * std::fabs(p - 0.5f) - 1.f;
}
// A soft sawtooth from a few harmonics: bright enough for strings and brass, never harsh.
inline float SoftSaw(float phase, int harmonics = 6) {
  float v = 0.f;
  for (int k = 1; k <= harmonics; ++k) v += Sine(phase * k) / k;
  return v * 0.6f;
}
inline float SoftSquare(float phase, int harmonics = 4) {
  float v = 0.f;
  for (int k = 0; k < harmonics; ++k) v += Sine(phase * (2 * k + 1)) / (2 * k + 1);
  return v * 0.8f;
}

inline float MidiHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

// Scales a buffer so its loudest sample sits at `peak`.
inline void Normalize(Buffer& b, float peak) {
  float m = 0.f;
  for (float v : b) m = std::fmax(m, std::fabs(v));
  if (m <= 0.f) return;
  for (float& v : b) v *= peak / m;
}

// Soft saturation: raises quiet detail against the peaks (peaky noise sounds thin otherwise).
inline void Saturate(Buffer& b, float drive) {
  Normalize(b, 1.f);
  const float norm = std::tanh(drive);
  for (float& v : b) v = std::tanh(drive * v) / norm;
}

// Adds `src` into `dst` at `offset`, wrapping past the end: used to make music loops seamless,
// so a note ringing over the loop point continues at the start.
inline void MixWrapped(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
  for (std::size_t i = 0; i < src.size(); ++i) dst[(offset + i) % dst.size()] += src[i] * gain;
}

inline void Mix(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
  for (std::size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) dst[offset + i] += src[i] * gain;
}

// Short fades at both ends so one-shot effects never click.
inline void FadeEdges(Buffer& b, float inSeconds, float outSeconds) {
  std::size_t in = Samples(inSeconds), out = Samples(outSeconds);
  for (std::size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<float>(i) / in;
  for (std::size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

}  // namespace synth
