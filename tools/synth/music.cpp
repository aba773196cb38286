#include "music.h"

#include <algorithm>
#include <array>
#include <functional>

namespace synth {

namespace {

// Instruments render one note (hz, seconds held, velocity) into a buffer that includes its tail.
using Instrument = std::function<Buffer(float hz, float held, float velocity)>;

Buffer Pad(float hz, float held, float vel) {
  float release = 0.8f;
  Buffer b(Samples(held + release * 3.f));
  float p1 = 0.f, p2 = 0.f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    p1 += hz * 1.003f / kRate;
    p2 += hz * 0.997f / kRate;
    float v = Triangle(p1) * 0.6f + SoftSaw(p2, 4) * 0.3f;
    b[i] = v * Adsr(t, 0.35f, 0.5f, 0.8f, held, release) * vel;
  }
  return b;
}

Buffer Bass(float hz, float held, float vel) {
  float release = 0.08f;
  Buffer b(Samples(held + release * 4.f));
  float p = 0.f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    p += hz / kRate;
    float v = Sine(p) + 0.25f * Sine(2.f * p) + 0.1f * Triangle(p);
    b[i] = v * Adsr(t, 0.005f, 0.2f, 0.6f, held, release) * vel;
  }
  return b;
}

// A music-box tine: a sine with an inharmonic overtone that dies fast.
Buffer Bell(float hz, float held, float vel) {
  Buffer b(Samples(std::max(held, 1.2f)));
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float v = Sine(hz * t) * AttackDecay(t, 0.002f, 0.45f) + 0.35f * Sine(hz * 4.07f * t) * AttackDecay(t, 0.001f, 0.08f);
    b[i] = v * vel;
  }
  return b;
}

Buffer Pluck(float hz, float held, float vel) {
  Buffer b(Samples(held + 0.3f));
  float p = 0.f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    p += hz / kRate;
    int harmonics = 1 + static_cast<int>(5.f * std::exp(-t / 0.05f));
    b[i] = SoftSaw(p, harmonics) * AttackDecay(t, 0.003f, 0.12f) * vel;
  }
  return b;
}

Buffer Stab(float hz, float held, float vel) {
  Buffer b(Samples(held + 0.1f));
  float p = 0.f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    p += hz / kRate;
    b[i] = SoftSaw(p, 7) * Adsr(t, 0.003f, 0.05f, 0.4f, held, 0.03f) * vel;
  }
  return b;
}

Buffer Tremolo(float hz, float held, float vel) {
  Buffer b(Samples(held + 0.2f));
  float p = 0.f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    p += hz * (1.f + 0.003f * Sine(5.5f * t)) / kRate;
    float trem = 0.6f + 0.4f * Sine(12.f * t);
    b[i] = SoftSaw(p, 6) * trem * Adsr(t, 0.08f, 0.3f, 0.8f, held, 0.06f) * vel;
  }
  return b;
}

Buffer Kick(float, float, float vel) {
  Buffer b(Samples(0.2f));
  float p = 0.f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    p += (45.f + 110.f * std::exp(-t / 0.03f)) / kRate;
    b[i] = Sine(p) * AttackDecay(t, 0.001f, 0.06f) * vel;
  }
  return b;
}

Buffer Hat(float, float, float vel) {
  static Noise n(12345);
  OnePole hp;
  hp.set(6000.f);
  Buffer b(Samples(0.05f));
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    b[i] = hp.high(n.white()) * AttackDecay(t, 0.0005f, 0.012f) * vel;
  }
  return b;
}

class Song {
 public:
  Song(float bpm, int bars) : beat_(60.f / bpm), bars_(bars), out_(Samples(bars * 4 * 60.f / bpm)) {}

  // `beat` counts from the start of the loop; notes past the end wrap to the start.
  void note(const Instrument& inst, float beat, float beats, float midi, float vel) {
    Buffer n = inst(MidiHz(midi), beats * beat_, vel);
    MixWrapped(out_, n, Samples(beat * beat_), 1.f);
  }
  void chord(const Instrument& inst, float beat, float beats, const std::array<float, 3>& notes, float vel) {
    for (float m : notes) note(inst, beat, beats, m, vel);
  }
  int bars() const { return bars_; }
  Buffer finish(float peak) {
    Normalize(out_, peak);
    return std::move(out_);
  }

 private:
  float beat_;
  int bars_;
  Buffer out_;
};

struct Chord {
  float root;                    // bass note (midi)
  std::array<float, 3> tones;  // pad voicing
};

}  // namespace

Buffer MusicNormal() {
  // A minor, 84 bpm, eight bars: Am F C G Am F Dm E.
  Song s(84.f, 8);
  const Chord chords[] = {{45, {{57, 60, 64}}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}},
                          {45, {57, 60, 64}}, {41, {57, 60, 65}}, {38, {57, 62, 65}}, {40, {56, 59, 64}}};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[bar];
    float b0 = bar * 4.f;
    s.chord(Pad, b0, 3.8f, c.tones, 0.16f);
    s.note(Bass, b0, 1.5f, c.root, 0.5f);
    s.note(Bass, b0 + 2.f, 1.f, c.root + 7.f, 0.35f);
    s.note(Bass, b0 + 3.f, 0.5f, c.root + 12.f, 0.25f);
    // Tiptoe figure: chord tones an octave up, on a few off-beats.
    const auto& tones = c.tones;
    const float at[] = {0.5f, 1.5f, 2.f, 3.5f};
    for (int k = 0; k < 4; ++k) s.note(Pluck, b0 + at[k], 0.4f, tones[(k + bar) % tones.size()] + 12.f, 0.12f);
  }
  return s.finish(0.7f);
}

