// The composer of the music tracks. A style gives tempo, key, chords, instruments and grooves;
// the composer lays out the sections, and writes per section the pad's chords, the bass figure,
// the drums (a pattern per intensity, humanised in time and velocity), the melody (two-bar
// motifs walking the scale, strong beats on chord tones) and a colour line (arpeggio or
// counter-melody). Each section differs from every other in at least its melody, chords,
// instruments or groove, so no stretch of the first minute repeats.
#include <algorithm>
#include <array>
#include <cmath>

#include "content/sound/track_names.h"
#include "content/sound/tracks.h"

namespace qv::sound {

namespace {

using Scale = std::array<int, 7>;
constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};
constexpr Scale kMixolydian{0, 2, 4, 5, 7, 9, 10};

enum class Drums { Ticks, House, Rock, March, HalfTime, Bossa, Gallop };
enum class Bass { Roots, Offbeat, Walking, Octaves, Pedal };

// Channels of the parts.
constexpr int kLead = 0, kPad = 1, kBass = 2, kColor = 3, kLeadB = 4, kDrum = 9;

// General MIDI drum keys.
constexpr int kKick = 36, kSide = 37, kSnare = 38, kClap = 39, kHat = 42, kPedalHat = 44, kOpenHat = 46, kCrash = 49,
              kRide = 51, kTambourine = 54, kTomLo = 45, kTomMid = 47, kTomHi = 50, kShaker = 70, kWoodHi = 76,
              kWoodLo = 77, kTriangle = 81;

struct Style {
  std::string name;
  float bpm;
  int root;  // MIDI note of the tonic in the bass octave
  Scale scale;
  std::vector<int> chordsA, chordsB;              // scale degree of each bar's chord, cycled
  int lead, leadB, pad, bassProgram, color, kit;  // General MIDI programs; the kit on channel 9
  Drums drums;
  Bass bass;
  float swing;    // share of an eighth that off-beats are delayed
  float density;  // chance of a melody note on each eighth
  bool arp;       // the colour part plays sixteenth-note arpeggios (else a counter-melody)
  float lift;     // LU above the common loudness target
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

enum class Kind { Intro, A, B, A2, Break, C, Turn };
struct Section {
  Kind kind;
  int bars;
};

class Composer {
 public:
  explicit Composer(const Style& st) : m_st(st), m_r{st.seed * 747796405u + 1u} {
    m_beat = 60.0 / st.bpm;
    m_bar = 4 * m_beat;
    m_eighth = m_beat / 2;
  }

  Track Write() {
    Track t;
    t.name = m_st.name;
    t.lift = m_st.lift;
    // Sections: full length, halved when the tempo is slow so the loop stays near a minute
    // and a half at most.
    int unit = 60.0 / m_st.bpm * 4 * 42 > 100 ? 4 : 8;
    std::vector<Section> plan = {{Kind::Intro, 4}, {Kind::A, unit}, {Kind::B, unit}, {Kind::A2, unit},
                                 {Kind::Break, 4}, {Kind::C, unit}, {Kind::Turn, 2}};
    auto seconds = [&] {
      int bars = 0;
      for (const Section& s : plan) bars += s.bars;
      return bars * m_bar;
    };
    if (seconds() < 62) plan.insert(plan.end() - 1, {Kind::B, unit});
    while (seconds() < 62) plan.insert(plan.end() - 1, {Kind::A2, 4});
    Score& sc = t.score;
    // The two tunes a little off the middle on either side, the pad and the colour part wide
    // apart, bass and drums in the middle.
    sc.parts = {
        {kLead, m_st.lead, 80, 100, 50, 30},       {kPad, m_st.pad, 30, 78, 70, 60},
        {kBass, m_st.bassProgram, 64, 100, 15, 0}, {kColor, m_st.color, 104, 80, 60, 20},
        {kLeadB, m_st.leadB, 46, 96, 55, 20},      {kDrum, m_st.kit, 64, 104, 30, 0},
    };
    int bar = 0;
    Motif a = MakeMotif(), b = MakeMotif(), c = MakeMotif();
    for (const Section& s : plan) {
      t.sections.push_back(bar * m_bar);
      WriteSection(sc, s, bar, a, b, c);
      bar += s.bars;
    }
    sc.seconds = bar * m_bar;
    sc.tail = 4;
    return t;
  }

