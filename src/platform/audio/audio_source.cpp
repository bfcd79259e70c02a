/*
 * Keeps a player's settings in its own fields and mirrors them to a device source made on demand.
 * Calls reach the device through Id(), which creates the source on first need. While it returns 0,
 * setters only store their field and playback calls do nothing.
 */
#include "platform/audio/audio_source.h"

#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace qv {

// Device and id stay at their defaults, so the copy makes its own source and never destroys the
// original's.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o),
      m_clip(o.m_clip),
      m_volume(o.m_volume),
      m_pitch(o.m_pitch),
      m_crossfade(o.m_crossfade),
      m_pan(o.m_pan),
      m_loop(o.m_loop) {}

AudioDevice* AudioSource::Device() const {
  if (!m_device && gameObject() && gameObject()->GetScene()) m_device = engine().audio;
  return m_device;
}

// Setters store their field before calling this, so a source created here already starts with the
// new value.
AudioDevice::SourceId AudioSource::Id() const {
  AudioDevice* d = Device();
  if (d && m_id == 0) {
    m_id = d->CreateSource();
    d->SetClip(m_id, m_clip);
    d->SetGain(m_id, m_volume);
    d->SetPitch(m_id, m_pitch);
    d->SetLoop(m_id, m_loop);
    d->SetCrossfade(m_id, m_crossfade);
    if (m_pan != 0) d->SetPan(m_id, m_pan);
  }
  return m_id;
}

void AudioSource::SetClip(const AudioClip* c) {
  m_clip = c;
  if (auto id = Id()) m_device->SetClip(id, c);
}
void AudioSource::SetVolume(float v) {
  m_volume = v < 0 ? 0 : v;
  if (auto id = Id()) m_device->SetGain(id, m_volume);
}
void AudioSource::SetPitch(float p) {
  m_pitch = p;
  if (auto id = Id()) m_device->SetPitch(id, p);
}
void AudioSource::SetLoop(bool on) {
  m_loop = on;
  if (auto id = Id()) m_device->SetLoop(id, on);
}
void AudioSource::SetCrossfade(float seconds) {
  m_crossfade = seconds < 0 ? 0 : seconds;
  if (auto id = Id()) m_device->SetCrossfade(id, m_crossfade);
}
void AudioSource::SetPanStereo(float pan) {
  m_pan = pan < -1 ? -1 : (pan > 1 ? 1 : pan);
  if (auto id = Id()) m_device->SetPan(id, m_pan);
}
float AudioSource::time() const {
  auto id = Id();
  return id ? m_device->Time(id) : 0;
}
void AudioSource::SetTime(float seconds) {
  if (auto id = Id()) m_device->SetTime(id, seconds);
}
bool AudioSource::isPlaying() const {
  auto id = Id();
  return id && m_device->IsPlaying(id);
}
void AudioSource::Play() {
  if (auto id = Id()) m_device->Play(id);
}
void AudioSource::PlayOneShot(const AudioClip* c) {
  if (auto id = Id()) m_device->PlayOneShot(id, c);
}
void AudioSource::Stop() {
  if (auto id = Id()) m_device->Stop(id);
}

// Tests m_id directly, since Id() could create a source just to destroy it. Zeroing it makes a
// repeated call harmless.
void AudioSource::OnDestroy() {
  if (m_device && m_id) m_device->DestroySource(m_id);
  m_id = 0;
}

}  // namespace qv
