// The twelve music tracks as note data: each written by a small composer from a style (tempo,
// key and mode, two chord progressions, General MIDI instruments, drum kit and pattern, bass
// figure, swing, melody density, a seed for its tunes) into sections (intro, A, B, a varied A,
// a break, C and a turnaround back to the start), at least 62 seconds before the piece repeats.
// Pure data; rendering is the sound bank's (FluidSynth through the score renderer).
#pragma once

#include <string>
#include <vector>

#include "platform/audio/score.h"

namespace qv::sound {

struct Track {
  std::string name;
  Score score;  // score.seconds is the loop's length
  // Loudness as heard relative to the common music target, in LU (the boss and continue
  // tracks sit a little above the others, so they are never the quieter ones).
  float lift = 0;
  // The section starts, in seconds (for a listener's notes and the tests).
  std::vector<double> sections;
};

const std::vector<Track>& MusicTracks();

}  // namespace qv::sound
