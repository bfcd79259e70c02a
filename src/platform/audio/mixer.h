// Mixer: the game's own software mix. Every source of the sound output is a voice for its own
// clip plus up to six overlapping one-shots; each voice is resampled by its pitch (linear
// interpolation), scaled by its ramped gain and summed into interleaved stereo float frames at
// one output rate, which then go through the MasterBus (master volume, DC high-pass, limiter).
//
// Clips are never rendered here: a clip that is not rendered yet is asked for (Want), a
// one-shot then plays the clip's stand-in, and a music voice runs on silently and fades in
// where it has got to once its samples are there. A one-shot whose clip has a held tail goes on
// in it until stopped (AudioClip::sustainFrom). Stopping or replacing a sound fades it out
// over a few milliseconds so nothing clicks; a source with a crossfade time (the music) fades
// the old clip out and the new one in over that time when its clip changes while playing.
//
// Thread-safe: the controls come from the main thread, Mix from the audio thread; one lock,
// held briefly by both.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio/master_bus.h"

namespace qv {

class AudioClip;

class Mixer {
 public:
  using Id = int32_t;
  static constexpr int kShots = 6;  // one-shots of one source that may overlap
  explicit Mixer(int outputRate);

  Id CreateSource();
  void DestroySource(Id id);
  void SetClip(Id id, const AudioClip* clip);
  void SetLoop(Id id, bool loop);
  void SetPitch(Id id, float pitch);
  void SetGain(Id id, float gain);
  void SetCrossfade(Id id, float seconds);
  void SetPan(Id id, float pan);  // -1 left .. 1 right, constant power; one-shots keep theirs
  void SetTime(Id id, float seconds);
  float Time(Id id) const;
  void Play(Id id);
  void PlayOneShot(Id id, const AudioClip* clip);
  void Stop(Id id);
  bool IsPlaying(Id id) const;
  // Some playing sound's clip is still being rendered (it runs on silently meanwhile).
  bool AwaitsClips() const;
  void SetListenerGain(float gain);
  float ListenerGain() const;

  // Fills `frames` interleaved stereo frames with the mix, after the master bus.
  void Mix(float* stereo, size_t frames);
  int OutputRate() const { return m_rate; }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    double pos = 0;  // in the clip's frames
    float pitch = 1;
    float panL = 1, panR = 1;        // the pan as gains of the two sides (1, 1: the middle)
    float gain = 0, gainTarget = 1;  // gain ramps to its target
    float fade = 1, fadeStep = 0;    // < 0: fading out, ends at 0; > 0: fading in
    bool loop = false, active = false, wasSilent = false;
    uint64_t started = 0;
    uint32_t held = 0;  // output frames spent in the clip's held tail (0: not there yet)
  };
  struct Source {
    Voice main;
    std::vector<Voice> shots;
    const AudioClip* clip = nullptr;
    float pitch = 1, gain = 1, crossfade = 0, pendingTime = 0, pan = 0;
    bool loop = false;
    bool crossing = false;  // the last clip change faded a playing clip out: the next Play fades in
  };

  static void Pan(Voice& v, float pan);
  Source* Find(Id id);
  const Source* Find(Id id) const;
  void FadeAway(Voice& v, float seconds);
  // Moves a voice that ran past its clip's end back into it (its loop, or its held tail); false
  // when the clip ends there.
  static bool Wrap(Voice& v, const AudioClip& c);
  // Adds the voice into `out`; false once it has ended.
  bool Render(Voice& v, float* out, size_t frames);

  mutable std::mutex m_mutex;
  int m_rate;
  std::map<Id, Source> m_sources;
  std::vector<Voice> m_fading;  // sounds cut, stolen or crossfaded away, on their way out
  Id m_next = 0;
  uint64_t m_started = 0;
  float m_listener = 1;
  MasterBus m_bus;
};

}  // namespace qv
