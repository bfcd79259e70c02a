/*
 * Renders a clip on first request and keeps the samples for later callers.
 */
#include "platform/audio/audio_clip.h"

namespace qv {

const std::vector<int16_t>& AudioClip::Samples() const {
  std::call_once(m_once, [this] {
    std::vector<int16_t> s = m_render ? m_render() : std::vector<int16_t>{};
    s.resize(m_frames * static_cast<size_t>(m_channels), 0);  // the length was promised before rendering
    m_samples = std::move(s);
    // Stored last, so whoever reads true also sees the finished samples.
    m_done.store(true, std::memory_order_release);
  });
  return m_samples;
}

}  // namespace qv