 private:
  struct Motif {
    std::vector<int> onsets;  // eighth slots (0..15) over two bars
    std::vector<int> steps;   // degree movement at each onset
  };

  Motif MakeMotif() {
    Motif m;
    for (int slot = 0; slot < 16; ++slot) {
      bool strong = slot % 4 == 0;
      if (slot == 0 || m_r.Unit() < m_st.density * (strong ? 1.4f : 0.8f)) {
        m.onsets.push_back(slot);
        m.steps.push_back(m_r.Int(-2, 2));
      }
    }
    return m;
  }

  // MIDI note of scale degree d (any integer) above the style's root.
  int Degree(int d) const {
    int oct = d >= 0 ? d / 7 : -((-d + 6) / 7);
    int idx = d - oct * 7;
    return m_st.root + 12 * oct + m_st.scale[static_cast<size_t>(idx)];
  }
  double SwingAt(int slot) const { return slot % 2 ? m_st.swing * m_eighth : 0.0; }
  // Timing and velocity of a played note, a little off the grid as a player's would be.
  double Human() { return (m_r.Unit() - 0.5) * 0.012; }
  int Vel(int v, int spread = 10) { return std::clamp(v + m_r.Int(-spread, spread), 1, 127); }
  void Note(Score& sc, int ch, double at, double len, int key, int vel) {
    sc.notes.push_back({std::max(0.0, at + (ch == kDrum ? Human() * 0.6 : Human())), len, ch, key, vel});
  }

  void WriteSection(Score& sc, const Section& s, int first, const Motif& a, const Motif& b, const Motif& c) {
    const bool useB = s.kind == Kind::B || s.kind == Kind::Break;
    const std::vector<int>& chords = useB ? m_st.chordsB : m_st.chordsA;
    // The C section moves up a step: the same progression, new light.
    const int shift = s.kind == Kind::C ? 2 : 0;
    for (int i = 0; i < s.bars; ++i) {
      double t = (first + i) * m_bar;
      int chord = chords[static_cast<size_t>(i) % chords.size()];
      if (s.kind == Kind::Turn && i == s.bars - 1) chord = 4;  // the dominant leads back to the top
      Pad(sc, s.kind, t, chord, shift);
      BassBar(sc, s.kind, t, chord, shift);
      DrumBar(sc, s.kind, t, i, s.bars);
      ColorBar(sc, s.kind, t, chord, shift, i);
    }
    if (s.kind == Kind::Intro || s.kind == Kind::Turn) return;
    const Motif& m = s.kind == Kind::B ? b : s.kind == Kind::C ? c : a;
    int channel = s.kind == Kind::B || s.kind == Kind::Break ? kLeadB : kLead;
    int octave = s.kind == Kind::A2 ? 24 : 12;
    Melody(sc, s, first, chords, m, channel, octave, shift);
    if (s.kind == Kind::C) Melody(sc, s, first, chords, m, kLeadB, 24, shift, 0.55f);  // doubled an octave up
  }

  void Pad(Score& sc, Kind k, double t, int chord, int shift) {
    int vel = k == Kind::Intro || k == Kind::Break ? 58 : 70;
    bool comp = k == Kind::B && m_st.bass != Bass::Pedal;  // the B section comps on the beats
    for (int d : {0, 2, 4, 6}) {
      if (d == 6 && k != Kind::B && k != Kind::C) continue;  // sevenths colour the later sections
      int key = Degree(chord + d) + 12 + shift;
      if (comp) {
        for (int q : {1, 3}) Note(sc, kPad, t + q * m_beat, m_beat * 0.6, key, Vel(vel - 4));
      } else {
        Note(sc, kPad, t, m_bar * 0.98, key, Vel(vel, 4));
      }
    }
  }

