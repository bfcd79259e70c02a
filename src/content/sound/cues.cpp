// The short sound cues, each a little score for the synthesiser. A cue's length is fixed here
// so that it is known before anything is rendered.
#include <cmath>

#include "content/sound/recipes.h"

namespace qv::sound {

using namespace synth;

namespace {

// Partials of the bell tones as multiples of the base frequency: 880 Hz on kGlass gives 880, 2429,
// 4752 and 7858 Hz. The recipes read these vectors when a cue is rendered, so no cue may be
// rendered from another file's static initialiser.
const std::vector<float> kGlass{1, 2.76f, 5.4f, 8.93f};
const std::vector<float> kCoinRing{1, 1.5f, 2.0f, 3.0f, 4.2f};
const std::vector<float> kChime{1, 2, 3, 4.07f};
const std::vector<float> kGong{1, 1.48f, 1.98f, 2.44f, 2.98f, 3.5f};

// Starts a note every step seconds, whatever its length: a len above step makes notes overlap, and
// a step of 0 stacks them into a chord. The middle envelope value grows with the note, 0.084 for a
// len of 0.14, while the other two stay fixed.
void Arp(Buffer& b, float t, float step, std::initializer_list<float> notes, Wave w, float amp, float len) {
  for (float n : notes) {
    Tone(b, t, len, Midi(n), Midi(n), w, amp, {0.003f, len * 0.6f, 0.05f});
    t += step;
  }
}
// Bells take a decay instead of a length, so the notes ring into each other whenever the decay
// outlasts the step.
void BellArp(Buffer& b, float t, float step, std::initializer_list<float> notes, float amp, float decay,
             const std::vector<float>& ratios = kChime) {
  for (float n : notes) {
    Bell(b, t, Midi(n), amp, decay, ratios);
    t += step;
  }
}
// A brass-like chord stab: detuned saws through a low-pass.
void Brass(Buffer& b, float t, float dur, std::initializer_list<float> notes, float amp, float cutoff = 2200) {
  for (float n : notes) {
    SoftTone(b, t, dur, Midi(n), Midi(n), Wave::Saw, amp, cutoff, {0.03f, 0, 0.12f});
    // The second saw is 0.08 of a semitone sharp and quieter. At note 60 that is 262.8 Hz against
    // 261.6, a slow beat of about 1.2 Hz that thickens the chord without sounding out of tune.
    SoftTone(b, t, dur, Midi(n + 0.08f), Midi(n + 0.08f), Wave::Saw, amp * 0.6f, cutoff, {0.03f, 0, 0.12f});
  }
}
// Spreads count bells evenly over dur, with pitches drawn from 0 to 18 semitones above lowNote.
// The last one starts at dur × (count − 1) / count and rings on from there. The seed fixes the
// pitches, so a cue gets the same notes at each rendering. With a count of 0 the loop is skipped,
// and so is the division by it.
void Sparkle(Buffer& b, float t, float dur, int count, float lowNote, float amp, uint32_t seed) {
  uint32_t s = seed;
  for (int i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The upper half is used
    // because the low bits of such a generator repeat in short cycles. Seed 9 first gives 15699,
    // and 15699 % 19 = 5, so a run from note 86 opens on 91.
    s = s * 1664525u + 1013904223u;
    float n = lowNote + static_cast<float>((s >> 16) % 19);
    Bell(b, t + dur * static_cast<float>(i) / static_cast<float>(count), Midi(n), amp, 0.12f, kGlass);
  }
}

// A soft held roll under a shimmering chord that repeats every `span` seconds exactly (the
// tail a one-shot holds until it is stopped: AudioClip::sustainFrom): drawn once into a loop of
// its own, so the hits' tails wrap round and every partial is a whole number of cycles, then
// laid from `from` to the buffer's end, swelling in until `steady`.
void HeldRoll(Buffer& b, float from, float steady, float span) {
  Buffer seg(span, true);
  const size_t n = seg.Frames();
  constexpr int kHits = 15;
  for (int i = 0; i < kHits; ++i)
    Snare(seg, span * static_cast<float>(i) / kHits, i % 5 == 0 ? 0.16f : 0.11f, 200u + static_cast<uint32_t>(i));
  // A high A-major chord, each partial rounded to whole cycles per span, breathing 4 times a span.
  for (float note : {81.0f, 85.0f, 88.0f, 93.0f}) {
    const double cycles = std::round(Midi(note) * span);
    for (size_t i = 0; i < n; ++i) {
      const double ph = static_cast<double>(i) / static_cast<double>(n);
      const double breath = 0.75 + 0.25 * std::cos(2 * 3.14159265358979 * 4 * ph);
      seg.Add(i, static_cast<float>(0.05 * breath * std::sin(2 * 3.14159265358979 * cycles * ph)));
    }
  }
  const size_t start = FramesOf(from), full = FramesOf(steady), held = b.Frames() - n;
  for (size_t j = start; j < b.Frames(); ++j) {
    const float swell = j >= full ? 1.0f : static_cast<float>(j - start) / static_cast<float>(full - start);
    b.Add(j, swell * seg.s[(j + n * (held / n + 1) - held) % n]);  // frame `held` is the loop's 0
  }
}

const std::vector<Recipe>& Table() {
  static const std::vector<Recipe> t = {
      // Interface.
      {"SE_btn", 0.18f,
       [](Buffer& b) {
         Tone(b, 0, 0.05f, 880, 1320, Wave::Triangle, 0.8f, {0.002f, 0.03f, 0.03f});
         Bell(b, 0.01f, 1760, 0.3f, 0.05f, kGlass);
       }},
      {"SE_btn_cancel", 0.2f,
       [](Buffer& b) {
         Tone(b, 0, 0.08f, 700, 420, Wave::Triangle, 0.8f, {0.002f, 0.05f, 0.04f});
       }},
      {"SE_btn_gem", 0.45f,
       [](Buffer& b) {
         BellArp(b, 0, 0.07f, {88, 95}, 0.6f, 0.12f, kGlass);
       }},
      {"SE_btn_gacha", 0.5f,
       [](Buffer& b) {
         Tone(b, 0, 0.1f, 500, 1500, Wave::Square, 0.35f, {0.002f, 0.06f, 0.05f});
         BellArp(b, 0.08f, 0.06f, {84, 88, 91}, 0.5f, 0.1f);
       }},
      {"SE_btn_movie", 0.4f,
       [](Buffer& b) {
         Arp(b, 0, 0.08f, {76, 83}, Wave::Pulse25, 0.45f, 0.12f);
       }},
      {"SE_btnAll", 0.55f,
       [](Buffer& b) {
         Arp(b, 0, 0.05f, {72, 76, 79, 84}, Wave::Triangle, 0.6f, 0.14f);
       }},
      {"SE_error", 0.35f,
       [](Buffer& b) {
         Tone(b, 0, 0.1f, 155, 150, Wave::Square, 0.6f, {0.002f, 0, 0.02f});
         Tone(b, 0.15f, 0.12f, 140, 135, Wave::Square, 0.6f, {0.002f, 0, 0.03f});
       }},
      // Battle.
      {"SE_shoot", 0.16f,
       [](Buffer& b) {
         // A short "pew" that the tap ramp plays from 0.1 x to 8.9 x: all of it below 2.4 kHz
         // at 1 x, so at the top of the ramp it is a bright chirp under 20 kHz rather than a
         // thin whistle, and at 0.5 x still a soft knock. A falling triangle, a touch of its
         // octave and a breath of low noise.
         Tone(b, 0, 0.11f, 760, 190, Wave::Triangle, 0.5f, {0.001f, 0.06f, 0.03f});
         Tone(b, 0, 0.06f, 1520, 380, Wave::Sine, 0.15f, {0.001f, 0.03f, 0.02f});
         Noise(b, 0, 0.04f, 300, 2200, 0.3f, {0.001f, 0.015f, 0.01f}, 11);
       }},
      {"SE_atk1", 0.25f,
       [](Buffer& b) {
         Tone(b, 0, 0.12f, 180, 60, Wave::Sine, 0.9f, {0.001f, 0.06f, 0.03f});
         Noise(b, 0, 0.07f, 300, 3500, 0.8f, {0.001f, 0.03f, 0.03f}, 21);
       }},
      {"SE_atk2", 0.25f,
       [](Buffer& b) {
         Tone(b, 0, 0.1f, 240, 90, Wave::Triangle, 0.8f, {0.001f, 0.05f, 0.03f});
         Noise(b, 0, 0.09f, 600, 6000, 0.7f, {0.001f, 0.025f, 0.04f}, 22);
       }},
      {"SE_atk3", 0.3f,
       [](Buffer& b) {
         Tone(b, 0, 0.14f, 130, 48, Wave::Sine, 1.0f, {0.001f, 0.08f, 0.04f});
         Noise(b, 0.005f, 0.05f, 150, 1800, 0.9f, {0.001f, 0.03f, 0.03f}, 23);
       }},
      {"SE_atk4", 0.22f,
       [](Buffer& b) {
         Noise(b, 0, 0.12f, 1500, 9000, 0.8f, {0.001f, 0.03f, 0.05f}, 24, 400, 3000);
         Tone(b, 0, 0.06f, 320, 150, Wave::Square, 0.3f, {0.001f, 0.03f, 0.02f});
       }},
      {"SE_coin", 0.55f,
       [](Buffer& b) {
         // Two quick strikes of a small bright bell: the classic coin ring, pitched high so it
         // still sparkles at the low ends of its pitch ramp.
         Bell(b, 0, 2637, 0.7f, 0.05f, kCoinRing);
         Bell(b, 0.06f, 3520, 0.9f, 0.16f, kCoinRing);
       }},
      {"SE_lvUP", 0.9f,
       [](Buffer& b) {
         BellArp(b, 0, 0.06f, {84, 88, 91, 96}, 0.6f, 0.22f);
       }},
      {"SE_parry", 0.5f,
       [](Buffer& b) {
         Bell(b, 0, 2100, 0.9f, 0.1f, kGlass);
         Noise(b, 0, 0.02f, 3000, 12000, 0.4f, {0.0005f, 0.008f, 0.01f}, 31);
       }},
      {"SE_KO", 0.9f,
       [](Buffer& b) {
         Tone(b, 0, 0.45f, 110, 36, Wave::Sine, 1.0f, {0.001f, 0.25f, 0.1f});
         Noise(b, 0, 0.3f, 80, 2500, 0.8f, {0.001f, 0.12f, 0.1f}, 41, 60, 600);
         Bell(b, 0.02f, 900, 0.25f, 0.2f, kGong);
       }},
      {"SE_deadBoss", 3.0f,
       [](Buffer& b) {
         // The boss's fall, then a victory sting that carries the pause before the next enemy
         // (the music is stopped until then).
         Noise(b, 0, 0.9f, 40, 3000, 1.0f, {0.002f, 0.35f, 0.3f}, 42, 30, 300);
         Tone(b, 0, 0.8f, 90, 30, Wave::Sine, 0.9f, {0.002f, 0.4f, 0.2f});
         for (int i = 0; i < 10; ++i)  // a timpani roll swelling into the chord
           Tone(b, 0.7f + 0.05f * static_cast<float>(i), 0.12f, 98, 94, Wave::Sine,
                0.15f + 0.03f * static_cast<float>(i), {0.002f, 0.08f, 0.05f});
         Brass(b, 1.2f, 0.12f, {67, 71, 74}, 0.22f);
         Brass(b, 1.38f, 0.12f, {67, 71, 74}, 0.22f);
         Brass(b, 1.56f, 1.1f, {72, 76, 79, 84}, 0.28f);
         Sparkle(b, 1.56f, 1.0f, 12, 86, 0.2f, 9);
       }},
      {"SE_zakoDead", 0.45f,
       [](Buffer& b) {
         Noise(b, 0, 0.25f, 300, 5000, 0.7f, {0.002f, 0.08f, 0.1f}, 43, 200, 800);
         Tone(b, 0, 0.2f, 600, 200, Wave::Triangle, 0.3f, {0.002f, 0.1f, 0.05f});
       }},
      {"SE_defeat1", 0.6f,
       [](Buffer& b) {
         Tone(b, 0, 0.3f, 400, 80, Wave::Saw, 0.4f, {0.002f, 0.15f, 0.1f});
         Noise(b, 0, 0.2f, 200, 3000, 0.6f, {0.002f, 0.08f, 0.1f}, 44);
       }},
      {"SE_bom", 1.1f,
       [](Buffer& b) {
         Noise(b, 0, 0.7f, 30, 4000, 1.0f, {0.001f, 0.25f, 0.25f}, 45, 30, 250);
         Tone(b, 0, 0.5f, 70, 28, Wave::Sine, 1.0f, {0.001f, 0.3f, 0.1f});
       }},
      {"SE_hiyoko", 0.7f,
       [](Buffer& b) {
         for (int i = 0; i < 3; ++i)
           Tone(b, 0.2f * static_cast<float>(i), 0.1f, 2400, 3600, Wave::Sine, 0.6f, {0.005f, 0, 0.03f});
       }},
      {"SE_countDown", 0.15f,
       [](Buffer& b) {
         Tone(b, 0, 0.06f, 1000, 1000, Wave::Sine, 0.8f, {0.001f, 0, 0.02f});
       }},
      {"SE_gensui", 0.8f,
       [](Buffer& b) {
         Tone(b, 0, 0.6f, 1200, 200, Wave::Saw, 0.35f, {0.01f, 0, 0.15f}, 9, 0.02f);
         Noise(b, 0, 0.6f, 500, 6000, 0.3f, {0.05f, 0, 0.15f}, 46, 100, 1200);
       }},
      // Boss.
      {"SE_bossStart", 1.6f,
       [](Buffer& b) {
         Brass(b, 0, 0.18f, {55, 62, 67}, 0.3f);
         Brass(b, 0.22f, 0.18f, {55, 62, 67}, 0.3f);
         Brass(b, 0.44f, 0.9f, {58, 65, 70}, 0.35f);
         Kick(b, 0, 0.8f);
         Kick(b, 0.44f, 0.8f);
       }},
      {"SE_boss_start", 1.2f,
       [](Buffer& b) {
         Noise(b, 0, 0.8f, 100, 8000, 0.5f, {0.4f, 0, 0.2f}, 47, 2000, 12000);
         Bell(b, 0.75f, 220, 0.8f, 0.3f, kGong);
       }},
      {"SE_horagai", 1.6f,
       [](Buffer& b) {
         // A conch horn: a breathy low vowel rising and falling.
         Voice(b, 0, 1.2f, 160, 150, kVowelU, kVowelO, 0.7f, {0.15f, 0, 0.3f});
         Noise(b, 0, 1.2f, 200, 1200, 0.08f, {0.2f, 0, 0.3f}, 48);
       }},
      {"SE_kyoukai", 1.5f, [](Buffer& b) { Bell(b, 0, 330, 0.9f, 0.5f, kGong); }},
      {"SE_bossDefeat", 2.2f,
       [](Buffer& b) {
         Brass(b, 0, 0.14f, {60, 64, 67}, 0.25f);
         Brass(b, 0.16f, 0.14f, {60, 64, 67}, 0.25f);
         Brass(b, 0.32f, 0.14f, {60, 64, 67}, 0.25f);
         Brass(b, 0.5f, 1.1f, {65, 69, 72, 77}, 0.3f);
         Sparkle(b, 0.5f, 1.0f, 10, 84, 0.25f, 5);
       }},
      {"SE_continue", 0.9f,
       [](Buffer& b) {
         Arp(b, 0, 0.12f, {67, 64, 60}, Wave::Triangle, 0.6f, 0.25f);
       }},
      {"SE_continueOn", 0.9f,
       [](Buffer& b) {
         BellArp(b, 0, 0.08f, {72, 76, 79, 84, 88}, 0.5f, 0.2f);
       }},
      {"SE_continueOff", 0.9f,
       [](Buffer& b) {
         Arp(b, 0, 0.14f, {64, 60, 55}, Wave::Square, 0.35f, 0.2f);
       }},
      {"SE_retire", 0.8f,
       [](Buffer& b) {
         Tone(b, 0, 0.6f, 500, 120, Wave::Triangle, 0.6f, {0.01f, 0, 0.15f});
       }},
      {"SE_gameOver", 1.6f,
       [](Buffer& b) {
         Arp(b, 0, 0.3f, {67, 66, 65}, Wave::Square, 0.35f, 0.28f);
         Tone(b, 0.9f, 0.6f, Midi(64), Midi(62), Wave::Square, 0.35f, {0.01f, 0, 0.2f}, 6, 0.02f);
       }},
      {"SE_gameoveraRapa", 1.8f,
       [](Buffer& b) {
         // A sad trumpet "wah wah wah waah".
         float t = 0;
         for (float n : {62.0f, 61.0f, 60.0f}) {
           SoftTone(b, t, 0.3f, Midi(n), Midi(n - 0.3f), Wave::Saw, 0.45f, 1400, {0.04f, 0, 0.08f});
           t += 0.38f;
         }
         SoftTone(b, t, 0.6f, Midi(59), Midi(58.5f), Wave::Saw, 0.45f, 1200, {0.04f, 0, 0.2f});
       }},
      {"SE_itemGet", 0.8f,
       [](Buffer& b) {
         BellArp(b, 0, 0.06f, {79, 84, 88, 91, 96}, 0.5f, 0.2f);
       }},
      // Voices.
      {"SE_oo_girl", 0.9f,
       [](Buffer& b) {
         Voice(b, 0, 0.6f, 280, 380, kVowelO, kVowelO, 0.8f, {0.04f, 0, 0.2f});
       }},
      {"SE_firstGet_girl_oh", 0.7f,
       [](Buffer& b) {
         Voice(b, 0, 0.4f, 420, 300, kVowelO, kVowelU, 0.8f, {0.02f, 0, 0.15f});
       }},
      {"SE_VO_go", 0.6f,
       [](Buffer& b) {
         // "Go": a voiced velar burst, then the vowel.
         Noise(b, 0, 0.03f, 300, 2500, 0.5f, {0.001f, 0.01f, 0.01f}, 51);
         Voice(b, 0.03f, 0.35f, 260, 200, {300, 800, 2300}, kVowelO, 0.9f, {0.01f, 0, 0.12f});
       }},
      {"SE_loguboVO", 1.0f,
       [](Buffer& b) {
         Voice(b, 0, 0.25f, 300, 330, kVowelA, kVowelA, 0.7f, {0.02f, 0, 0.05f});
         Voice(b, 0.3f, 0.45f, 360, 420, kVowelO, kVowelU, 0.8f, {0.02f, 0, 0.15f});
       }},
      // Rewards and treasures.
      {"SE_kirakira", 1.0f, [](Buffer& b) { Sparkle(b, 0, 0.8f, 12, 86, 0.35f, 9); }},
      {"SE_teen", 0.9f,
       [](Buffer& b) {
         Bell(b, 0, Midi(88), 0.8f, 0.3f, kChime);
         Bell(b, 0, Midi(100), 0.3f, 0.2f, kGlass);
       }},
      {"SE_gachaOpen", 1.2f,
       [](Buffer& b) {
         Noise(b, 0, 0.3f, 500, 9000, 0.4f, {0.2f, 0, 0.05f}, 61, 2000, 14000);
         BellArp(b, 0.3f, 0.05f, {84, 88, 91, 96, 100}, 0.5f, 0.3f);
       }},
      {"SE_takaraOpen", 1.2f,
       [](Buffer& b) {
         Tone(b, 0, 0.25f, 90, 140, Wave::Saw, 0.2f, {0.02f, 0, 0.05f}, 30, 0.08f);  // the lid creaks
         Sparkle(b, 0.3f, 0.6f, 9, 84, 0.4f, 13);
       }},
      {"SE_gachaStart", 1.4f,
       [](Buffer& b) {
         for (int i = 0; i < 16; ++i)
           Snare(b, 0.06f * static_cast<float>(i), 0.25f + 0.04f * static_cast<float>(i),
                 70u + static_cast<uint32_t>(i));
         Bell(b, 1.0f, 523, 0.6f, 0.25f, kGong);
       }},
      {"SE_logubo", 1.3f,
       [](Buffer& b) {
         Arp(b, 0, 0.1f, {72, 76, 79}, Wave::Pulse25, 0.4f, 0.12f);
         Arp(b, 0.34f, 0, {84}, Wave::Pulse25, 0.45f, 0.5f);
         Arp(b, 0.34f, 0, {76, 79}, Wave::Triangle, 0.3f, 0.5f);
       }},
      {"SE_gacha_pre", 3.6f,
       [](Buffer& b) {
         // The draw's suspense lasts until its result, however long the player takes (the music
         // is stopped): a rising sweep, a snare roll that speeds up and swells to a cymbal, and
         // then a soft roll under a shimmer, held from 3 s until the result cuts it.
         Tone(b, 0, 1.0f, 200, 1600, Wave::Saw, 0.3f, {0.05f, 0, 0.1f}, 14, 0.03f);
         Noise(b, 0, 1.0f, 300, 2000, 0.2f, {0.3f, 0, 0.1f}, 63, 3000, 12000);
         float t = 0.3f;
         for (uint32_t i = 0; t < 2.7f; ++i) {
           float k = (t - 0.3f) / 2.4f;
           Snare(b, t, 0.12f + 0.3f * k, 100 + i);
           t += 0.09f - 0.05f * k;
         }
         Noise(b, 2.7f, 0.05f, 3000, 14000, 0.5f, {0.001f, 0.4f, 0.2f}, 64);
         HeldRoll(b, 2.5f, 2.9f, 0.6f);
       },
       false, 3.0f},
      {"SE_gacya_zone", 1.6f,
       [](Buffer& b) {
         for (float n : {72.0f, 76.0f, 79.0f, 83.0f})
           Tone(b, 0, 1.2f, Midi(n), Midi(n), Wave::Sine, 0.25f, {0.3f, 0, 0.3f}, 6, 0.01f);
         Sparkle(b, 0.2f, 1.0f, 8, 88, 0.2f, 17);
       }},
      {"SE_syarara", 1.0f,
       [](Buffer& b) {
         // A harp glissando up two octaves.
         float t = 0;
         for (float n : {72.0f, 74.0f, 76.0f, 79.0f, 81.0f, 84.0f, 86.0f, 88.0f, 91.0f, 93.0f, 96.0f}) {
           Bell(b, t, Midi(n), 0.4f, 0.25f, {1, 2, 3});
           t += 0.045f;
         }
       }},
      {"SE_zakuzakuStart", 1.2f,
       [](Buffer& b) {
         uint32_t s = 3;
         for (int i = 0; i < 14; ++i) {
           s = s * 1664525u + 1013904223u;
           float f = 2300 + static_cast<float>((s >> 16) % 1800);
           Bell(b, 0.06f * static_cast<float>(i), f, 0.45f, 0.08f, kCoinRing);
         }
       }},
      {"SE_coin_gacya", 0.5f,
       [](Buffer& b) {
         Bell(b, 0, 2900, 0.5f, 0.05f, kCoinRing);
         Tone(b, 0.12f, 0.08f, 180, 120, Wave::Square, 0.4f, {0.001f, 0.04f, 0.03f});  // the clunk
       }},
      {"SE_dialogInfo_donpahu", 1.0f,
       [](Buffer& b) {
         Kick(b, 0, 0.9f);
         Snare(b, 0, 0.4f, 81);
         // The party horn: a buzzing rise.
         Tone(b, 0.18f, 0.35f, 500, 900, Wave::Saw, 0.35f, {0.01f, 0, 0.1f}, 25, 0.03f);
         Sparkle(b, 0.2f, 0.5f, 6, 86, 0.2f, 19);
       }},
      {"SE_bootJingle", 1.8f,
       [](Buffer& b) {
         // The title's jingle: a bell run up the major chord over a warm chord, and a sparkle.
         BellArp(b, 0, 0.09f, {79, 84, 88, 91, 96}, 0.45f, 0.3f);
         Brass(b, 0.45f, 0.9f, {60, 64, 67, 72}, 0.16f, 1800);
         Tone(b, 0.45f, 0.9f, Midi(48), Midi(48), Wave::Sine, 0.4f, {0.01f, 0, 0.4f});
         Sparkle(b, 0.5f, 0.8f, 8, 88, 0.18f, 21);
       }},
      {"SE_firstBoot", 1.6f,
       [](Buffer& b) {
         BellArp(b, 0, 0.12f, {72, 79, 84, 88}, 0.5f, 0.35f);
         Tone(b, 0.5f, 0.8f, Midi(60), Midi(60), Wave::Triangle, 0.35f, {0.05f, 0, 0.3f});
         Tone(b, 0.5f, 0.8f, Midi(64), Midi(64), Wave::Triangle, 0.3f, {0.05f, 0, 0.3f});
       }},
      // Skills and items.
      {"SE_skillSpeed", 0.7f,
       [](Buffer& b) {
         Noise(b, 0, 0.5f, 300, 2000, 0.6f, {0.05f, 0, 0.1f}, 91, 2000, 12000);
         Tone(b, 0, 0.5f, 300, 1500, Wave::Triangle, 0.3f, {0.02f, 0, 0.1f});
       }},
      {"SE_skillSpeed2", 0.8f,
       [](Buffer& b) {
         Noise(b, 0, 0.6f, 200, 1500, 0.6f, {0.05f, 0, 0.15f}, 92, 1500, 9000);
         Arp(b, 0.1f, 0.07f, {79, 83, 86, 91}, Wave::Square, 0.25f, 0.1f);
       }},
      {"SE_drink", 0.8f,
       [](Buffer& b) {
         for (int i = 0; i < 3; ++i)  // three gulps
           Tone(b, 0.2f * static_cast<float>(i), 0.09f, 300, 900, Wave::Sine, 0.6f, {0.005f, 0.05f, 0.03f});
       }},
  };
  return t;
}

}  // namespace

// Hands out the table by reference, without a copy; the first call is the one that builds it.
const std::vector<Recipe>& CueRecipes() { return Table(); }

}  // namespace qv::sound
