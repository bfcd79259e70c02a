// Score: a piece of music as General MIDI note data (parts with their instrument, pan, volume,
// reverb and chorus sends; notes with their times in seconds), and its rendering to stereo
// through FluidSynth with the game's SoundFont (a Debian package). The rendering and the
// loudness measure live in the sound module, which a start does not load; in the game
// executable these calls open it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv {

struct ScorePart {
  int channel = 0;  // 0-15; 9 plays the drum kit `program`
  int program = 0;  // General MIDI program (0-127), or the drum kit number on channel 9
  int pan = 64;     // 0 left, 64 centre, 127 right
  int volume = 100;
  int reverb = 40, chorus = 0;  // send levels 0-127
};

struct ScoreNote {
  double time = 0, duration = 0;  // seconds
  int channel = 0, key = 60, velocity = 100;
};

struct Score {
  double seconds = 0;  // the length of the piece; sound after it (the tail) is rendered too
  double tail = 0;
  std::vector<ScorePart> parts;
  std::vector<ScoreNote> notes;  // any order
};

// Interleaved stereo float frames at `rate`, (seconds + tail) long; empty with the reason when
// the synthesiser or the SoundFont is missing.
std::vector<float> RenderScore(const Score& score, int rate, std::string* why);
// The SoundFont file the renderer uses, "" when none is installed (part of a render's identity).
std::string ScoreSoundFont();
// Integrated loudness (EBU R 128, LUFS) of interleaved stereo float frames; -70 for silence.
double IntegratedLoudness(const float* stereo, size_t frames, int rate);
// The highest momentary loudness (EBU R 128, 400 ms windows, LUFS) of interleaved stereo float
// frames, the measure of a short sound; -70 for silence.
double MaxMomentaryLoudness(const float* stereo, size_t frames, int rate);

}  // namespace qv
