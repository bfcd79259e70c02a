// AudioSource: a sound player on a scene object, as the game's audio sources are set up in the
// scene. It holds the clip, volume, pitch and looping of the player and hands them to the
// engine's AudioDevice (taken on first use); without a device it keeps its settings and is
// silent. A copied source (a cloned template) gets a player of its own.
#pragma once

#include "platform/audio/audio_device.h"
#include "platform/scene/component.h"

namespace qv {

class AudioClip;

class AudioSource final : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& o);
  AudioSource& operator=(const AudioSource&) = delete;

  const AudioClip* clip() const { return m_clip; }
  void SetClip(const AudioClip* c);
  float volume() const { return m_volume; }
  void SetVolume(float v);
  float pitch() const { return m_pitch; }
  void SetPitch(float p);
  bool loop() const { return m_loop; }
  void SetLoop(bool on);
  // Seconds a replaced playing loop takes to fade into the next (the music's track changes).
  float crossfade() const { return m_crossfade; }
  void SetCrossfade(float seconds);
  // -1 (left) to 1 (right); one-shots keep the pan they started with.
  float panStereo() const { return m_pan; }
  void SetPanStereo(float pan);
  float time() const;  // seconds into the clip
  void SetTime(float seconds);
  bool isPlaying() const;

  void Play();
  void PlayOneShot(const AudioClip* c);
  void Stop();

  void OnDestroy() override;

 private:
  AudioDevice* Device() const;
  AudioDevice::SourceId Id() const;
  const AudioClip* m_clip = nullptr;
  float m_volume = 1, m_pitch = 1, m_crossfade = 0, m_pan = 0;
  bool m_loop = false;
  mutable AudioDevice* m_device = nullptr;
  mutable AudioDevice::SourceId m_id = 0;
};

}  // namespace qv
