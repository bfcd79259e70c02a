// MasterBus: the last stage of the game's mix, on interleaved stereo float frames, in place:
// the master volume (ramped, so a change never clicks; 0 is digital silence), a high-pass at
// 12 Hz per channel against DC, and a stereo-linked look-ahead peak limiter whose ceiling
// (-1 dBFS) no output sample reaches, however many sounds stack and wherever the sliders are.
// The limiter delays the signal by its look-ahead (3 ms). Real-time safe: no allocation or lock
// after construction. One audio thread only.
#pragma once

#include <cstddef>
#include <vector>

namespace qv {

class MasterBus {
 public:
  static constexpr float kCeiling = 0.8912509f;  // -1 dBFS
  explicit MasterBus(int sampleRate);

  void SetVolume(float v) { m_volumeTarget = v < 0 ? 0 : v; }
  float Volume() const { return m_volumeTarget; }
  void Process(float* stereo, size_t frames);
  // The limiter's gain after the last frame (1 = no reduction).
  float Gain() const { return m_env; }

 private:
  float DcBlock(int ch, float x);
  float Limit(float l, float r, float* outL, float* outR);

  float m_volume = 1, m_volumeTarget = 1, m_volumeStep;
  float m_dcR;
  float m_x1[2] = {0, 0}, m_y1[2] = {0, 0};
  // Look-ahead: a delay line of the input and a sliding minimum of the gain each frame needs.
  size_t m_look;
  std::vector<float> m_delay;  // 2 x m_look
  size_t m_pos = 0;
  std::vector<float> m_minVal;  // monotonic queue over the window (ring of m_look + 1)
  std::vector<size_t> m_minAt;
  size_t m_minHead = 0, m_minCount = 0, m_frame = 0;
  float m_env = 1, m_attack, m_release;
};

}  // namespace qv
