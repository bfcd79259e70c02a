/*
 * Turns per-source controls into one block of stereo sound at a time. The control calls edit
 * sources and voices under m_mutex, and Mix takes the same lock to advance the active voices and
 * sum them. Play builds its voice from what was set on the source before it. A sound that is cut
 * moves as a copy to m_fading, so its source can start something else, or vanish, while the copy
 * dies away. The sum goes through m_bus last.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_clip.h"

namespace qv {

namespace {
constexpr float kDeclick = 0.005f;    // seconds of the fade that ends a cut sound
constexpr float kGainRamp = 0.01f;    // seconds of a full-scale gain change
constexpr float kLateFadeIn = 0.05f;  // a music clip that arrives late fades in over this
constexpr float kHeldFadeOut = 1.0f;  // a held tail nobody stopped fades out over this
}  // namespace

// m_bus is built from m_rate, so m_rate must stay declared before it in the class. A zero or
// negative rate becomes 44100, since Render divides by it.
Mixer::Mixer(int outputRate) : m_rate(outputRate > 0 ? outputRate : 44100), m_bus(m_rate) {}

// Takes no lock: callers already hold m_mutex, which is not recursive. The pointer holds until
// that source is erased.
Mixer::Source* Mixer::Find(Id id) {
  auto it = m_sources.find(id);
  return it == m_sources.end() ? nullptr : &it->second;
}
const Mixer::Source* Mixer::Find(Id id) const {
  auto it = m_sources.find(id);
  return it == m_sources.end() ? nullptr : &it->second;
}

void Mixer::FadeAway(Voice& v, float seconds) {
  if (!v.active) return;
  v.active = false;
  // Nothing of it has been heard yet (still rendering, or crossfading in from silence): it
  // just ends. Otherwise its copy fades out from where it is and is gone at 0.
  if (v.wasSilent || !v.clip || !v.clip->IsRendered() || v.fade <= 0) return;
  Voice out = v;
  // The step is measured from the present level, so a half-faded voice takes as long as a full
  // one: 0.005 s at 44100 is 220.5 frames, gone on the 221st. The copy keeps the raw clip pointer,
  // so the clip must outlive the fade.
  out.fadeStep = -out.fade / std::max(1.0f, seconds * static_cast<float>(m_rate));
  m_fading.push_back(out);
}

// Constant power, scaled so that the middle is 1 on both sides: left^2 + right^2 = 2 anywhere.
void Mixer::Pan(Voice& v, float pan) {
  // Maps -1..1 onto a quarter turn: pan 0 gives pi/4 and gains of 1 and 1, pan 1 gives pi/2 and
  // gains of about 0 and 1.41.
  const float a = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
  v.panL = std::sqrt(2.0f) * std::cos(a);
  v.panR = std::sqrt(2.0f) * std::sin(a);
  if (pan == 0) v.panL = v.panR = 1;
}

Mixer::Id Mixer::CreateSource() {
  std::lock_guard lock(m_mutex);
  m_sources[++m_next] = {};
  return m_next;
}

void Mixer::DestroySource(Id id) {
  std::lock_guard lock(m_mutex);
  if (Source* s = Find(id)) {
    FadeAway(s->main, kDeclick);
    for (Voice& v : s->shots) FadeAway(v, kDeclick);
    m_sources.erase(id);
  }
}

void Mixer::SetClip(Id id, const AudioClip* clip) {
  std::lock_guard lock(m_mutex);
  Source* s = Find(id);
  if (!s) return;
  // Read before FadeAway, which clears main.active. Only a looping clip cut while playing
  // crossfades; the new clip waits for Play, which uses the flag up.
  s->crossing = s->main.active && s->main.loop && s->crossfade > 0;
  FadeAway(s->main, s->crossing ? s->crossfade : kDeclick);
  s->clip = clip;
  s->pendingTime = 0;
  if (clip) clip->Want();
}

void Mixer::SetLoop(Id id, bool loop) {
  std::lock_guard lock(m_mutex);
  if (Source* s = Find(id)) s->loop = s->main.loop = loop;
}

void Mixer::SetPitch(Id id, float pitch) {
  std::lock_guard lock(m_mutex);
  // The floor keeps the step in Render above zero, so a voice moves on and can end. One-shots keep
  // the pitch they started with.
  if (Source* s = Find(id)) s->pitch = s->main.pitch = std::max(0.01f, pitch);
}

void Mixer::SetGain(Id id, float gain) {
  std::lock_guard lock(m_mutex);
  Source* s = Find(id);
  if (!s) return;
  s->gain = std::clamp(gain, 0.0f, 4.0f);
  s->main.gainTarget = s->gain;
  for (Voice& v : s->shots) v.gainTarget = s->gain;
}

void Mixer::SetCrossfade(Id id, float seconds) {
  std::lock_guard lock(m_mutex);
  if (Source* s = Find(id)) s->crossfade = std::max(0.0f, seconds);
}

void Mixer::SetPan(Id id, float pan) {
  std::lock_guard lock(m_mutex);
  Source* s = Find(id);
  if (!s) return;
  s->pan = pan;
  Pan(s->main, pan);
}

void Mixer::SetTime(Id id, float seconds) {
  std::lock_guard lock(m_mutex);
  Source* s = Find(id);
  if (!s) return;
  float len = s->clip ? s->clip->length() : 0;
  float t = seconds > 0 && seconds < len ? seconds : 0;
  if (s->main.active) s->main.pos = static_cast<double>(t) * s->clip->sampleRate();
  else s->pendingTime = t;
}

float Mixer::Time(Id id) const {
  std::lock_guard lock(m_mutex);
  const Source* s = Find(id);
  if (!s) return 0;
  if (!s->main.active || !s->main.clip) return s->pendingTime;
  return static_cast<float>(s->main.pos / s->main.clip->sampleRate());
}

void Mixer::Play(Id id) {
  std::lock_guard lock(m_mutex);
  Source* s = Find(id);
  if (!s || !s->clip || s->clip->frames() == 0) return;
  const bool crossing = s->crossing;
  s->crossing = false;
  FadeAway(s->main, kDeclick);  // Play on a playing source starts it over
  Voice& v = s->main;
  // The reset comes after FadeAway has copied the old voice. Gain and its target are then set
  // alike, or the sound would ramp up from the default 0.
  v = Voice{};
  v.clip = s->clip;
  v.pos = static_cast<double>(s->pendingTime) * s->clip->sampleRate();
  v.pitch = s->pitch;
  Pan(v, s->pan);
  v.gain = v.gainTarget = s->gain;
  v.loop = s->loop;
  v.active = true;
  v.started = ++m_started;
  v.wasSilent = !s->clip->IsRendered();
  if (crossing) {
    v.fade = 0;
    v.fadeStep = 1.0f / (s->crossfade * static_cast<float>(m_rate));
  }
  s->pendingTime = 0;
  s->clip->Want();
}

void Mixer::PlayOneShot(Id id, const AudioClip* clip) {
  std::lock_guard lock(m_mutex);
  Source* s = Find(id);
  if (!s || !clip) return;
  const AudioClip* heard = clip;
  if (!clip->IsRendered()) {
    clip->Want();
    heard = clip->standIn() && clip->standIn()->IsRendered() ? clip->standIn() : nullptr;
    if (!heard) return;
  }
  // Ended voices go first so that they don't count towards the limit. With six still sounding, the
  // one with the lowest started gives way and fades out as a copy.
  std::erase_if(s->shots, [](const Voice& v) { return !v.active; });
  if (static_cast<int>(s->shots.size()) >= kShots) {
    auto oldest = std::min_element(s->shots.begin(), s->shots.end(),
                                   [](const Voice& a, const Voice& b) { return a.started < b.started; });
    FadeAway(*oldest, kDeclick);
    s->shots.erase(oldest);
  }
  Voice v;
  v.clip = heard;
  v.pitch = s->pitch;
  Pan(v, s->pan);
  v.gain = v.gainTarget = s->gain;
  v.active = true;
  v.started = ++m_started;
  s->shots.push_back(v);
}

void Mixer::Stop(Id id) {
  std::lock_guard lock(m_mutex);
  Source* s = Find(id);
  if (!s) return;
  FadeAway(s->main, kDeclick);
  for (Voice& v : s->shots) FadeAway(v, kDeclick);
  s->shots.clear();
  s->pendingTime = 0;
  s->crossing = false;
}

bool Mixer::IsPlaying(Id id) const {
  std::lock_guard lock(m_mutex);
  const Source* s = Find(id);
  if (!s) return false;
  if (s->main.active) return true;
  return std::any_of(s->shots.begin(), s->shots.end(), [](const Voice& v) { return v.active; });
}

bool Mixer::AwaitsClips() const {
  std::lock_guard lock(m_mutex);
  // One-shots need no check, since PlayOneShot starts them on rendered clips only.
  for (const auto& [id, s] : m_sources)
    if (s.main.active && s.main.clip && !s.main.clip->IsRendered()) return true;
  return false;
}

void Mixer::SetListenerGain(float gain) {
  std::lock_guard lock(m_mutex);
  m_listener = std::max(0.0f, gain);
  m_bus.SetVolume(m_listener);
}

float Mixer::ListenerGain() const {
  std::lock_guard lock(m_mutex);
  return m_listener;
}

bool Mixer::Wrap(Voice& v, const AudioClip& c) {
  const double len = static_cast<double>(c.frames());
  if (v.loop) {
    // Takes off whole lengths, as a silent voice can jump several in one block: position 250 in
    // 100 frames becomes 50.
    v.pos -= len * std::floor(v.pos / len);
    return true;
  }
  const size_t from = c.sustainFrom();
  if (from == AudioClip::kNoSustain) return false;
  const double start = static_cast<double>(from), span = len - start;
  // With a tail from 80 to 100, position 105 becomes 80 + 25 mod 20 = 85. Setting held to 1 starts
  // the count by which Render limits the hold.
  v.pos = start + std::fmod(v.pos - start, span);
  if (v.held == 0) v.held = 1;
  return true;
}

bool Mixer::Render(Voice& v, float* out, size_t frames) {
  if (!v.active || !v.clip) return false;
  const AudioClip& c = *v.clip;
  const double len = static_cast<double>(c.frames());
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves 0.5.
  const double step = static_cast<double>(v.pitch) * c.sampleRate() / m_rate;
  if (!c.IsRendered()) {
    // Not there yet: the voice runs on in silence and fades in once it is.
    c.Want();
    v.pos += step * static_cast<double>(frames);
    if (v.pos >= len && !Wrap(v, c)) return v.active = false;
    v.wasSilent = true;
    return true;
  }
  if (v.wasSilent) {
    v.wasSilent = false;
    // A crossfade still waiting keeps its own step, as fade stood still during the silence;
    // otherwise the voice rises from 0 over 2205 frames at 44100.
    if (v.fadeStep <= 0) {
      v.fade = 0;
      v.fadeStep = 1.0f / (kLateFadeIn * static_cast<float>(m_rate));
    }
  }
  const int16_t* pcm = c.Samples().data();
  const bool stereo = c.channels() == 2;
  const size_t n = c.frames();
  const float gainStep = 1.0f / (kGainRamp * static_cast<float>(m_rate));
  constexpr float kScale = 1.0f / 32768.0f;
  // The right-hand neighbour of the last frame for interpolation: the loop's start, the tail's
  // start, or the last frame itself, so that no read passes the end.
  const size_t after = v.loop ? 0 : (c.sustainFrom() != AudioClip::kNoSustain ? c.sustainFrom() : n - 1);
  for (size_t i = 0; i < frames; ++i) {
    if (v.pos >= len && !Wrap(v, c)) return v.active = false;
    if (v.held > 0 && static_cast<float>(++v.held) > AudioClip::kMaxSustain * static_cast<float>(m_rate) &&
        v.fadeStep == 0)
      v.fadeStep = -v.fade / (kHeldFadeOut * static_cast<float>(m_rate));  // held too long: let go
    size_t a = static_cast<size_t>(v.pos);
    size_t b = a + 1 < n ? a + 1 : after;
    float f = static_cast<float>(v.pos - static_cast<double>(a));
    float l, r;
    if (stereo) {
      l = static_cast<float>(pcm[2 * a]) + (static_cast<float>(pcm[2 * b]) - static_cast<float>(pcm[2 * a])) * f;
      r = static_cast<float>(pcm[2 * a + 1]) +
          (static_cast<float>(pcm[2 * b + 1]) - static_cast<float>(pcm[2 * a + 1])) * f;
    } else {
      l = r = static_cast<float>(pcm[a]) + (static_cast<float>(pcm[b]) - static_cast<float>(pcm[a])) * f;
    }
    if (v.gain != v.gainTarget) {
      float d = v.gainTarget - v.gain;
      // Snaps to the target within one step so the ramp ends exactly. At 44100 a step is 1/441, so
      // 0 to 1 takes 10 ms and 0 to 4 takes 40.
      v.gain = std::fabs(d) <= gainStep ? v.gainTarget : v.gain + (d > 0 ? gainStep : -gainStep);
    }
    if (v.fadeStep != 0) {
      v.fade += v.fadeStep;
      if (v.fade >= 1) {
        v.fade = 1;
        v.fadeStep = 0;
      } else if (v.fade <= 0) {
        return v.active = false;
      }
    }
    float g = v.gain * v.fade * kScale;
    out[2 * i] += l * g * v.panL;
    out[2 * i + 1] += r * g * v.panR;
    v.pos += step;
  }
  return true;
}

void Mixer::Mix(float* stereo, size_t frames) {
  std::memset(stereo, 0, frames * 2 * sizeof(float));
  std::lock_guard lock(m_mutex);
  for (auto& [id, s] : m_sources) {
    // The result is not needed here, as active records the end. Finished one-shots stay in the
    // list, skipped by Render, until PlayOneShot or Stop clears them.
    Render(s.main, stereo, frames);
    if (!s.main.active && !s.main.loop) s.main.pos = 0;
    for (Voice& v : s.shots) Render(v, stereo, frames);
  }
  std::erase_if(m_fading, [&](Voice& v) { return !Render(v, stereo, frames); });
  m_bus.Process(stereo, frames);
}

}  // namespace qv
