// OpenAL Soft provider: the game's own Mixer (every source, the master bus) streamed to one
// OpenAL source as 16-bit stereo, straight to the output channels. A feeder thread keeps a few
// short buffers queued (about 60 ms), so a cue is heard within that of its Play, and starts the
// stream again after an underrun (a machine too loaded to feed it in time).
// A recording run (the driver's --sound-file) uses OpenAL Soft's loopback device instead: the
// same mixing, stepped by the game's frames rather than by a clock, each step's output written
// to a wave file, so a minute of sound is recorded in well under a second of a headless run.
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
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// A 32-bit float stereo WAVE file written as it grows; its sizes are kept up to date after
// every append, so the file is whole whenever the process ends.
class WaveFile {
 public:
  WaveFile(std::FILE* f, int rate) : m_f(f) {
    const uint32_t byteRate = static_cast<uint32_t>(rate) * 8;
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16,  0,   0,   0,
                           3,   0,   2,   0,   0, 0, 0, 0, 0,   0,   0,   0,   8,   0,   32,  0,   'd', 'a', 't', 'a'};
    std::memcpy(h + 24, &rate, 4);
    std::memcpy(h + 28, &byteRate, 4);
    std::fwrite(h, 1, sizeof h, m_f);
    Patch();
  }
  ~WaveFile() { std::fclose(m_f); }
  WaveFile(const WaveFile&) = delete;
  WaveFile& operator=(const WaveFile&) = delete;
  static std::unique_ptr<WaveFile> Create(const std::string& path, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    return f ? std::make_unique<WaveFile>(f, rate) : nullptr;
  }
  void Append(const float* stereo, size_t frames) {
    std::fwrite(stereo, sizeof(float), 2 * frames, m_f);
    m_bytes += static_cast<uint32_t>(frames * 8);
    Patch();
  }

 private:
  void Patch() {
    const uint32_t riff = 36 + m_bytes;
    std::fseek(m_f, 4, SEEK_SET);
    std::fwrite(&riff, 4, 1, m_f);
    std::fseek(m_f, 40, SEEK_SET);
    std::fwrite(&m_bytes, 4, 1, m_f);
    std::fseek(m_f, 0, SEEK_END);
    std::fflush(m_f);
  }
  std::FILE* m_f;
  uint32_t m_bytes = 0;
};

class OpenAlAudioDevice final : public AudioDevice {
 public:
  // `file`: a loopback device's recording, stepped by Update; null: a real-time device.
  OpenAlAudioDevice(ALCdevice* d, ALCcontext* c, std::string name, std::unique_ptr<WaveFile> file = nullptr)
      : m_dev(d), m_ctx(c), m_name(std::move(name)), m_mix(kRate), m_file(std::move(file)) {
    alGenSources(1, &m_source);
    alGenBuffers(kBuffers, m_buffers.data());
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0);
    if (alIsExtensionPresent("AL_SOFT_direct_channels")) alSourcei(m_source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    for (ALuint b : m_buffers) Fill(b);
    alSourceQueueBuffers(m_source, kBuffers, m_buffers.data());
    alSourcePlay(m_source);
    if (!m_file) m_feeder = std::thread([this] { Feed(); });
  }
  ~OpenAlAudioDevice() override {
    m_stop = true;
    if (m_feeder.joinable()) m_feeder.join();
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
  void SetPan(SourceId id, float pan) override { m_mix.SetPan(id, pan); }
  void SetTime(SourceId id, float seconds) override { m_mix.SetTime(id, seconds); }
  float Time(SourceId id) const override { return m_mix.Time(id); }
  void Play(SourceId id) override { m_mix.Play(id); }
  void PlayOneShot(SourceId id, const AudioClip* clip) override { m_mix.PlayOneShot(id, clip); }
  void Stop(SourceId id) override { m_mix.Stop(id); }
  bool IsPlaying(SourceId id) const override { return m_mix.IsPlaying(id); }
  void SetListenerGain(float gain) override { m_mix.SetListenerGain(gain); }
  float ListenerGain() const override { return m_mix.ListenerGain(); }
  // A recording device renders `seconds` of output now (whole 10 ms periods; the rest is
  // carried to the next step), so the file follows game time exactly. Game time runs far
  // faster than the clips load: a track still being read or rendered is waited for (in real
  // time, up to a minute), as a player's machine has it in time, so that it is not recorded
  // as the silence of a load a hundred times longer than it was.
  void Update(float seconds) override {
    if (!m_file) return;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (m_mix.AwaitsClips() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_owed += static_cast<double>(seconds) * kRate;
    static const auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    while (m_owed >= static_cast<double>(kPeriod) && render) {
      Refill();
      render(m_dev, m_out.data(), static_cast<ALCsizei>(kPeriod));
      m_file->Append(m_out.data(), kPeriod);
      m_owed -= static_cast<double>(kPeriod);
    }
  }

 private:
  void Fill(ALuint buffer) {
    m_mix.Mix(m_float.data(), kPeriod);
    for (size_t i = 0; i < m_pcm.size(); ++i)
      m_pcm[i] = static_cast<int16_t>(std::lround(std::clamp(m_float[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, AL_FORMAT_STEREO16, m_pcm.data(), static_cast<ALsizei>(m_pcm.size() * sizeof(int16_t)), kRate);
  }
  // Every buffer OpenAL has played gets the next period of the mix.
  void Refill() {
    ALint done = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &done);
    for (; done > 0; --done) {
      ALuint b = 0;
      alSourceUnqueueBuffers(m_source, 1, &b);
      Fill(b);
      alSourceQueueBuffers(m_source, 1, &b);
    }
  }
  void Feed() {
    while (!m_stop) {
      Refill();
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
  std::unique_ptr<WaveFile> m_file;
  std::array<float, 2 * kPeriod> m_out{};
  double m_owed = 0;  // frames of game time not rendered yet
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

std::unique_ptr<AudioDevice> OpenLoopbackDevice(const std::string& path, std::string* why) {
  QuietLibraries();
  const auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") ? alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT")
                                                          : nullptr);
  ALCdevice* dev = open ? open(nullptr) : nullptr;
  if (!dev) {
    *why = "OpenAL has no loopback device to record with";
    return nullptr;
  }
  const ALCint attrs[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
  ALCcontext* ctx = alcCreateContext(dev, attrs);
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    *why = "OpenAL's loopback device takes no 44.1 kHz float stereo";
    return nullptr;
  }
  std::unique_ptr<WaveFile> file = WaveFile::Create(path, kRate);
  if (!file) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx);
    alcCloseDevice(dev);
    *why = "the sound file " + path + " cannot be written";
    return nullptr;
  }
  alListenerf(AL_GAIN, 1);
  return std::make_unique<OpenAlAudioDevice>(dev, ctx, "loopback to " + path, std::move(file));
}

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string* why) { return OpenDefaultDevice(why); }
std::unique_ptr<AudioDevice> OpenOpenAlFileDevice(const std::string& path, std::string* why) {
  return OpenLoopbackDevice(path, why);
}

}  // namespace qv

// The sound module's entry (quorvane-sound.so), opened by the game executable on first sound.
extern "C" qv::AudioDevice* QvOpenOpenAlDevice(std::string* why) { return qv::OpenDefaultDevice(why).release(); }
extern "C" qv::AudioDevice* QvOpenOpenAlFileDevice(const std::string* path, std::string* why) {
  return qv::OpenLoopbackDevice(*path, why).release();
}
