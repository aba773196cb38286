#include "effects.h"

#include <algorithm>

namespace synth {

namespace {

// A body landing on a board: a falling low tone for the weight, a band of noise for the wood's
// knock, and a little high noise for the heel or sole.
struct Thud {
  float seconds = 0.25f;
  float startHz = 140.f, endHz = 60.f, bodyDecay = 0.05f, bodyGain = 1.f;
  float knockHz = 700.f, knockQ = 3.f, knockDecay = 0.025f, knockGain = 0.5f;
  float scuffGain = 0.1f, scuffDecay = 0.01f;
  std::uint32_t seed = 1;
};

Buffer MakeThud(const Thud& p) {
  Buffer b(Samples(p.seconds));
  Noise n(p.seed);
  Svf knock;
  knock.set(p.knockHz, p.knockQ);
  OnePole scuffHp;
  scuffHp.set(2500.f);
  float phase = 0.f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float hz = p.endHz + (p.startHz - p.endHz) * std::exp(-t / 0.03f);
    phase += hz / kRate;
    float body = Sine(phase) * AttackDecay(t, 0.002f, p.bodyDecay) * p.bodyGain;
    float w = n.white();
    knock.step(w);
    float k = knock.band() * AttackDecay(t, 0.001f, p.knockDecay) * p.knockGain;
    float s = scuffHp.high(w) * AttackDecay(t, 0.0005f, p.scuffDecay) * p.scuffGain;
    b[i] = body + k + s;
  }
  FadeEdges(b, 0.001f, 0.02f);
  return b;
}

}  // namespace

Buffer Footstep(int variant) {
  Thud p;
  Noise r(100u + static_cast<std::uint32_t>(variant) * 7919u);
  p.seconds = 0.22f;
  p.startHz = r.range(120.f, 170.f);
  p.endHz = r.range(55.f, 75.f);
  p.bodyDecay = r.range(0.035f, 0.055f);
  p.knockHz = r.range(550.f, 950.f);
  p.knockQ = r.range(2.f, 4.f);
  p.knockDecay = r.range(0.018f, 0.03f);
  p.knockGain = r.range(0.35f, 0.6f);
  p.scuffGain = r.range(0.05f, 0.12f);
  p.seed = r.next();
  Buffer b = MakeThud(p);
  Normalize(b, r.range(0.5f, 0.6f));
  return b;
}

Buffer NeighborStep() {
  Thud p;
  p.seconds = 0.35f;
  p.startHz = 110.f;
  p.endHz = 42.f;
  p.bodyDecay = 0.08f;
  p.bodyGain = 1.3f;
  p.knockHz = 420.f;
  p.knockQ = 2.5f;
  p.knockDecay = 0.04f;
  p.knockGain = 0.7f;
  p.scuffGain = 0.2f;  // hard heels
  p.scuffDecay = 0.015f;
  p.seed = 4242;
  Buffer b = MakeThud(p);
  Normalize(b, 0.8f);
  return b;
}

Buffer Jump() {
  // Push-off: a soft thud, then the rush of air of the body going up.
  Thud p;
  p.seconds = 0.3f;
  p.startHz = 150.f;
  p.endHz = 80.f;
  p.bodyDecay = 0.03f;
  p.knockGain = 0.3f;
  p.seed = 77;
  Buffer b = MakeThud(p);
  Noise n(78);
  Svf f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    f.set(600.f + 2000.f * t / 0.3f, 1.5f);
    f.step(n.white());
    float env = std::sin(kPi * std::clamp(t / 0.3f, 0.f, 1.f));
    b[i] += f.band() * env * 0.25f;
  }
  FadeEdges(b, 0.001f, 0.03f);
  Normalize(b, 0.55f);
  return b;
}

Buffer Land() {
  Thud p;
  p.seconds = 0.4f;
  p.startHz = 130.f;
  p.endHz = 45.f;
  p.bodyDecay = 0.09f;
  p.bodyGain = 1.4f;
  p.knockHz = 500.f;
  p.knockDecay = 0.05f;
  p.knockGain = 0.8f;
  p.scuffGain = 0.15f;
  p.seed = 99;
  Buffer b = MakeThud(p);
  Normalize(b, 0.7f);
  return b;
}

