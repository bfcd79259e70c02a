/*
 * Instruments turn seconds into frames and add their samples into a shared Buffer, so notes mix
 * simply by being drawn one after another. Tone, SoftTone, Noise and Voice run one loop per
 * sample, shaped by EnvState; Bell keeps its own decay for each partial, and the drums are built
 * from Tone and Noise. Oscillator phases are kept in [0, 1) throughout. Finish comes last and
 * scales by the loudest sample, so amplitudes matter only relative to each other within a buffer.
 */
#include "content/sound/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv::synth {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDt = 1.0f / kRate;

size_t Frame(float t) { return t <= 0 ? 0 : static_cast<size_t>(t * kRate + 0.5f); }

// One period of a sine, for oscillators (a table lookup is far cheaper than std::sin and
// indistinguishable at these levels).
// The table is trivially destructible: the warm-up threads may still be rendering while the
// process runs its exit handlers, and a table that frees its storage there would be read after
// it is gone.
constexpr int kSineN = 4096;
const float* SineTable() {
  static const std::array<float, kSineN + 1> t = [] {
    std::array<float, kSineN + 1> v{};
    for (int i = 0; i <= kSineN; ++i) v[static_cast<size_t>(i)] = std::sin(2 * kPi * static_cast<float>(i) / kSineN);
    return v;
  }();
  return t.data();
}
// The phase must stay below 1: 0.25 becomes index 1024 and reads the crest, while 1 would also
// need entry 4097, past the table's end. The table's extra last entry serves index 4095.
float Sin01(float phase) {  // sin(2 pi phase), phase in [0, 1)
  float x = phase * kSineN;
  int i = static_cast<int>(x);
  float f = x - static_cast<float>(i);
  const float* t = SineTable();
  return t[i] + (t[i + 1] - t[i]) * f;
}

float Osc(Wave w, float phase) {  // phase in [0, 1)
  switch (w) {
    case Wave::Sine: return Sin01(phase);
    case Wave::Triangle: return 4 * std::fabs(phase - 0.5f) - 1;
    case Wave::Square: return phase < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Pulse25: return phase < 0.25f ? 0.7f : -0.7f;
  }
  return 0;
}

// The envelope stepped sample by sample (the exponential decay by multiplication).
struct EnvState {
  // Held by reference, so the Env must outlive this object; the instruments pass their own
  // by-value parameter.
  const Env& e;
  float dur, x = 0, decay = 1, decayStep;
  EnvState(const Env& env, float d) : e(env), dur(d), decayStep(env.decay > 0 ? std::exp(-kDt / env.decay) : 1.0f) {}
  float Next() {
    float a = e.attack > 0 ? std::min(1.0f, x / e.attack) : 1.0f;
    if (x > e.attack) decay *= decayStep;
    // The release starts at dur from whatever the decay has left, and a release of zero cuts to
    // silence at once.
    float r = x <= dur ? 1.0f : (e.release > 0 ? std::max(0.0f, 1 - (x - dur) / e.release) : 0.0f);
    x += kDt;
    return a * decay * r;
  }
};

// Frequency gliding exponentially from f0 to f1 over `dur`, then held.
struct Glide {
  float f, step, f1;
  size_t left;
  // The step is a constant ratio per sample, so both frequencies must be above zero. From 140 to
  // 42 Hz the halfway point is about 76.7 Hz, not 91. The max keeps a zero duration from dividing
  // by zero.
  Glide(float f0, float fEnd, float dur)
      : f(f0), step(std::pow(fEnd / f0, kDt / std::max(dur, kDt))), f1(fEnd), left(static_cast<size_t>(dur * kRate)) {}
  float Next() {
    float v = f;
    if (left > 0) {
      f *= step;
      --left;
    } else {
      // Lands exactly on the target, free of the rounding gathered by the multiplications, and
      // holds it through the release.
      f = f1;
    }
    return v;
  }
};

// An xorshift generator: a state of zero would stay zero for ever, which is why Noise replaces a
// zero seed by 1.
uint32_t Next(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}
float White(uint32_t& s) { return static_cast<float>(Next(s)) / 2147483648.0f - 1.0f; }

// The share of the gap to its input that a one-pole filter closes per sample: 1000 Hz gives about
// 0.178. The floor of 1 Hz keeps it above zero.
float Coef(float hz) { return 1 - std::exp(-2 * kPi * std::max(1.0f, hz) / kRate); }

