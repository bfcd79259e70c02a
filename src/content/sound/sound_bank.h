// SoundBank: every clip of the game by name (the cues, the hit sounds and the music tracks),
// made by code from the recipes. Clip lengths are known at once; samples are rendered once per
// process, on first use or ahead of time by WarmUp's background threads, and kept in memory.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace qv::sound {

class SoundBank {
 public:
  static SoundBank& Shared();
  SoundBank();
  ~SoundBank();  // stops the warm-up between clips and joins it
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Null for a name that has no recipe.
  const AudioClip* Clip(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioClip>>& All() const { return m_clips; }
  // Renders every clip on two background threads, cues before music; later calls do nothing.
  void WarmUp();
  // True once every clip is rendered.
  bool Ready() const;

 private:
  std::vector<std::unique_ptr<AudioClip>> m_clips;
  std::map<std::string, const AudioClip*, std::less<>> m_byName;
  std::vector<std::thread> m_workers;
  std::atomic<size_t> m_next{0};
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_started{false};
};

}  // namespace qv::sound