Buffer MusicChase() {
  // D minor, 150 bpm, sixteen bars: Dm Dm Bb A, four times, the last pass with strings.
  Song s(150.f, 16);
  const Chord chords[] = {{38, {62, 65, 69}}, {38, {62, 65, 69}}, {34, {62, 65, 70}}, {33, {61, 64, 69}}};
  for (int bar = 0; bar < 16; ++bar) {
    const Chord& c = chords[bar % 4];
    float b0 = bar * 4.f;
    // Driving eighth-note bass with an octave jump on every other note.
    for (int e = 0; e < 8; ++e) s.note(Bass, b0 + e * 0.5f, 0.35f, c.root + ((e % 2) ? 12.f : 0.f), e % 4 == 0 ? 0.55f : 0.4f);
    for (int q = 0; q < 4; ++q) s.note(Kick, b0 + q, 0.2f, 0.f, 0.7f);
    for (int e = 0; e < 8; ++e) s.note(Hat, b0 + e * 0.5f + 0.25f, 0.1f, 0.f, e % 2 ? 0.25f : 0.15f);
    s.chord(Stab, b0, 0.3f, c.tones, 0.12f);
    s.chord(Stab, b0 + 1.5f, 0.3f, c.tones, 0.1f);
    s.chord(Stab, b0 + 3.f, 0.2f, c.tones, 0.08f);
    if (bar >= 8) {
      // High strings: a semitone rub that keeps the tension up without resolving.
      float top = (bar % 2) ? 74.f : 75.f;
      s.note(Tremolo, b0, 3.9f, top, 0.09f);
      s.note(Tremolo, b0, 3.9f, top - 12.f, 0.07f);
    }
  }
  return s.finish(0.75f);
}

Buffer MusicMenu() {
  // C major with a borrowed minor colour, 96 bpm, eight bars, with a music-box tune on top.
  Song s(96.f, 8);
  const Chord chords[] = {{36, {55, 60, 64}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
                          {36, {55, 60, 64}}, {45, {57, 60, 64}}, {41, {56, 60, 65}}, {43, {55, 59, 62}}};
  // Tune: (beat, beats, note) over the eight bars.
  const float tune[][3] = {
      {0, 1, 76}, {1, 0.5f, 79}, {1.5f, 0.5f, 77}, {2, 1, 76}, {3, 1, 72},
      {4, 1.5f, 72}, {5.5f, 0.5f, 74}, {6, 1, 76}, {7, 1, 72},
      {8, 1, 77}, {9, 0.5f, 76}, {9.5f, 0.5f, 74}, {10, 1, 72}, {11, 1, 69},
      {12, 2, 71}, {14, 1, 74}, {15, 1, 79},
      {16, 1, 76}, {17, 0.5f, 79}, {17.5f, 0.5f, 77}, {18, 1, 76}, {19, 1, 72},
      {20, 1.5f, 72}, {21.5f, 0.5f, 74}, {22, 1, 76}, {23, 1, 81},
      {24, 1, 80}, {25, 1, 77}, {26, 1, 72}, {27, 1, 68},
      {28, 2, 71}, {30, 1, 74}, {31, 1, 67}};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[bar];
    float b0 = bar * 4.f;
    s.chord(Pad, b0, 3.8f, c.tones, 0.1f);
    // Pizzicato bass walking root-fifth.
    s.note(Pluck, b0, 0.5f, c.root, 0.45f);
    s.note(Pluck, b0 + 1.f, 0.5f, c.root + 7.f, 0.3f);
    s.note(Pluck, b0 + 2.f, 0.5f, c.root + 12.f, 0.35f);
    s.note(Pluck, b0 + 3.f, 0.5f, c.root + 7.f, 0.3f);
  }
  for (const auto& n : tune) s.note(Bell, n[0], n[1], n[2], 0.22f);
  return s.finish(0.7f);
}

Buffer MusicLoading() {
  // E minor, 72 bpm, six bars of slow pad with a bell now and then.
  Song s(72.f, 6);
  const Chord chords[] = {{40, {59, 64, 67}}, {36, {60, 64, 67}}, {43, {59, 62, 67}},
                          {38, {57, 62, 66}}, {40, {59, 64, 67}}, {35, {59, 63, 66}}};
  for (int bar = 0; bar < 6; ++bar) {
    const Chord& c = chords[bar];
    float b0 = bar * 4.f;
    s.chord(Pad, b0, 3.9f, c.tones, 0.18f);
    s.note(Bass, b0, 3.5f, c.root, 0.3f);
    const auto& tones = c.tones;
    s.note(Bell, b0 + 1.f, 1.f, tones[bar % tones.size()] + 12.f, 0.12f);
    s.note(Bell, b0 + 2.5f, 1.f, tones[(bar + 2) % tones.size()] + 12.f, 0.09f);
  }
  return s.finish(0.6f);
}

}  // namespace synth