// Two-pole resonator (band-pass) at f Hz with bandwidth bw Hz.
struct Resonator {
  float a1 = 0, a2 = 0, g = 0, y1 = 0, y2 = 0;
  // Leaves y1 and y2 alone, so a vowel can change in mid-note without restarting the filter.
  void Set(float f, float bw) {
    float r = std::exp(-kPi * bw / kRate);
    a1 = 2 * r * std::cos(2 * kPi * f / kRate);
    a2 = -r * r;
    g = 1 - r;
  }
  float Step(float x) {
    float y = g * x + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
};

}  // namespace

size_t FramesOf(float seconds) { return Frame(seconds); }

Buffer::Buffer(float seconds, bool loop) : s(Frame(seconds), 0.0f), wrap(loop) {}

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

void Tone(Buffer& b, float t, float dur, float f0, float f1, Wave w, float amp, Env env, float vibratoHz,
          float vibratoDepth) {
  size_t start = Frame(t), n = Frame(dur + env.release);
  float phase = 0, vib = 0;
  EnvState e(env, dur);
  Glide g(f0, f1, dur);
  for (size_t i = 0; i < n; ++i) {
    float f = g.Next();
    if (vibratoHz > 0) {
      vib += vibratoHz * kDt;
      if (vib >= 1) vib -= 1;
      f *= 1 + vibratoDepth * Sin01(vib);
    }
    phase += f * kDt;
    // Uses floor because a frequency above the sample rate would move more than one period per
    // sample.
    if (phase >= 1) phase -= std::floor(phase);
    b.Add(start + i, amp * e.Next() * Osc(w, phase));
  }
}

void SoftTone(Buffer& b, float t, float dur, float f0, float f1, Wave w, float amp, float cutoff, Env env) {
  size_t start = Frame(t), n = Frame(dur + env.release);
  float phase = 0, y = 0, c = Coef(cutoff);
  EnvState e(env, dur);
  Glide g(f0, f1, dur);
  for (size_t i = 0; i < n; ++i) {
    phase += g.Next() * kDt;
    if (phase >= 1) phase -= std::floor(phase);
    y += c * (Osc(w, phase) - y);
    b.Add(start + i, amp * e.Next() * y);
  }
}

void Bell(Buffer& b, float t, float f, float amp, float decay, const std::vector<float>& ratios) {
  size_t start = Frame(t), n = Frame(decay * 5);
  for (size_t k = 0; k < ratios.size(); ++k) {
    float pf = f * ratios[k];
    // Partials above 14400 Hz are dropped, short of the 16000 Hz limit past which they would fold
    // back as false tones.
    if (pf > kRate * 0.45f) continue;
    float pa = amp / static_cast<float>(k + 1), pd = decay / (1 + 0.6f * static_cast<float>(k));
    float inc = pf * kDt, phase = 0, fall = std::exp(-kDt / pd), d = 1;
    for (size_t i = 0; i < n; ++i) {
      float x = static_cast<float>(i) * kDt;
      float a = std::min(1.0f, x / 0.002f) * d;
      // The attack begins at zero, so this test waits 10 ms; without that the loop would end on
      // its first sample.
      if (a < 1e-4f && x > 0.01f) break;
      d *= fall;
      b.Add(start + i, pa * a * Sin01(phase));
      phase += inc;
      if (phase >= 1) phase -= std::floor(phase);
    }
  }
}

void Noise(Buffer& b, float t, float dur, float lo, float hi, float amp, Env env, uint32_t seed, float lo1, float hi1) {
  size_t start = Frame(t), n = Frame(dur + env.release);
  uint32_t s = seed * 2654435761u + 12345u;
  if (s == 0) s = 1;
  float hp = 0, lp = 0, cl = Coef(lo), ch = Coef(hi);
  bool moving = lo1 >= 0 || hi1 >= 0;
  EnvState e(env, dur);
  for (size_t i = 0; i < n; ++i) {
    // Moving cutoffs are updated once in 32 samples, or 1 ms, which spares two exponentials per
    // sample.
    if (moving && i % 32 == 0) {
      float k = std::min(1.0f, static_cast<float>(i) * kDt / std::max(dur, kDt));
      cl = Coef(lo1 >= 0 ? lo + (lo1 - lo) * k : lo);
      ch = Coef(hi1 >= 0 ? hi + (hi1 - hi) * k : hi);
    }
    float v = White(s);
    // High-pass by subtracting a low-passed copy, then low-pass.
    hp += cl * (v - hp);
    // The difference v - hp is what the high-pass leaves, and lp follows it to keep the part below
    // hi.
    lp += ch * (v - hp - lp);
    b.Add(start + i, amp * e.Next() * lp);
  }
}