  void BassBar(Score& sc, Kind k, double t, int chord, int shift) {
    int root = Degree(chord) + shift, fifth = Degree(chord + 4) + shift;
    auto n = [&](double at, double len, int key, int vel) { Note(sc, kBass, at, len, key, Vel(vel, 6)); };
    if (k == Kind::Intro || k == Kind::Break) {
      n(t, m_bar * 0.95, root, 84);
      return;
    }
    Bass figure = m_st.bass;
    if (k == Kind::B && figure == Bass::Roots) figure = Bass::Walking;
    if (k == Kind::C && figure == Bass::Offbeat) figure = Bass::Octaves;
    switch (figure) {
      case Bass::Roots:
        for (int q = 0; q < 4; ++q) n(t + q * m_beat, m_beat * 0.8, q == 2 ? fifth : root, 96);
        break;
      case Bass::Offbeat:
        for (int q = 0; q < 4; ++q) n(t + q * m_beat + m_eighth, m_eighth * 0.9, root, 100);
        break;
      case Bass::Walking:
        for (int q = 0; q < 4; ++q) n(t + q * m_beat, m_beat * 0.9, Degree(chord + q) + shift, 92);
        break;
      case Bass::Octaves:
        for (int q = 0; q < 8; ++q) n(t + q * m_eighth + SwingAt(q), m_eighth * 0.7, root + (q % 2 ? 12 : 0), 96);
        break;
      case Bass::Pedal:
        n(t, m_beat * 1.9, root, 96);
        n(t + 2 * m_beat, m_beat * 1.9, k == Kind::B ? fifth : root, 90);
        break;
    }
  }

  void DrumBar(Score& sc, Kind k, double t, int i, int bars) {
    auto hit = [&](int slot16, int key, int vel) {
      double at = t + slot16 * (m_beat / 4) + (slot16 % 4 == 2 ? SwingAt(1) : 0.0);
      Note(sc, kDrum, at, 0.1, key, Vel(vel, 12));
    };
    const bool fill = (k == Kind::Turn && i == bars - 1) || (k != Kind::Intro && i == bars - 1 && bars >= 8);
    if (i == 0 && (k == Kind::A || k == Kind::A2 || k == Kind::C || k == Kind::B)) hit(0, kCrash, 100);
    if (k == Kind::Intro) {
      hit(0, kKick, 90);
      if (m_st.drums != Drums::Ticks) hit(8, kKick, 70);
      for (int q = 0; q < 16; q += 4) hit(q + 2, kPedalHat, 50);
      return;
    }
    if (k == Kind::Break) {
      hit(0, kKick, 80);
      for (int q = 0; q < 16; q += 2) hit(q, kShaker, 50 + (q % 4 ? 0 : 14));
      if (i == bars - 1) {
        hit(12, kSnare, 70);
        hit(14, kSnare, 90);
      }
      return;
    }
    const bool busy = k == Kind::B || k == Kind::C;
    // The ride replaces the hats in the B section, so the groove changes colour.
    const int cymbal = k == Kind::B ? kRide : kHat;
    switch (m_st.drums) {
      case Drums::Ticks:
        for (int q = 0; q < 16; q += 4) hit(q, q % 8 ? kWoodLo : kWoodHi, 80);
        if (busy)
          for (int q = 2; q < 16; q += 4) hit(q, kSide, 56);
        if (k == Kind::C) hit(0, kTriangle, 70);
        break;
      case Drums::House:
        for (int q = 0; q < 16; q += 4) hit(q, kKick, 104);
        for (int q = 2; q < 16; q += 4) hit(q, busy ? kOpenHat : cymbal, 74);
        hit(4, kClap, 92);
        hit(12, kClap, 92);
        if (busy)
          for (int q = 1; q < 16; q += 2) hit(q, kHat, 46);
        break;
      case Drums::Rock:
        for (int q = 0; q < 16; q += 2) hit(q, cymbal, q % 4 ? 62 : 80);
        hit(0, kKick, 104);
        hit(6, kKick, 90);
        hit(8, kKick, 100);
        if (busy) hit(10, kKick, 84);
        hit(4, kSnare, 104);
        hit(12, kSnare, 104);
        break;
      case Drums::March:
        hit(0, kKick, 96);
        hit(8, kKick, 96);
        for (int q = 4; q < 16; q += 8) hit(q, kSnare, 100);
        for (int q = 0; q < 16; q += 2) hit(q, busy ? kSnare : cymbal, busy ? 48 : 64);
        if (k == Kind::A2) {
          hit(14, kSnare, 76);
          hit(15, kSnare, 84);
        }
        break;
      case Drums::HalfTime:
        hit(0, kKick, 100);
        if (busy) hit(10, kKick, 84);
        hit(8, kSnare, 100);
        for (int q = 0; q < 16; q += 2) hit(q, cymbal, 60);
        if (k == Kind::C)
          for (int q = 1; q < 16; q += 2) hit(q, kTambourine, 44);
        break;
      case Drums::Bossa:
        for (int q : {0, 6, 8, 14}) hit(q, kKick, 80);
        for (int q : {0, 4, 6, 10, 12}) hit(q, kSide, 70);
        for (int q = 0; q < 16; q += 2) hit(q, cymbal, 54);
        if (busy)
          for (int q = 1; q < 16; q += 2) hit(q, kShaker, 42);
        break;
      case Drums::Gallop:
        for (int q = 0; q < 16; q += 2) hit(q, kKick, q % 4 ? 80 : 104);
        hit(4, kSnare, 108);
        hit(12, kSnare, 108);
        for (int q = 0; q < 16; ++q) hit(q, cymbal, q % 2 ? 44 : 64);
        break;
    }
    if (fill)
      for (int q = 8; q < 16; ++q) hit(q, q < 11 ? kTomHi : q < 14 ? kTomMid : kTomLo, 80 + q * 2);
  }

