// OpenAL Soft provider. Each source of ours is one AL source for its own clip plus a few AL
// voices for its overlapping one-shots. Clips become AL buffers on first use and stay for the
// device's life. Sources are head-relative at the listener (plain 2D sound).
// Built into the sound module of the game executable and linked directly into tests.
#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <array>
#include <cstdlib>
#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/log.h"

namespace qv {

namespace {

constexpr int kVoices = 6;        // one-shots of one source that may overlap
constexpr float kMaxGain = 4.0f;  // boosted cues (coins, loud tracks) go above 1

class OpenAlAudioDevice final : public AudioDevice {
 public:
  OpenAlAudioDevice(ALCdevice* d, ALCcontext* c, std::string name) : m_dev(d), m_ctx(c), m_name(std::move(name)) {}
  ~OpenAlAudioDevice() override {
    for (auto& [id, s] : m_sources) FreeSource(s);
    for (auto& [clip, b] : m_buffers) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_ctx);
    alcCloseDevice(m_dev);
  }

  std::string Name() const override { return "OpenAL: " + m_name; }
  bool IsSilent() const override { return false; }

  SourceId CreateSource() override {
    S s;
    alGenSources(1, &s.main);
    alGenSources(kVoices, s.voices.data());
    if (alGetError() != AL_NO_ERROR) {
      LogLine("audio: no more sources");
      return 0;
    }
    Init(s.main);
    for (ALuint v : s.voices) Init(v);
    m_sources[++m_next] = s;
    return m_next;
  }
  void DestroySource(SourceId id) override {
    auto it = m_sources.find(id);
    if (it == m_sources.end()) return;
    FreeSource(it->second);
    m_sources.erase(it);
  }
  void SetClip(SourceId id, const AudioClip* clip) override {
    S* s = Find(id);
    if (!s) return;
    alSourceStop(s->main);
    alSourcei(s->main, AL_BUFFER, 0);
    s->clip = clip;
    s->pendingTime = 0;
    if (clip) alSourcei(s->main, AL_BUFFER, static_cast<ALint>(Buffer(clip)));
  }
  void SetLoop(SourceId id, bool loop) override {
    if (S* s = Find(id)) alSourcei(s->main, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  void SetPitch(SourceId id, float pitch) override {
    if (S* s = Find(id)) {
      s->pitch = pitch > 0.01f ? pitch : 0.01f;
      alSourcef(s->main, AL_PITCH, s->pitch);
    }
  }
  void SetGain(SourceId id, float gain) override {
    S* s = Find(id);
    if (!s) return;
    s->gain = gain < 0 ? 0 : gain > kMaxGain ? kMaxGain : gain;
    alSourcef(s->main, AL_GAIN, s->gain);
    for (ALuint v : s->voices) alSourcef(v, AL_GAIN, s->gain);
  }
  void SetTime(SourceId id, float seconds) override {
    S* s = Find(id);
    if (!s) return;
    float len = s->clip ? s->clip->length() : 0;
    float t = seconds > 0 && seconds < len ? seconds : 0;
    if (State(s->main) == AL_PLAYING || State(s->main) == AL_PAUSED) alSourcef(s->main, AL_SEC_OFFSET, t);
    else s->pendingTime = t;
  }
  float Time(SourceId id) const override {
    auto it = m_sources.find(id);
    if (it == m_sources.end()) return 0;
    const S& s = it->second;
    ALint st = State(s.main);
    if (st != AL_PLAYING && st != AL_PAUSED) return s.pendingTime;
    ALfloat t = 0;
    alGetSourcef(s.main, AL_SEC_OFFSET, &t);
    return t;
  }
  void Play(SourceId id) override {
    S* s = Find(id);
    if (!s || !s->clip) return;
    alSourcePlay(s->main);
    if (s->pendingTime > 0) alSourcef(s->main, AL_SEC_OFFSET, s->pendingTime);
    s->pendingTime = 0;
  }
  void PlayOneShot(SourceId id, const AudioClip* clip) override {
    S* s = Find(id);
    if (!s || !clip) return;
    // A free voice, else the one started longest ago.
    int pick = -1;
    for (int i = 0; i < kVoices && pick < 0; ++i)
      if (State(s->voices[static_cast<size_t>(i)]) != AL_PLAYING) pick = i;
    if (pick < 0) pick = s->nextVoice;
    s->nextVoice = (pick + 1) % kVoices;
    ALuint v = s->voices[static_cast<size_t>(pick)];
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(Buffer(clip)));
    alSourcef(v, AL_PITCH, s->pitch);
    alSourcef(v, AL_GAIN, s->gain);
    alSourcePlay(v);
  }
  void Stop(SourceId id) override {
    S* s = Find(id);
    if (!s) return;
    alSourceStop(s->main);
    alSourceStopv(kVoices, s->voices.data());
    s->pendingTime = 0;
  }
  bool IsPlaying(SourceId id) const override {
    auto it = m_sources.find(id);
    if (it == m_sources.end()) return false;
    if (State(it->second.main) == AL_PLAYING) return true;
    for (ALuint v : it->second.voices)
      if (State(v) == AL_PLAYING) return true;
    return false;
  }
  void SetListenerGain(float gain) override {
    m_listener = gain < 0 ? 0 : gain;
    alListenerf(AL_GAIN, m_listener);
  }
  float ListenerGain() const override { return m_listener; }
  void Update(float) override {}

 private:
  struct S {
    ALuint main = 0;
    std::array<ALuint, kVoices> voices{};
    const AudioClip* clip = nullptr;
    float pitch = 1, gain = 1, pendingTime = 0;
    int nextVoice = 0;
  };
  static void Init(ALuint src) {
    alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(src, AL_POSITION, 0, 0, 0);
    alSourcef(src, AL_MAX_GAIN, kMaxGain);
    alSourcef(src, AL_ROLLOFF_FACTOR, 0);
  }
  static ALint State(ALuint src) {
    ALint st = AL_INITIAL;
    alGetSourcei(src, AL_SOURCE_STATE, &st);
    return st;
  }
  void FreeSource(S& s) {
    alSourceStop(s.main);
    alSourceStopv(kVoices, s.voices.data());
    alDeleteSources(1, &s.main);
    alDeleteSources(kVoices, s.voices.data());
  }
  S* Find(SourceId id) {
    auto it = m_sources.find(id);
    return it == m_sources.end() ? nullptr : &it->second;
  }
  ALuint Buffer(const AudioClip* clip) {
    auto it = m_buffers.find(clip);
    if (it != m_buffers.end()) return it->second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    const auto& pcm = clip->Samples();
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                 clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) LogLine("audio: cannot load clip " + clip->name());
    m_buffers[clip] = b;
    return b;
  }