void Voice(Buffer& b, float t, float dur, float f0, float f1, Vowel from, Vowel to, float amp, Env env) {
  size_t start = Frame(t), n = Frame(dur + env.release);
  Resonator r[3];
  // Interpolating the logarithm makes the pitch glide by ratio, so f0 and f1 must both be above
  // zero.
  float phase = 0, lf = std::log(f1 / f0);
  EnvState e(env, dur);
  uint32_t s = 777;
  for (size_t i = 0; i < n; ++i) {
    float x = static_cast<float>(i) * kDt, k = std::min(1.0f, x / std::max(dur, kDt));
    if (i % 32 == 0) {
      r[0].Set(from.f1 + (to.f1 - from.f1) * k, 80);
      r[1].Set(from.f2 + (to.f2 - from.f2) * k, 100);
      r[2].Set(from.f3 + (to.f3 - from.f3) * k, 150);
    }
    float f = f0 * std::exp(lf * k) * (1 + 0.012f * Sin01(std::fmod(5.5f * x, 1.0f)));
    phase += f * kDt;
    float pulse = 0;
    if (phase >= 1) {
      phase -= 1;
      pulse = 1;
    }
    // Glottal source: a pulse train with a little breath noise.
    float src = pulse * 6 + 0.04f * White(s);
    float y = r[0].Step(src) * 1.0f + r[1].Step(src) * 0.6f + r[2].Step(src) * 0.25f;
    b.Add(start + i, amp * e.Next() * y);
  }
}

void Kick(Buffer& b, float t, float amp) {
  Tone(b, t, 0.22f, 140, 42, Wave::Sine, amp, {0.001f, 0.09f, 0.03f});
  Noise(b, t, 0.01f, 800, 4000, amp * 0.3f, {0.0005f, 0.004f, 0.005f}, 3);
}

void Snare(Buffer& b, float t, float amp, uint32_t seed) {
  Tone(b, t, 0.08f, 220, 160, Wave::Triangle, amp * 0.5f, {0.001f, 0.04f, 0.02f});
  Noise(b, t, 0.14f, 1200, 7000, amp, {0.001f, 0.05f, 0.04f}, seed);
}

void Hat(Buffer& b, float t, float amp, uint32_t seed, bool open) {
  Noise(b, t, open ? 0.16f : 0.03f, 7000, 14000, amp, {0.0005f, open ? 0.06f : 0.012f, 0.02f}, seed);
}

std::vector<int16_t> Finish(const Buffer& b, float peak) {
  // A high-pass at 20 Hz first: no cue carries DC or rumble below hearing into the mix.
  std::vector<float> x(b.s.size());
  const float r = 1 - 2 * kPi * 20.0f / kRate;
  float x1 = 0, y1 = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    // A steady input cancels itself in the difference, and what is left dies away by r, about
    // 0.996 per sample. x1 has to be updated after this line.
    y1 = b.s[i] - x1 + r * y1;
    x1 = b.s[i];
    x[i] = y1;
  }
  // The small starting value keeps a silent buffer from dividing by zero.
  float m = 1e-6f;
  for (float v : x) m = std::max(m, std::fabs(v));
  // Normalised to 1, then a gentle tanh knee so dense passages round off instead of clipping.
  const float knee = 1.3f, norm = peak * 32767.0f / std::tanh(knee);
  std::vector<int16_t> out(b.s.size());
  for (size_t i = 0; i < x.size(); ++i) {
    // With the default peak of 0.85 the loudest sample comes out near 27852 and one at half its
    // level near 18478, so quiet passages are lifted as well.
    float v = std::tanh(knee * x[i] / m) * norm;
    out[i] = static_cast<int16_t>(std::clamp(v, -32767.0f, 32767.0f));
  }
  return out;
}

}  // namespace qv::synth
