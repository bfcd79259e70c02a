// AudioDevice: the sound output of the game. Sources (one clip each, or overlapping one-shots),
// their pitch, gain, looping, crossfade and playback position, and the listener gain that scales
// everything (the master volume; 0 mutes). Two providers: OpenAL Soft when a device opens, and
// the silent twin otherwise, which keeps every source's position and state moving with real
// time so the game behaves the same without hearing anything.
//
// Does not know clips by name, does not mix by itself and does not choose what plays: the game
// and the AudioSource component do. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qv {

class AudioClip;

class AudioDevice {
 public:
  using SourceId = int32_t;  // 0: none
  virtual ~AudioDevice() = default;

  // "OpenAL: <device name>" or "silent".
  virtual std::string Name() const = 0;
  virtual bool IsSilent() const = 0;

  virtual SourceId CreateSource() = 0;
  virtual void DestroySource(SourceId id) = 0;

  // Putting a clip on a source stops it and rewinds it to 0 (a null clip empties it).
  virtual void SetClip(SourceId id, const AudioClip* clip) = 0;
  virtual void SetLoop(SourceId id, bool loop) = 0;
  // Playback speed factor (> 0); one-shots take the pitch the source had when they started.
  virtual void SetPitch(SourceId id, float pitch) = 0;
  // Volume factor, 0 and up (above 1 is louder, up to 4).
  virtual void SetGain(SourceId id, float gain) = 0;
  // Seconds over which a playing looping clip that is replaced fades out while the next one
  // fades in (0: a short de-click only). The silent twin has nothing to fade.
  virtual void SetCrossfade(SourceId id, float seconds) = 0;
  // Where the source's sounds stand between the speakers, -1 (left) to 1 (right), at equal
  // loudness (constant power; 0, the middle, leaves a sound as it is). One-shots keep the pan
  // the source had when they started. The silent twin has no sides.
  virtual void SetPan(SourceId id, float pan) = 0;
  // Position in the clip in seconds; taken by the next Play when the source is stopped.
  virtual void SetTime(SourceId id, float seconds) = 0;
  virtual float Time(SourceId id) const = 0;
  // Plays the source's clip from its position; a source that reaches the end of a clip that
  // does not loop stops and rewinds to 0.
  virtual void Play(SourceId id) = 0;
  // Plays `clip` once beside whatever the source plays; Stop cuts it too.
  virtual void PlayOneShot(SourceId id, const AudioClip* clip) = 0;
  virtual void Stop(SourceId id) = 0;
  // The source's own clip or any of its one-shots is sounding.
  virtual bool IsPlaying(SourceId id) const = 0;

  virtual void SetListenerGain(float gain) = 0;
  virtual float ListenerGain() const = 0;

  // Once per frame with the real seconds that passed (the silent twin moves its positions).
  virtual void Update(float realSeconds) = 0;
};

// The silent twin.
std::unique_ptr<AudioDevice> MakeSilentAudioDevice();
// OpenAL Soft's default device, or null (with the reason) when none opens. In the game
// executable this opens the sound module first (OpenAL is not linked into the executable).
std::unique_ptr<AudioDevice> OpenOpenAlDevice(std::string* why);
// A recording output: OpenAL Soft's loopback device, whose output goes to a 32-bit float stereo
// wave file at `path` (made anew) as Update is called, so the file follows the seconds given
// to Update (game time) rather than a clock. Null, with the reason, when it cannot be made.
std::unique_ptr<AudioDevice> OpenOpenAlFileDevice(const std::string& path, std::string* why);
// The sound output of a run: `open` gives the real device, or null with the reason. It is
// called at the first sound played (or when the device's name or silence is asked), not
// before: sources made and set up until then are handed over to the device it gives, so a run
// that plays nothing never opens a device. Without one, sound runs silent (the reason goes to
// the log) exactly as the silent twin. `opened` runs once when a real device is in place.
using AudioOpener = std::function<std::unique_ptr<AudioDevice>(std::string* why)>;
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioOpener open, std::function<void()> opened = {});

}  // namespace qv