Buffer DoorCreak() {
  // A hinge creak (a stick-slip buzz through the door's wooden resonances) and the leaf
  // knocking against its frame at the end.
  const float creakSeconds = 0.75f;
  Buffer b(Samples(creakSeconds + 0.35f));
  Noise n(5150);
  Svf res1, res2;
  res1.set(900.f, 8.f);
  res2.set(2300.f, 10.f);
  float phase = 0.f;
  for (std::size_t i = 0; i < Samples(creakSeconds); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Stick-slip: the pitch wanders and jerks as the hinge grabs.
    float hz = 180.f + 120.f * std::sin(kTwoPi * 1.3f * t) + 40.f * std::sin(kTwoPi * 7.f * t) + 15.f * n.white();
    phase += hz / kRate;
    float pulse = std::pow(std::fmax(0.f, Sine(phase)), 8.f);
    res1.step(pulse);
    res2.step(pulse);
    float env = std::sin(kPi * t / creakSeconds);
    b[i] = (res1.band() * 0.6f + res2.band() * 0.4f) * env * (0.7f + 0.3f * Sine(3.f * t));
  }
  Thud p;
  p.seconds = 0.35f;
  p.startHz = 120.f;
  p.endHz = 50.f;
  p.bodyDecay = 0.07f;
  p.knockHz = 350.f;
  p.knockDecay = 0.06f;
  p.knockGain = 0.9f;
  p.seed = 5151;
  Buffer thud = MakeThud(p);
  Saturate(b, 2.f);
  Normalize(b, 0.35f);
  Normalize(thud, 0.7f);
  Mix(b, thud, Samples(creakSeconds - 0.05f), 1.f);
  FadeEdges(b, 0.005f, 0.02f);
  Normalize(b, 0.75f);
  return b;
}

Buffer Unlock() {
  // Two clicks of a bolt: a hard tick and a short metallic ring each.
  Buffer b(Samples(0.35f));
  Noise n(31337);
  const float clicks[] = {0.0f, 0.12f};
  const float rings[] = {3100.f, 2400.f};
  for (int c = 0; c < 2; ++c) {
    OnePole hp;
    hp.set(3000.f);
    for (std::size_t i = Samples(clicks[c]); i < b.size(); ++i) {
      float t = static_cast<float>(i) / kRate - clicks[c];
      float tick = hp.high(n.white()) * AttackDecay(t, 0.0003f, 0.004f);
      float ring = (Sine(rings[c] * t) + 0.5f * Sine(rings[c] * 2.76f * t)) * AttackDecay(t, 0.0005f, 0.03f) * 0.3f;
      b[i] += tick + ring;
    }
  }
  FadeEdges(b, 0.0005f, 0.02f);
  Normalize(b, 0.6f);
  return b;
}

Buffer Throw() {
  // A whoosh: noise through a band that sweeps up and back as the arm swings.
  const float seconds = 0.4f;
  Buffer b(Samples(seconds));
  Noise n(2024);
  Svf f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    float x = t / seconds;
    f.set(400.f + 2200.f * std::sin(kPi * x), 2.f);
    f.step(n.white());
    float env = std::pow(std::sin(kPi * x), 2.f);
    b[i] = f.band() * env;
  }
  Normalize(b, 0.55f);
  return b;
}

Buffer Eat() {
  // Crunching: bites of bright noise with a dull body, a little irregular.
  const float seconds = 0.7f;
  Buffer b(Samples(seconds));
  Noise n(8080);
  const float bites[] = {0.0f, 0.09f, 0.17f, 0.3f, 0.41f, 0.55f};
  for (float at : bites) {
    Svf f;
    f.set(n.range(1500.f, 3500.f), 1.2f);
    Svf body;
    body.set(n.range(250.f, 450.f), 2.f);
    float gain = n.range(0.5f, 1.f);
    float decay = n.range(0.015f, 0.04f);
    for (std::size_t i = Samples(at); i < b.size(); ++i) {
      float t = static_cast<float>(i) / kRate - at;
      if (t > 0.15f) break;
      float w = n.white();
      // Crackle: sparse spikes make it sound brittle rather than hissy.
      float crackle = (n.next() % 7 == 0) ? w * 2.f : w * 0.4f;
      f.step(crackle);
      body.step(w);
      b[i] += (f.band() + body.band() * 0.6f) * AttackDecay(t, 0.002f, decay) * gain;
    }
  }
  Saturate(b, 4.f);
  FadeEdges(b, 0.001f, 0.03f);
  Normalize(b, 0.6f);
  return b;
}

