// CueMix: how loud every cue is rendered and how wide it sounds, in one table. The level is the
// cue's highest momentary loudness (EBU R 128, 400 ms) as rendered, at gain 1 and in the middle;
// the players' own factors (the tap player at 0.7, the coins at 1.3 of the effects volume) come
// on top of it unchanged. The levels are set against the music, which is mastered to -20 LUFS
// as heard at music volume 1: at the first start's volumes (effects 0.5, music 0.6) a tap shot
// or a hit sits under the music, a button click near it, and the big moments (a boss falling, a
// gacha reveal, a game over) above it. Width (0: mono; up to 1) spreads the big ones over both
// sides; the rapid cues stay narrow and are panned by where on screen they come from instead.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qv::sound {

struct CueMix {
  float lufs;   // highest momentary loudness as rendered
  float width;  // side level relative to the middle, 0 = mono
};

// The row of the cue `name`; a name without one gets the level of an interface click.
CueMix CueMixOf(std::string_view name);
// Whether the table has a row for `name` (every cue has one).
bool HasCueMix(std::string_view name);

// A rendered mono cue (16-bit at `rate`) brought to its level, and widened when its width is
// above 0: the middle is the cue, the side a copy 11 ms later above 300 Hz (so the bass stays in
// the middle and both sides summed give the cue back); then interleaved stereo. Peaks stay
// under -1 dBFS (a look-ahead limiter), so a level a cue cannot reach below that is cut short.
std::vector<int16_t> MixCue(const std::vector<int16_t>& mono, int rate, CueMix mix);

}  // namespace qv::sound
