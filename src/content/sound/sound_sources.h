// The main scene's sound players: "Audio/BGM" (looping music, 0.2 s crossfades), "Audio/SE" (cues), "Audio/Tap"
// (the tap shot and tab click) and "Audio/Lv" (the level-up). The coin pool is made at start-up.
#pragma once

namespace qv {
class Scene;
void BuildSoundSources(Scene& s);
}  // namespace qv
