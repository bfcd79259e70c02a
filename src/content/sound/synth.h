// The sound synthesiser behind every clip of the game: a mono float buffer at one rate, and
// the few instruments the cues and the music are made of (oscillators with glides, noise
// through simple filters, envelopes, bell partials, formant voices, drums). Adding is wrapped
// around the buffer's end when asked, so a loop of music joins without a click.
// Pure computation; no threads, no device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::synth {

constexpr int kRate = 32000;  // samples per second of every clip

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

// Attack and release in seconds; decay is the time constant (seconds) of an exponential fall
// after the attack, 0 = held at full level until the release.
struct Env {
  float attack = 0.005f, decay = 0, release = 0.02f;
};

// Frames of a clip of `seconds` (the one rounding every clip length uses).
size_t FramesOf(float seconds);

struct Buffer {
  std::vector<float> s;
  bool wrap = false;  // notes that run past the end continue at the start (loops)
  explicit Buffer(float seconds, bool loop = false);
  size_t Frames() const { return s.size(); }
  void Add(size_t i, float v) {
    if (i < s.size()) s[i] += v;
    else if (wrap && !s.empty()) s[i % s.size()] += v;
  }
};

// A tone from f0 gliding exponentially to f1 over its duration.
void Tone(Buffer& b, float t, float dur, float f0, float f1, Wave w, float amp, Env env = {}, float vibratoHz = 0,
          float vibratoDepth = 0);
// A tone through a one-pole low-pass at `cutoff` Hz (softer brass and bass).
void SoftTone(Buffer& b, float t, float dur, float f0, float f1, Wave w, float amp, float cutoff, Env env = {});
// Struck metal or glass: partials at the given ratios, each decaying faster the higher it is.
void Bell(Buffer& b, float t, float f, float amp, float decay, const std::vector<float>& ratios);
// Noise through a band from lo to hi Hz (one-pole high-pass then low-pass), cutoff moving
// linearly to lo1/hi1 when given.
void Noise(Buffer& b, float t, float dur, float lo, float hi, float amp, Env env, uint32_t seed, float lo1 = -1,
           float hi1 = -1);
// A sung vowel: a glottal pulse at f0 (gliding to f1) through three formant resonators.
struct Vowel {
  float f1, f2, f3;
};
inline constexpr Vowel kVowelO{500, 850, 2800};
inline constexpr Vowel kVowelU{350, 700, 2600};
inline constexpr Vowel kVowelA{850, 1250, 2900};
void Voice(Buffer& b, float t, float dur, float f0, float f1, Vowel from, Vowel to, float amp, Env env);

// Drums.
void Kick(Buffer& b, float t, float amp);
void Snare(Buffer& b, float t, float amp, uint32_t seed);
void Hat(Buffer& b, float t, float amp, uint32_t seed, bool open = false);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float Midi(float note);

// High-passes the buffer at 20 Hz, scales it so its peak is `peak`, passes it through a gentle
// saturator and converts it to 16-bit samples.
std::vector<int16_t> Finish(const Buffer& b, float peak = 0.85f);

}  // namespace qv::synth
