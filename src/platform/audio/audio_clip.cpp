/*
 * Runs the render function once, under a once flag, and marks completion under a separate mutex,
 * so IsRendered can answer without waiting for a render in progress.
 */
#include "platform/audio/audio_clip.h"

namespace qv {

const std::vector<int16_t>& AudioClip::Samples() const {
  std::call_once(m_once, [this] {
    std::vector<int16_t> s = m_render ? m_render() : std::vector<int16_t>{};
    s.resize(m_frames, 0);  // the length was promised before rendering
    m_samples = std::move(s);
    std::lock_guard<std::mutex> lock(m_doneMutex);
    m_done = true;
  });
  return m_samples;
}

bool AudioClip::IsRendered() const {
  std::lock_guard<std::mutex> lock(m_doneMutex);
  return m_done;
}

}  // namespace qv
