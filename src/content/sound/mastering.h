// Mastering of a rendered music track: the sound that rings past the loop's end (the tail) is
// laid onto its start, so the loop joins as if it had been playing before; DC is taken out by a
// high-pass at 20 Hz run as if the loop had been playing; the level is set so the track's
// integrated loudness (EBU R 128) is the target, with a look-ahead limiter holding every peak
// under -1 dBFS; the result is 16-bit stereo. Pure computation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qv::sound {

inline constexpr float kTrackCeiling = 0.8912509f;  // -1 dBFS

// `stereo`: interleaved frames, the loop followed by its tail. Returns loopFrames frames.
std::vector<int16_t> MasterLoop(std::vector<float> stereo, size_t loopFrames, int rate, double targetLufs);

// Gain per frame that keeps |sample| <= ceiling, changing smoothly over about 4 ms (a
// look-ahead limiter run offline); applied in place.
void LimitPeaks(std::vector<float>& stereo, int rate, float ceiling);

}  // namespace qv::sound