Buffer GlassBreak() {
  // The crack: a bright burst of noise. Then shards: many short high pings with random
  // pitch, scattered over a second, thinning out as pieces settle.
  const float seconds = 1.4f;
  Buffer b(Samples(seconds));
  Noise n(1999);
  OnePole hp;
  hp.set(2500.f);
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    b[i] = hp.high(n.white()) * AttackDecay(t, 0.001f, 0.06f) * 0.9f;
  }
  for (int s = 0; s < 60; ++s) {
    float at = 0.01f + std::pow(n.range(0.f, 1.f), 1.8f) * (seconds - 0.2f);
    float hz = n.range(2200.f, 7500.f);
    float decay = n.range(0.01f, 0.05f);
    float gain = n.range(0.1f, 0.35f) * (1.f - 0.6f * at / seconds);
    float hz2 = hz * n.range(1.3f, 2.1f);
    for (std::size_t i = Samples(at); i < b.size(); ++i) {
      float t = static_cast<float>(i) / kRate - at;
      if (t > decay * 8.f) break;
      b[i] += (Sine(hz * t) + 0.4f * Sine(hz2 * t)) * AttackDecay(t, 0.0003f, decay) * gain;
    }
  }
  FadeEdges(b, 0.0005f, 0.05f);
  Normalize(b, 0.8f);
  return b;
}

Buffer Caught() {
  // A sting: an orchestral-style hit on a low diminished cluster, swelling high strings that
  // bend downward, and a deep boom under it.
  const float seconds = 2.6f;
  Buffer b(Samples(seconds));
  Noise n(666);
  const float low[] = {36.f, 42.f, 45.f, 48.f};   // C2, F#2, A2, C3
  const float high[] = {72.f, 73.f, 78.f};        // C5, C#5, F#5: a rub that will not resolve
  for (float note : low) {
    float hz = MidiHz(note);
    float phase = 0.f;
    for (std::size_t i = 0; i < b.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      phase += hz * (1.f + 0.002f * Sine(5.f * t)) / kRate;
      b[i] += SoftSaw(phase, 8) * Adsr(t, 0.005f, 0.25f, 0.35f, 1.8f, 0.3f) * 0.25f;
    }
  }
  for (float note : high) {
    float phase = 0.f;
    for (std::size_t i = 0; i < b.size(); ++i) {
      float t = static_cast<float>(i) / kRate;
      float bend = std::pow(2.f, -1.f * std::fmax(0.f, t - 1.2f) / 12.f);  // slides down a semitone
      phase += MidiHz(note) * bend * (1.f + 0.004f * Sine(6.f * t)) / kRate;
      float swell = std::clamp(t / 1.2f, 0.f, 1.f);
      b[i] += SoftSaw(phase, 5) * swell * swell * Adsr(t, 0.01f, 1.f, 1.f, 2.1f, 0.2f) * 0.12f;
    }
  }
  float phase = 0.f;
  for (std::size_t i = 0; i < b.size(); ++i) {
    float t = static_cast<float>(i) / kRate;
    phase += (38.f + 60.f * std::exp(-t / 0.05f)) / kRate;
    b[i] += Sine(phase) * AttackDecay(t, 0.002f, 0.6f) * 0.9f;
    b[i] += n.white() * AttackDecay(t, 0.001f, 0.08f) * 0.3f;  // the hit's crack
  }
  FadeEdges(b, 0.001f, 0.2f);
  Normalize(b, 0.85f);
  return b;
}

}  // namespace synth
