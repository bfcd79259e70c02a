// Recipes of the game's cues: a name, a fixed length and the drawing of the sound into a
// synthesiser buffer. (The music is note data: tracks.h.)
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/sound/synth.h"

namespace qv::sound {

struct Recipe {
  std::string name;
  float seconds;
  std::function<void(synth::Buffer&)> draw;
  bool loop = false;
  float sustain = -1;  // seconds: a one-shot holds the tail from here on until stopped (-1: none)
};

const std::vector<Recipe>& CueRecipes();

}  // namespace qv::sound
