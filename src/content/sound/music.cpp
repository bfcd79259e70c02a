// The music: each track a looping composition written by a small composer from a style (tempo,
// key and mode, chord progression, instruments, drum pattern, swing, melody density and a seed
// for its tunes). A track is a whole number of bars, at least 30 seconds, and its buffer wraps
// so the last notes ring on into the first bar when it loops.
#include <array>
#include <cmath>

#include "content/sound/recipes.h"
#include "content/sound/track_names.h"

namespace qv::sound {

using namespace synth;

namespace {

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};
constexpr std::array<int, 7> kMixolydian{0, 2, 4, 5, 7, 9, 10};

enum class Drums { None, House, Rock, March, HalfTime, Bossa, Gallop };
enum class Bass { Roots, Offbeat, Walking, Octaves, Pedal };

struct Style {
  std::string name;
  float bpm;
  int root;  // MIDI note of the tonic in the bass octave
  std::array<int, 7> scale;
  std::vector<int> chords;  // scale degree of each bar's chord, cycled
  Wave lead, pad;
  float leadCutoff;
  Drums drums;
  Bass bass;
  float swing;     // share of an eighth that off-beats are delayed
  float density;   // chance of a melody note on each eighth
  int leadOctave;  // semitones above the root for the melody
  bool arp;        // sixteenth-note chord arpeggio
  uint32_t seed;
};

struct Rng {
  uint32_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float Unit() { return static_cast<float>(Next() % 10000) / 10000.0f; }
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
};

int Bars(const Style& st) {
  float barSec = 4 * 60 / st.bpm;
  int unit = static_cast<int>(st.chords.size());
  int bars = unit;
  while (static_cast<float>(bars) * barSec < 30.0f) bars += unit;
  return bars;
}

float Seconds(const Style& st) { return static_cast<float>(Bars(st)) * 4 * 60 / st.bpm; }

// MIDI note of scale degree d (any integer) above the style's root.
float Degree(const Style& st, int d) {
  int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
  int idx = d - oct * 7;
  return static_cast<float>(st.root + 12 * oct + st.scale[static_cast<size_t>(idx)]);
}

struct Motif {
  std::vector<int> onsets;  // eighth slots (0..15) over two bars
  std::vector<int> steps;   // degree movement at each onset
};

Motif MakeMotif(const Style& st, Rng& r) {
  Motif m;
  for (int slot = 0; slot < 16; ++slot) {
    bool strong = slot % 4 == 0;
    if (slot == 0 || r.Unit() < st.density * (strong ? 1.4f : 0.8f)) {
      m.onsets.push_back(slot);
      m.steps.push_back(r.Int(-2, 2));
    }
  }
  return m;
}

void Render(const Style& st, Buffer& b) {
  Rng r{st.seed * 747796405u + 1u};
  const float beat = 60 / st.bpm, bar = 4 * beat, eighth = beat / 2;
  const int bars = Bars(st);
  auto swingAt = [&](int slot) { return slot % 2 ? st.swing * eighth : 0.0f; };
  auto chordOf = [&](int barIndex) { return st.chords[static_cast<size_t>(barIndex) % st.chords.size()]; };

  // Pad and bass follow the chords.
  for (int i = 0; i < bars; ++i) {
    float t = static_cast<float>(i) * bar;
    int c = chordOf(i);
    for (int k : {0, 2, 4})
      SoftTone(b, t, bar * 0.95f, Midi(Degree(st, c + k) + 12), Midi(Degree(st, c + k) + 12), st.pad, 0.07f, 1500,
               {0.08f, 0, 0.25f});
    float rootN = Degree(st, c), fifth = Degree(st, c + 4);
    auto note = [&](float at, float len, float n, float amp) {
      SoftTone(b, at, len, Midi(n), Midi(n), Wave::Saw, amp, 700, {0.005f, len * 0.8f, 0.05f});
      Tone(b, at, len, Midi(n), Midi(n), Wave::Sine, amp * 0.8f, {0.005f, 0, 0.05f});
    };
    switch (st.bass) {
      case Bass::Roots:
        for (int q = 0; q < 4; ++q) note(t + beat * static_cast<float>(q), beat * 0.8f, q == 2 ? fifth : rootN, 0.22f);
        break;
      case Bass::Offbeat:
        for (int q = 0; q < 4; ++q) note(t + beat * static_cast<float>(q) + eighth, eighth * 0.9f, rootN, 0.24f);
        break;
      case Bass::Walking:
        for (int q = 0; q < 4; ++q) note(t + beat * static_cast<float>(q), beat * 0.9f, Degree(st, c + q), 0.22f);
        break;
      case Bass::Octaves:
        for (int q = 0; q < 8; ++q)
          note(t + eighth * static_cast<float>(q) + swingAt(q), eighth * 0.7f, rootN + (q % 2 ? 12.0f : 0.0f), 0.2f);
        break;
      case Bass::Pedal: note(t, bar * 0.95f, static_cast<float>(st.root), 0.25f); break;
    }
    if (st.arp)
      for (int q = 0; q < 16; ++q) {
        int k = std::array<int, 4>{0, 2, 4, 7}[static_cast<size_t>(q % 4)];
        float n = Degree(st, c + k) + 24;
        Tone(b, t + beat / 4 * static_cast<float>(q), beat / 4 * 0.7f, Midi(n), Midi(n), Wave::Pulse25, 0.04f,
             {0.002f, 0.05f, 0.02f});
      }
  }

  // Drums.
  uint32_t ds = st.seed;
  for (int i = 0; i < bars; ++i) {
    float t = static_cast<float>(i) * bar;
    bool fill = i % 8 == 7;
    for (int q = 0; q < 8; ++q) {
      float at = t + eighth * static_cast<float>(q) + swingAt(q);
      bool onBeat = q % 2 == 0;
      int beatNo = q / 2;
      switch (st.drums) {
        case Drums::None: break;
        case Drums::House:
          if (onBeat) Kick(b, at, 0.7f);
          else Hat(b, at, 0.18f, ++ds, true);
          if (beatNo % 2 == 1 && onBeat) Snare(b, at, 0.3f, ++ds);
          break;
        case Drums::Rock:
          Hat(b, at, 0.12f, ++ds);
          if (q == 0 || q == 3 || q == 5) Kick(b, at, 0.7f);
          if (q == 2 || q == 6 || (fill && q == 7)) Snare(b, at, 0.45f, ++ds);
          break;
        case Drums::March:
          if (q == 0 || q == 4) Kick(b, at, 0.6f);
          if (q == 2 || q == 6 || (q % 2 == 1 && fill)) Snare(b, at, 0.35f, ++ds);
          if (q == 7) Snare(b, at, 0.18f, ++ds);
          break;
        case Drums::HalfTime:
          if (q == 0) Kick(b, at, 0.7f);
          if (q == 4) Snare(b, at, 0.4f, ++ds);
          if (onBeat) Hat(b, at, 0.08f, ++ds);
          break;
        case Drums::Bossa:
          if (q == 0 || q == 3 || q == 4 || q == 7) Kick(b, at, 0.35f);
          Hat(b, at, 0.07f, ++ds);
          if (q == 0 || q == 3 || q == 6) Snare(b, at, 0.1f, ++ds);  // rim clicks, softly
          break;
        case Drums::Gallop:
          Kick(b, at, q % 2 ? 0.4f : 0.7f);
          if (onBeat && beatNo % 2 == 1) Snare(b, at, 0.45f, ++ds);
          Hat(b, at + eighth / 2, 0.08f, ++ds);
          break;
      }
    }
  }

  // Melody: two-bar motifs in the order A A' B A'', the last phrase resolving to the tonic.
  Motif a = MakeMotif(st, r), bMotif = MakeMotif(st, r);
  int degree = 2;
  for (int phrase = 0; phrase * 2 < bars; ++phrase) {
    int part = phrase % 4;
    Motif& m = part == 2 ? bMotif : a;
    if (part == 0) degree = 2 + r.Int(-1, 1);
    for (size_t k = 0; k < m.onsets.size(); ++k) {
      int slot = m.onsets[k];
      int barIndex = phrase * 2 + slot / 8;
      if (barIndex >= bars) break;
      int c = chordOf(barIndex);
      int step = m.steps[k];
      if (part == 1 && k + 1 == m.onsets.size()) step = -step;  // the answer turns the other way
      if (part == 3 && k % 3 == 2) step += r.Int(-1, 1);
      degree += step;
      if (degree > 9) degree -= 3;
      if (degree < -1) degree += 3;
      int d = c + degree;
      if (slot % 4 == 0) {
        // Strong beats land on a chord tone.
        int rel = ((d - c) % 7 + 7) % 7;
        if (rel != 0 && rel != 2 && rel != 4) d += rel == 1 || rel == 3 || rel == 5 ? -1 : 1;
      }
      bool last = barIndex == bars - 1 && k + 1 == m.onsets.size();
      if (last) d = 7;
      int next = k + 1 < m.onsets.size() ? m.onsets[k + 1] : 16;
      float len = eighth * static_cast<float>(next - slot) * 0.85f;
      float at = static_cast<float>(phrase) * 2 * bar + eighth * static_cast<float>(slot) + swingAt(slot);
      float n = Degree(st, d) + static_cast<float>(st.leadOctave);
      SoftTone(b, at, len, Midi(n), Midi(n), st.lead, 0.16f, st.leadCutoff, {0.01f, 0, 0.06f});
      Tone(b, at, len, Midi(n + 12), Midi(n + 12), Wave::Sine, 0.03f, {0.01f, len, 0.06f}, 5, 0.004f);
    }
  }
}

std::vector<Style> Styles() {
  using W = Wave;
  return {
      // Normal stages: a club groove, a quirky pop bounce and a school-band march.
      {std::string(kBgmClubTeaRoom),
       124,
       45,
       kDorian,
       {0, 0, 3, 4},
       W::Square,
       W::Saw,
       2600,
       Drums::House,
       Bass::Offbeat,
       0,
       0.45f,
       24,
       true,
       11},
      {std::string(kBgmPopBounce1),
       136,
       48,
       kMajor,
       {0, 4, 5, 3},
       W::Pulse25,
       W::Triangle,
       3200,
       Drums::Rock,
       Bass::Octaves,
       0,
       0.55f,
       24,
       false,
       12},
      {"BGM_zako_march",
       112,
       43,
       kMajor,
       {0, 3, 4, 0, 5, 3, 4, 4},
       W::Triangle,
       W::Triangle,
       4000,
       Drums::March,
       Bass::Roots,
       0,
       0.5f,
       24,
       false,
       13},
      // Bosses: fast and driving, heavy and dark.
      {std::string(kBgmPopBounce4),
       164,
       40,
       kMinor,
       {0, 5, 6, 4},
       W::Saw,
       W::Saw,
       2000,
       Drums::Gallop,
       Bass::Octaves,
       0,
       0.6f,
       24,
       true,
       21},
      {"BGM_boss_iron",
       142,
       38,
       kHarmonicMinor,
       {0, 0, 5, 4},
       W::Square,
       W::Saw,
       1800,
       Drums::Rock,
       Bass::Pedal,
       0,
       0.5f,
       24,
       false,
       22},
      // The continue screen: hurried suspense, a ticking clock and a lonely plea.
      {"BGM_continue_hurry",
       150,
       41,
       kMinor,
       {0, 6, 5, 4},
       W::Pulse25,
       W::Triangle,
       2400,
       Drums::HalfTime,
       Bass::Octaves,
       0,
       0.35f,
       24,
       true,
       31},
      {"BGM_continue_clock",
       96,
       44,
       kHarmonicMinor,
       {0, 3, 0, 4},
       W::Triangle,
       W::Saw,
       3000,
       Drums::None,
       Bass::Roots,
       0,
       0.3f,
       24,
       true,
       32},
      {"BGM_continue_plea",
       72,
       46,
       kMinor,
       {0, 5, 2, 6},
       W::Sine,
       W::Triangle,
       5000,
       Drums::HalfTime,
       Bass::Pedal,
       0,
       0.3f,
       24,
       false,
       33},
      // The ranking's fanfare, the dungeon's mystery, the shop's lounge, the gacha's thrill.
      {"BGM_ranking",
       118,
       46,
       kMixolydian,
       {0, 6, 3, 0},
       W::Saw,
       W::Saw,
       2800,
       Drums::Rock,
       Bass::Roots,
       0,
       0.5f,
       24,
       false,
       41},
      {"BGM_mugen",
       100,
       42,
       kDorian,
       {0, 0, 6, 5},
       W::Triangle,
       W::Sine,
       3500,
       Drums::HalfTime,
       Bass::Walking,
       0.18f,
       0.35f,
       24,
       true,
       42},
      {"BGM_shop",
       108,
       50,
       kMajor,
       {1, 4, 0, 5},
       W::Sine,
       W::Triangle,
       5000,
       Drums::Bossa,
       Bass::Walking,
       0.22f,
       0.45f,
       24,
       false,
       43},
      {"BGM_gacha",
       152,
       47,
       kMajor,
       {0, 3, 4, 4},
       W::Square,
       W::Saw,
       3400,
       Drums::House,
       Bass::Octaves,
       0,
       0.6f,
       24,
       true,
       44},
  };
}

}  // namespace

const std::vector<Recipe>& MusicRecipes() {
  static const std::vector<Recipe> t = [] {
    std::vector<Recipe> out;
    for (const Style& st : Styles()) out.push_back({st.name, Seconds(st), [st](Buffer& b) { Render(st, b); }, true});
    return out;
  }();
  return t;
}

}  // namespace qv::sound