  ALCdevice* m_dev;
  ALCcontext* m_ctx;
  std::string m_name;
  std::map<SourceId, S> m_sources;
  std::map<const AudioClip*, ALuint> m_buffers;
  SourceId m_next = 0;
  float m_listener = 1;
};

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// A device that does not open (no sound card) makes ALSA print its configuration errors to
// stderr and OpenAL Soft its own "AL lib: (EE)" line, a dozen lines that say what the game's one
// line already says ("no audio device opens; sound runs silent"). Both libraries keep quiet:
// ALSA's errors go to a handler that drops them (the ALSA that OpenAL Soft opens is this same
// library), and OpenAL Soft reads its log level at its first call. A log level already set in
// the environment is kept, for whoever wants the libraries' own words.
void QuietLibraries() {
  static const bool quiet = [] {
    snd_lib_error_set_handler(IgnoreAlsaError);
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    return true;
  }();
  (void)quiet;
}

std::unique_ptr<AudioDevice> OpenDefaultDevice(std::string* why) {
  QuietLibraries();
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    *why = "no audio device opens";
    return nullptr;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    *why = "the audio device gives no context";
    return nullptr;
  }
  const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  alListenerf(AL_GAIN, 1);
  return std::make_unique<OpenAlAudioDevice>(dev, ctx, name ? name : "default");
}

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string* why) { return OpenDefaultDevice(why); }

}  // namespace qv

// The sound module's entry (quorvane-sound.so), opened by the game executable on first sound.
extern "C" qv::AudioDevice* QvOpenOpenAlDevice(std::string* why) { return qv::OpenDefaultDevice(why).release(); }
