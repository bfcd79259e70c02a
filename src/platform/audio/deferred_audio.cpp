// The sound output that opens at the first sound. Until then every source lives on a silent
// twin (nothing plays, so nothing moves) and its settings are kept here; the first Play hands
// them over to the real device, or keeps the twin when none opens. The game sees one set of
// source ids throughout: ours, mapped to whichever device is behind them.
#include <map>

#include "platform/audio/audio_device.h"
#include "platform/log.h"

namespace qv {

namespace {

class DeferredAudioDevice final : public AudioDevice {
 public:
  DeferredAudioDevice(AudioOpener open, std::function<void()> opened)
      : m_open(std::move(open)), m_opened(std::move(opened)), m_silent(MakeSilentAudioDevice()) {}

  std::string Name() const override { return Decided().Name(); }
  bool IsSilent() const override { return Decided().IsSilent(); }

  SourceId CreateSource() override {
    SourceId inner = Out().CreateSource();
    if (!inner) return 0;
    m_ids[++m_next] = inner;
    if (!m_decided) m_kept[m_next] = {};
    return m_next;
  }
  void DestroySource(SourceId id) override {
    auto it = m_ids.find(id);
    if (it == m_ids.end()) return;
    Out().DestroySource(it->second);
    m_ids.erase(it);
    m_kept.erase(id);
  }
  void SetClip(SourceId id, const AudioClip* clip) override {
    if (Kept* k = Keep(id)) k->clip = clip;
    Out().SetClip(Inner(id), clip);
  }
  void SetLoop(SourceId id, bool loop) override {
    if (Kept* k = Keep(id)) k->loop = loop;
    Out().SetLoop(Inner(id), loop);
  }
  void SetPitch(SourceId id, float pitch) override {
    if (Kept* k = Keep(id)) k->pitch = pitch;
    Out().SetPitch(Inner(id), pitch);
  }
  void SetGain(SourceId id, float gain) override {
    if (Kept* k = Keep(id)) k->gain = gain;
    Out().SetGain(Inner(id), gain);
  }
  void SetCrossfade(SourceId id, float seconds) override {
    if (Kept* k = Keep(id)) k->crossfade = seconds;
    Out().SetCrossfade(Inner(id), seconds);
  }
  void SetPan(SourceId id, float pan) override {
    if (Kept* k = Keep(id)) k->pan = pan;
    Out().SetPan(Inner(id), pan);
  }
  void SetTime(SourceId id, float seconds) override { Out().SetTime(Inner(id), seconds); }
  float Time(SourceId id) const override { return Out().Time(Inner(id)); }
  void Play(SourceId id) override { Decided().Play(Inner(id)); }
  void PlayOneShot(SourceId id, const AudioClip* clip) override { Decided().PlayOneShot(Inner(id), clip); }
  void Stop(SourceId id) override { Out().Stop(Inner(id)); }
  bool IsPlaying(SourceId id) const override { return Out().IsPlaying(Inner(id)); }
  void SetListenerGain(float gain) override { Out().SetListenerGain(gain); }
  float ListenerGain() const override { return Out().ListenerGain(); }
  void Update(float realSeconds) override { Out().Update(realSeconds); }

 private:
  // What a source was given before the device was chosen (its position is the twin's).
  struct Kept {
    const AudioClip* clip = nullptr;
    bool loop = false;
    float pitch = 1, gain = 1, crossfade = 0, pan = 0;
  };

  AudioDevice& Out() const { return m_real ? *m_real : *m_silent; }
  AudioDevice& Decided() const {
    if (!m_decided) const_cast<DeferredAudioDevice*>(this)->Decide();
    return Out();
  }
  SourceId Inner(SourceId id) const {
    auto it = m_ids.find(id);
    return it == m_ids.end() ? 0 : it->second;
  }
  Kept* Keep(SourceId id) {
    if (m_decided) return nullptr;
    auto it = m_kept.find(id);
    return it == m_kept.end() ? nullptr : &it->second;
  }

  void Decide() {
    m_decided = true;
    std::string why;
    std::unique_ptr<AudioDevice> real = m_open ? m_open(&why) : nullptr;
    if (!real) {
      LogLine("audio: " + (why.empty() ? std::string("no audio device opens") : why) + "; sound runs silent");
      m_kept.clear();
      return;
    }
    real->SetListenerGain(m_silent->ListenerGain());
    for (auto& [id, k] : m_kept) {
      SourceId twin = m_ids[id];
      SourceId inner = real->CreateSource();
      real->SetClip(inner, k.clip);
      real->SetLoop(inner, k.loop);
      real->SetPitch(inner, k.pitch);
      real->SetGain(inner, k.gain);
      real->SetCrossfade(inner, k.crossfade);
      real->SetPan(inner, k.pan);
      real->SetTime(inner, m_silent->Time(twin));
      m_ids[id] = inner;
    }
    m_kept.clear();
    m_real = std::move(real);
    m_silent.reset();
    if (m_opened) m_opened();
  }

  AudioOpener m_open;
  std::function<void()> m_opened;
  std::unique_ptr<AudioDevice> m_silent;  // until a real device takes over
  std::unique_ptr<AudioDevice> m_real;
  bool m_decided = false;
  std::map<SourceId, SourceId> m_ids;  // ours -> the device's
  std::map<SourceId, Kept> m_kept;     // until decided
  SourceId m_next = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioDevice(AudioOpener open, std::function<void()> opened) {
  return std::make_unique<DeferredAudioDevice>(std::move(open), std::move(opened));
}

}  // namespace qv
