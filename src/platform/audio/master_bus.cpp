#include "platform/audio/master_bus.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr float kPi = 3.14159265358979f;
}

MasterBus::MasterBus(int sampleRate) {
  const float rate = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
  m_volumeStep = 1.0f / (0.008f * rate);  // a full-scale volume change takes 8 ms
  m_dcR = 1 - 2 * kPi * 12.0f / rate;
  m_look = static_cast<size_t>(0.003f * rate);
  m_delay.assign(2 * m_look, 0.0f);
  m_minVal.assign(m_look + 1, 1.0f);
  m_minAt.assign(m_look + 1, 0);
  // The attack settles within the look-ahead, so the gain is down before the peak comes out;
  // the hard bound after it only catches the last fraction of a dB.
  m_attack = 1 - std::exp(-5.0f / static_cast<float>(m_look));
  m_release = 1 - std::exp(-1.0f / (0.12f * rate));
}

float MasterBus::DcBlock(int ch, float x) {
  float y = x - m_x1[ch] + m_dcR * m_y1[ch];
  m_x1[ch] = x;
  if (std::fabs(y) < 1e-12f) y = 0;  // decays to true zero: silence stays silence
  m_y1[ch] = y;
  return y;
}

float MasterBus::Limit(float l, float r, float* outL, float* outR) {
  const size_t n = m_look + 1;
  // The gain this frame needs to stay under the ceiling.
  float peak = std::max(std::fabs(l), std::fabs(r));
  float need = peak > kCeiling ? kCeiling / peak : 1.0f;
  // Sliding minimum over the last n frames, this one included (a monotonic queue).
  while (m_minCount > 0 && m_frame - m_minAt[m_minHead] >= n) {
    m_minHead = (m_minHead + 1) % n;
    --m_minCount;
  }
  while (m_minCount > 0 && m_minVal[(m_minHead + m_minCount - 1) % n] >= need) --m_minCount;
  m_minVal[(m_minHead + m_minCount) % n] = need;
  m_minAt[(m_minHead + m_minCount) % n] = m_frame;
  ++m_minCount;
  float target = m_minVal[m_minHead];
  m_env += (target - m_env) * (target < m_env ? m_attack : m_release);
  if (m_env > 1) m_env = 1;
  ++m_frame;
  // Out comes the frame from m_look frames ago, which the window above still holds.
  float dl = m_delay[2 * m_pos], dr = m_delay[2 * m_pos + 1];
  m_delay[2 * m_pos] = l;
  m_delay[2 * m_pos + 1] = r;
  m_pos = (m_pos + 1) % m_look;
  float g = m_env;
  *outL = std::clamp(dl * g, -kCeiling, kCeiling);
  *outR = std::clamp(dr * g, -kCeiling, kCeiling);
  return g;
}

void MasterBus::Process(float* stereo, size_t frames) {
  for (size_t i = 0; i < frames; ++i) {
    if (m_volume != m_volumeTarget) {
      float d = m_volumeTarget - m_volume;
      m_volume = std::fabs(d) <= m_volumeStep ? m_volumeTarget : m_volume + (d > 0 ? m_volumeStep : -m_volumeStep);
    }
    // After the high-pass, so that at volume 0 not even its decay is left.
    float l = DcBlock(0, stereo[2 * i]) * m_volume, r = DcBlock(1, stereo[2 * i + 1]) * m_volume;
    Limit(l, r, &stereo[2 * i], &stereo[2 * i + 1]);
  }
}

}  // namespace qv
