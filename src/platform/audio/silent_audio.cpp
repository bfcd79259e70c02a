// The silent twin: every source's clip, position, looping and one-shots advance with real time
// exactly as a device would play them, and nothing is heard.
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

namespace qv {

namespace {

// Keeps a clock per source instead of samples. Calls change a source's state at once, but time
// passes only in Update, so without it a playing sound never ends. Nothing is locked, so the calls
// must not overlap between threads.
class SilentAudioDevice final : public AudioDevice {
 public:
  std::string Name() const override { return "silent"; }
  bool IsSilent() const override { return true; }
  SourceId CreateSource() override {
    m_sources[++m_next] = {};
    return m_next;
  }
  void DestroySource(SourceId id) override { m_sources.erase(id); }
  void SetClip(SourceId id, const AudioClip* clip) override {
    if (S* s = Find(id)) {
      s->clip = clip;
      s->playing = false;
      s->time = 0;
    }
  }
  void SetLoop(SourceId id, bool loop) override {
    if (S* s = Find(id)) s->loop = loop;
  }
  void SetPitch(SourceId id, float pitch) override {
    // Zero, negative or NaN pitch becomes 0: the position stands still, and PlayOneShot, which
    // divides by pitch, adds nothing.
    if (S* s = Find(id)) s->pitch = pitch > 0 ? pitch : 0;
  }
  void SetGain(SourceId id, float) override { (void)Find(id); }
  void SetCrossfade(SourceId id, float) override { (void)Find(id); }
  void SetPan(SourceId id, float) override { (void)Find(id); }
  void SetTime(SourceId id, float seconds) override {
    if (S* s = Find(id)) s->time = Clamp(s, seconds);
  }
  float Time(SourceId id) const override {
    auto it = m_sources.find(id);
    return it == m_sources.end() ? 0 : it->second.time;
  }
  void Play(SourceId id) override {
    // The position is left as it is, so a SetTime made before Play decides where it starts.
    if (S* s = Find(id); s && s->clip && s->clip->length() > 0) s->playing = true;
  }
  void PlayOneShot(SourceId id, const AudioClip* clip) override {
    // Stored as real seconds at the present pitch: a 3 s clip at pitch 2 lasts 1.5, whatever
    // SetPitch does later.
    if (S* s = Find(id); s && clip && s->pitch > 0) s->shots.push_back(clip->length() / s->pitch);
  }
  void Stop(SourceId id) override {
    if (S* s = Find(id)) {
      s->playing = false;
      s->time = 0;
      s->shots.clear();
    }
  }
  bool IsPlaying(SourceId id) const override {
    auto it = m_sources.find(id);
    return it != m_sources.end() && (it->second.playing || !it->second.shots.empty());
  }
  void SetListenerGain(float gain) override { m_listener = gain; }
  float ListenerGain() const override { return m_listener; }
  void Update(float dt) override {
    for (auto& [id, s] : m_sources) {
      // Counted down before the skip below, since one-shots run on whether or not the source's own
      // clip plays.
      for (float& left : s.shots) left -= dt;
      std::erase_if(s.shots, [](float left) { return left <= 0; });
      if (!s.playing || !s.clip) continue;
      float len = s.clip->length();
      s.time += dt * s.pitch;
      if (s.time < len) continue;
      if (s.loop && len > 0) {
        // Keeps the overshoot: 10.2 in a 10 s clip goes on at 0.2, and a step of several loops
        // still lands inside the clip.
        s.time = std::fmod(s.time, len);
      } else {
        s.playing = false;
        s.time = 0;
      }
    }
  }

 private:
  struct S {
    const AudioClip* clip = nullptr;
    bool loop = false, playing = false;
    float pitch = 1, time = 0;
    std::vector<float> shots;  // seconds left of each one-shot
  };
  S* Find(SourceId id) {
    auto it = m_sources.find(id);
    return it == m_sources.end() ? nullptr : &it->second;
  }
  // Wraps a time past the end, 12 s in a 10 s clip to 2; zero, negative or NaN gives 0. An empty
  // or absent clip also gives 0, as fmod by 0 would be NaN.
  static float Clamp(const S* s, float t) {
    float len = s->clip ? s->clip->length() : 0;
    if (!(t > 0)) return 0;
    return t < len ? t : (len > 0 ? std::fmod(t, len) : 0);
  }
  std::map<SourceId, S> m_sources;
  SourceId m_next = 0;
  float m_listener = 1;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() { return std::make_unique<SilentAudioDevice>(); }

}  // namespace qv