  void ColorBar(Score& sc, Kind k, double t, int chord, int shift, int i) {
    if (k == Kind::A && !m_st.arp) return;  // the counter-melody waits for the later sections
    if (k == Kind::Intro && i < 2) return;
    if (m_st.arp || k == Kind::Break || k == Kind::Intro) {
      static constexpr std::array<int, 4> kUp{0, 2, 4, 7}, kDown{7, 4, 2, 0};
      const auto& order = (k == Kind::B || k == Kind::C) ? kDown : kUp;
      int step = k == Kind::Intro || k == Kind::Break ? 2 : 1;  // eighths in the quiet sections
      for (int q = 0; q < 16; q += step) {
        int key = Degree(chord + order[static_cast<size_t>(q / step % 4)]) + 24 + shift;
        Note(sc, kColor, t + q * (m_beat / 4), m_beat / 4 * step * 0.8, key, Vel(q % 4 ? 58 : 72));
      }
      return;
    }
    // Counter-melody: held chord tones answering the melody, one or two a bar.
    int key = Degree(chord + (i % 2 ? 4 : 2)) + 24 + shift;
    Note(sc, kColor, t + m_beat, m_beat * 1.8, key, Vel(70));
    if (k == Kind::C) Note(sc, kColor, t + 3 * m_beat, m_beat * 0.9, key + (i % 2 ? -2 : 2), Vel(64));
  }

  void Melody(Score& sc, const Section& s, int first, const std::vector<int>& chords, const Motif& m, int channel,
              int octave, int shift, float velScale = 1) {
    int degree = 2 + m_r.Int(-1, 1);
    for (int phrase = 0; phrase * 2 < s.bars; ++phrase) {
      bool answer = phrase % 2 == 1;
      for (size_t k = 0; k < m.onsets.size(); ++k) {
        int slot = m.onsets[k];
        int barIndex = phrase * 2 + slot / 8;
        if (barIndex >= s.bars) break;
        int chord = chords[static_cast<size_t>(barIndex) % chords.size()];
        int step = m.steps[k];
        if (answer && k + 1 == m.onsets.size()) step = -step;  // the answer turns the other way
        if (s.kind == Kind::A2 && k % 3 == 2) step += m_r.Int(-1, 1);
        degree += step;
        if (degree > 9) degree -= 3;
        if (degree < -1) degree += 3;
        int d = chord + degree;
        if (slot % 4 == 0) {  // strong beats land on a chord tone
          int rel = ((d - chord) % 7 + 7) % 7;
          if (rel != 0 && rel != 2 && rel != 4) d += rel == 1 || rel == 3 || rel == 5 ? -1 : 1;
        }
        int next = k + 1 < m.onsets.size() ? m.onsets[k + 1] : 16;
        double len = m_eighth * (next - slot) * 0.9;
        double at = (first + phrase * 2) * m_bar + m_eighth * slot + SwingAt(slot);
        int vel = static_cast<int>(static_cast<float>(slot % 4 == 0 ? 100 : 86) * velScale);
        Note(sc, channel, at, len, Degree(d) + octave + shift, Vel(vel, 8));
      }
    }
  }

