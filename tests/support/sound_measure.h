// Measures of recorded or rendered stereo sound (interleaved float frames): peak, DC, the
// left/right correlation, the share of energy above 4 kHz, integrated loudness, and how much a
// stretch repeats itself later (the highest waveform correlation of a 10 s window with any
// later window).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace qv::test {

struct Stereo {
  int rate = 0;
  std::vector<float> s;  // interleaved left/right
  size_t Frames() const { return s.size() / 2; }
  float Seconds() const { return rate ? static_cast<float>(Frames()) / static_cast<float>(rate) : 0; }
  Stereo Slice(float from, float to) const;
};

// 16-bit integer or 32-bit float PCM (plain or extensible header); mono becomes two equal
// channels. Only the stretch from `from` to `to` seconds is read (to < 0: to the end).
bool LoadWav(const std::string& path, Stereo* out, std::string* why, float from = 0, float to = -1);
Stereo FromPcm16(const std::vector<int16_t>& interleaved, int rate);

float PeakDb(const Stereo& x);
// Frames whose either channel is at or above `dbfs`.
size_t FramesAtOrAbove(const Stereo& x, float dbfs);
// The mean of both channels relative to full scale, in dB (-120 for none).
float DcDb(const Stereo& x);
float LeftRightCorrelation(const Stereo& x);
// Energy above 4 kHz relative to all of it, in dB.
float HighShareDb(const Stereo& x);
// The spectral centroid (the power-weighted mean frequency of both channels summed), in Hz.
float CentroidHz(const Stereo& x);
double Lufs(const Stereo& x);
float RmsDb(const Stereo& x);
// The highest correlation between a 10 s window (starting every 5 s) of the first `seconds`
// and any later, non-overlapping 10 s window, at any offset. `at` gets the two window starts.
float RepeatWithin(const Stereo& x, float seconds, float* at = nullptr, float* later = nullptr);

}  // namespace qv::test
