// SoundBank: every clip of the game by name (the cues, the hit sounds and the music tracks).
// Clip lengths are known at once, from the recipes and the scores; nothing is rendered until a
// sound output asks (WarmUp), so a silent run renders nothing.
//
// WarmUp makes each cue's stand-in at once (a 70 ms blip, in microseconds), then two background
// threads render the cues (synthesised, kept in memory) and then the music: each track is
// rendered through FluidSynth and mastered, or taken from the render cache on disk; a track
// nobody has asked for yet is only made sure of on disk, and read into memory when it is first
// wanted. Whatever a player asks to hear (a clip Want()ed) is done before anything else.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "content/sound/render_cache.h"
#include "platform/audio/audio_clip.h"

namespace qv::sound {

inline constexpr int kMusicRate = 32000;
// Integrated loudness of every track as heard at music volume 1 (after its playback factor).
inline constexpr double kMusicLufs = -20.0;

class SoundBank {
 public:
  static SoundBank& Shared();
  explicit SoundBank(std::string cacheDir = RenderCache::DefaultDir());
  ~SoundBank();  // stops the warm-up between clips and joins it
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Null for a name that has no recipe.
  const AudioClip* Clip(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioClip>>& All() const { return m_clips; }
  void WarmUp();
  // Every cue rendered and every track rendered or in the cache.
  bool Ready() const;
  // Seconds the warm-up has spent rendering music through FluidSynth (0 when all came from
  // the cache), once Ready.
  double MusicRenderSeconds() const { return static_cast<double>(m_renderMicros.load()) / 1e6; }

 private:
  struct Music {
    size_t track;     // into MusicTracks()
    std::string key;  // its render cache key, made once by KeyOf
    std::once_flag keyOnce;
    std::atomic<bool> prepared{false};
  };
  const std::string& KeyOf(Music& m);
  std::vector<int16_t> MusicSamples(Music& m);
  bool PrepareMusic(Music& m);
  void Work();

  RenderCache m_cache;
  std::vector<std::unique_ptr<AudioClip>> m_clips, m_standIns;
  std::vector<std::unique_ptr<Music>> m_music;  // per clip, null for cues
  std::map<std::string, const AudioClip*, std::less<>> m_byName;
  std::vector<std::thread> m_workers;
  std::atomic<size_t> m_next{0};
  std::vector<std::unique_ptr<std::atomic<bool>>> m_claimed;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_started{false};
  std::atomic<long long> m_renderMicros{0};
  std::mutex m_wakeMutex;
  std::condition_variable m_wake;
};

}  // namespace qv::sound