  const Style& m_st;
  Rng m_r;
  double m_beat, m_bar, m_eighth;
};

std::vector<Style> Styles() {
  const Drums H = Drums::House, R = Drums::Rock, M = Drums::March, T = Drums::HalfTime, B = Drums::Bossa,
              G = Drums::Gallop, K = Drums::Ticks;
  return {
      // Normal stages: a club groove, a quirky pop bounce and a school-band march.
      {std::string(kBgmClubTeaRoom),
       124,
       45,
       kDorian,
       {0, 0, 3, 4},
       {5, 3, 0, 4},
       80,
       11,
       89,
       38,
       4,
       25,
       H,
       Bass::Offbeat,
       0,
       0.45f,
       true,
       0,
       11},
      {std::string(kBgmPopBounce1),
       136,
       48,
       kMajor,
       {0, 4, 5, 3},
       {3, 4, 2, 5},
       72,
       13,
       48,
       34,
       9,
       0,
       R,
       Bass::Octaves,
       0,
       0.55f,
       false,
       0,
       12},
      {"BGM_zako_march",
       112,
       43,
       kMajor,
       {0, 3, 4, 0, 5, 3, 4, 4},
       {3, 0, 1, 4},
       56,
       73,
       61,
       58,
       9,
       0,
       M,
       Bass::Roots,
       0,
       0.5f,
       false,
       0,
       13},
      // Bosses: fast and driving, heavy and dark.
      {std::string(kBgmPopBounce4),
       164,
       40,
       kMinor,
       {0, 5, 6, 4},
       {3, 4, 0, 6},
       30,
       81,
       50,
       33,
       62,
       16,
       G,
       Bass::Octaves,
       0,
       0.6f,
       true,
       0.5f,
       21},
      {"BGM_boss_iron",
       142,
       38,
       kHarmonicMinor,
       {0, 0, 5, 4},
       {3, 5, 4, 4},
       29,
       61,
       48,
       34,
       14,
       16,
       R,
       Bass::Pedal,
       0,
       0.5f,
       false,
       0.5f,
       22},
      // The continue screen: hurried suspense, a ticking clock and a lonely plea.
      {"BGM_continue_hurry",
       150,
       41,
       kMinor,
       {0, 6, 5, 4},
       {3, 0, 6, 4},
       80,
       40,
       49,
       38,
       13,
       24,
       T,
       Bass::Octaves,
       0,
       0.35f,
       true,
       0.5f,
       31},
      {"BGM_continue_clock",
       96,
       44,
       kHarmonicMinor,
       {0, 3, 0, 4},
       {5, 3, 1, 4},
       11,
       73,
       52,
       32,
       8,
       32,
       K,
       Bass::Roots,
       0,
       0.3f,
       true,
       0.5f,
       32},
      {"BGM_continue_plea",
       72,
       46,
       kMinor,
       {0, 5, 2, 6},
       {3, 4, 5, 4},
       71,
       40,
       49,
       42,
       46,
       40,
       T,
       Bass::Pedal,
       0,
       0.3f,
       false,
       0.5f,
       33},
      // The ranking's fanfare, the dungeon's mystery, the shop's lounge, the gacha's thrill.
      {"BGM_ranking",
       118,
       46,
       kMixolydian,
       {0, 6, 3, 0},
       {3, 4, 6, 4},
       56,
       60,
       61,
       33,
       14,
       0,
       R,
       Bass::Roots,
       0,
       0.5f,
       false,
       0,
       41},
      {"BGM_mugen",
       100,
       42,
       kDorian,
       {0, 0, 6, 5},
       {3, 2, 6, 4},
       77,
       107,
       94,
       35,
       108,
       8,
       T,
       Bass::Walking,
       0.18f,
       0.35f,
       true,
       0,
       42},
      {"BGM_shop",
       108,
       50,
       kMajor,
       {1, 4, 0, 5},
       {3, 2, 1, 4},
       65,
       11,
       4,
       32,
       24,
       32,
       B,
       Bass::Walking,
       0.22f,
       0.45f,
       false,
       0,
       43},
      {"BGM_gacha",
       152,
       47,
       kMajor,
       {0, 3, 4, 4},
       {5, 3, 1, 4},
       80,
       81,
       90,
       38,
       10,
       24,
       H,
       Bass::Octaves,
       0,
       0.6f,
       true,
       0,
       44},
  };
}

}  // namespace

const std::vector<Track>& MusicTracks() {
  static const std::vector<Track> t = [] {
    std::vector<Track> out;
    for (const Style& st : Styles()) out.push_back(Composer(st).Write());
    return out;
  }();
  return t;
}

}  // namespace qv::sound
