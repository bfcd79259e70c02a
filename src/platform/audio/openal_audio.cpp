// OpenAL Soft provider: the game's own Mixer (every source, the master bus) streamed to one
// OpenAL source as 16-bit stereo, straight to the output channels. A feeder thread keeps a few
// short buffers queued (about 60 ms), so a cue is heard within that of its Play, and starts the
// stream again after an underrun (a machine too loaded to feed it in time).
// Built into the sound module of the game executable and linked directly into tests.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/log.h"

namespace qv {

namespace {

constexpr int kRate = 44100;
constexpr int kBuffers = 6;
constexpr size_t kPeriod = 441;  // frames per buffer: 10 ms

class OpenAlAudioDevice final : public AudioDevice {
 public:
  OpenAlAudioDevice(ALCdevice* d, ALCcontext* c, std::string name)
      : m_dev(d), m_ctx(c), m_name(std::move(name)), m_mix(kRate) {
    alGenSources(1, &m_source);
    alGenBuffers(kBuffers, m_buffers.data());
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0);
    if (alIsExtensionPresent("AL_SOFT_direct_channels")) alSourcei(m_source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    for (ALuint b : m_buffers) Fill(b);
    alSourceQueueBuffers(m_source, kBuffers, m_buffers.data());
    alSourcePlay(m_source);
    m_feeder = std::thread([this] { Feed(); });
  }
  ~OpenAlAudioDevice() override {
    m_stop = true;
    m_feeder.join();
    alSourceStop(m_source);
    alSourcei(m_source, AL_BUFFER, 0);
    alDeleteSources(1, &m_source);
    alDeleteBuffers(kBuffers, m_buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_ctx);
    alcCloseDevice(m_dev);
  }

  std::string Name() const override { return "OpenAL: " + m_name; }
  bool IsSilent() const override { return false; }

  SourceId CreateSource() override { return m_mix.CreateSource(); }
  void DestroySource(SourceId id) override { m_mix.DestroySource(id); }
  void SetClip(SourceId id, const AudioClip* clip) override { m_mix.SetClip(id, clip); }
  void SetLoop(SourceId id, bool loop) override { m_mix.SetLoop(id, loop); }
  void SetPitch(SourceId id, float pitch) override { m_mix.SetPitch(id, pitch); }
  void SetGain(SourceId id, float gain) override { m_mix.SetGain(id, gain); }
  void SetCrossfade(SourceId id, float seconds) override { m_mix.SetCrossfade(id, seconds); }
  void SetTime(SourceId id, float seconds) override { m_mix.SetTime(id, seconds); }
  float Time(SourceId id) const override { return m_mix.Time(id); }
  void Play(SourceId id) override { m_mix.Play(id); }
  void PlayOneShot(SourceId id, const AudioClip* clip) override { m_mix.PlayOneShot(id, clip); }
  void Stop(SourceId id) override { m_mix.Stop(id); }
  bool IsPlaying(SourceId id) const override { return m_mix.IsPlaying(id); }
  void SetListenerGain(float gain) override { m_mix.SetListenerGain(gain); }
  float ListenerGain() const override { return m_mix.ListenerGain(); }
  void Update(float) override {}

 private:
  void Fill(ALuint buffer) {
    m_mix.Mix(m_float.data(), kPeriod);
    for (size_t i = 0; i < m_pcm.size(); ++i)
      m_pcm[i] = static_cast<int16_t>(std::lround(std::clamp(m_float[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, AL_FORMAT_STEREO16, m_pcm.data(), static_cast<ALsizei>(m_pcm.size() * sizeof(int16_t)), kRate);
  }
  void Feed() {
    while (!m_stop) {
      ALint done = 0;
      alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &done);
      for (; done > 0; --done) {
        ALuint b = 0;
        alSourceUnqueueBuffers(m_source, 1, &b);
        Fill(b);
        alSourceQueueBuffers(m_source, 1, &b);
      }
      ALint state = AL_PLAYING;
      alGetSourcei(m_source, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) alSourcePlay(m_source);  // after an underrun
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }

  ALCdevice* m_dev;
  ALCcontext* m_ctx;
  std::string m_name;
  Mixer m_mix;
  ALuint m_source = 0;
  std::array<ALuint, kBuffers> m_buffers{};
  std::array<float, 2 * kPeriod> m_float{};
  std::array<int16_t, 2 * kPeriod> m_pcm{};
  std::atomic<bool> m_stop{false};
  std::thread m_feeder;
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
  const ALCint attrs[] = {ALC_FREQUENCY, kRate, 0};  // the mix's own rate: no resampling after the limiter
  ALCcontext* ctx = alcCreateContext(dev, attrs);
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
