// AudioClip: one sound as mono 16-bit samples at a fixed rate, with a name and a length known
// before the samples exist. The samples come from a render function that runs once, on the
// first thread that asks (a background warm-up or the player itself); later callers share the
// result. The silent device only needs the length, so a silent run never renders anything.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qv {

class AudioClip {
 public:
  using Render = std::function<std::vector<int16_t>()>;
  AudioClip(std::string name, int sampleRate, size_t frames, Render render)
      : m_name(std::move(name)), m_rate(sampleRate), m_frames(frames), m_render(std::move(render)) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return m_name; }
  int sampleRate() const { return m_rate; }
  size_t frames() const { return m_frames; }
  float length() const { return m_rate > 0 ? static_cast<float>(m_frames) / static_cast<float>(m_rate) : 0; }
  // Renders on first use (blocking other callers until done); always exactly frames() long.
  const std::vector<int16_t>& Samples() const;
  bool IsRendered() const;

 private:
  std::string m_name;
  int m_rate;
  size_t m_frames;
  Render m_render;
  mutable std::once_flag m_once;
  mutable std::vector<int16_t> m_samples;
  mutable bool m_done = false;
  mutable std::mutex m_doneMutex;
};

}  // namespace qv
