// AudioClip: one sound as 16-bit samples (mono, or stereo interleaved left/right) at a fixed
// rate, with a name and a length known before the samples exist. The samples come from a
// render function that runs once, on the first thread that asks (a background warm-up, or a
// caller that may wait); later callers share the result. The silent device only needs the
// length, so a silent run never renders anything. The mixer never waits for a render: it asks
// for the clip (Want) and plays the clip's stand-in, or nothing, until it is there.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qv {

class AudioClip {
 public:
  using Render = std::function<std::vector<int16_t>()>;
  AudioClip(std::string name, int sampleRate, size_t frames, Render render, int channels = 1)
      : m_name(std::move(name)),
        m_rate(sampleRate),
        m_channels(channels == 2 ? 2 : 1),
        m_frames(frames),
        m_render(std::move(render)) {}
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return m_name; }
  int sampleRate() const { return m_rate; }
  int channels() const { return m_channels; }
  size_t frames() const { return m_frames; }
  float length() const { return m_rate > 0 ? static_cast<float>(m_frames) / static_cast<float>(m_rate) : 0; }
  // Renders on first use (blocking other callers until done); always exactly frames() x
  // channels() samples.
  const std::vector<int16_t>& Samples() const;
  bool IsRendered() const { return m_done.load(std::memory_order_acquire); }

  // A short sound that may play in this clip's place while it is not rendered (not owned).
  const AudioClip* standIn() const { return m_standIn; }
  void SetStandIn(const AudioClip* c) { m_standIn = c; }
  // A held tail: a one-shot of this clip that reaches its end goes on from this frame (the tail
  // from here to the end joins itself without a click) until it is stopped, for at most
  // kMaxSustain seconds, then fades. kNoSustain: the clip just ends.
  static constexpr size_t kNoSustain = static_cast<size_t>(-1);
  static constexpr float kMaxSustain = 60;
  size_t sustainFrom() const { return m_sustainFrom; }
  void SetSustainFrom(size_t frame) { m_sustainFrom = frame < m_frames ? frame : kNoSustain; }
  // Someone is waiting to hear this clip: a warm-up renders wanted clips first.
  void Want() const { m_wanted.store(true, std::memory_order_relaxed); }
  bool Wanted() const { return m_wanted.load(std::memory_order_relaxed); }

 private:
  std::string m_name;
  int m_rate;
  int m_channels;
  size_t m_frames;
  Render m_render;
  const AudioClip* m_standIn = nullptr;
  size_t m_sustainFrom = kNoSustain;
  mutable std::once_flag m_once;
  mutable std::vector<int16_t> m_samples;
  mutable std::atomic<bool> m_done{false};
  mutable std::atomic<bool> m_wanted{false};
};

}  // namespace qv
