// Recipes of the game's clips: a name, a fixed length and the drawing of the sound into a
// synthesiser buffer. Cues are one-shot; music tracks are loops (their buffers wrap).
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
};

const std::vector<Recipe>& CueRecipes();
const std::vector<Recipe>& MusicRecipes();

}  // namespace qv::sound
