// The main scene's sound players: "Audio/BGM" (looping music), "Audio/SE" (cues), "Audio/Tap"
// (the tap shot and tab click) and "Audio/Lv" (the level-up). The coin pool is made at start-up.
#pragma once

namespace qv {
class Scene;
void BuildSoundSources(Scene& s);
}  // namespace qv
