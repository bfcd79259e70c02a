/*
 * Sets up an AudioClip for each cue and each track, with lengths fixed now and samples made later
 * by callbacks. m_clips, m_music and m_claimed share one index, cues first and tracks after, so
 * the constructor has to grow them in step. WarmUp starts workers on Work, which serves wanted
 * clips before it moves m_next along; a track goes through PrepareMusic and MusicSamples under a
 * cache key built from Identity. The track callbacks hold this and raw Music pointers, so Stop
 * must join the workers before the members go.
 */
#include "content/sound/sound_bank.h"

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "content/sound/cue_mix.h"
#include "content/sound/mastering.h"
#include "content/sound/recipes.h"
#include "content/sound/track_names.h"
#include "content/sound/tracks.h"
#include "platform/audio/score.h"
#include "platform/log.h"

namespace qv::sound {

namespace {

// Bump when the renderer or the mastering changes what a score sounds like.
constexpr const char* kRenderVersion = "music-2";  // 2: a synthesiser of its own per track

// Appends the value's raw bytes in the machine's own order, so it suits plain numbers; a
// std::string would leave its internals here, not its text.
template <class T>
void Put(std::string& s, T v) {
  s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Everything a track's rendering depends on, as bytes.
std::string Identity(const Track& t, double targetLufs) {
  std::string s = kRenderVersion;
  Put(s, kMusicRate);
  Put(s, targetLufs);
  std::string font = ScoreSoundFont();
  // A new size or modification time under the same path gives a new key; when stat fails, the path
  // alone goes in.
  struct stat st {};
  if (!font.empty() && stat(font.c_str(), &st) == 0) {
    Put(s, static_cast<int64_t>(st.st_size));
    Put(s, static_cast<int64_t>(st.st_mtime));
  }
  s += font;
  Put(s, t.score.seconds);
  Put(s, t.score.tail);
  for (const ScorePart& p : t.score.parts) {
    // A new score field that affects the sound has to be added to these lists too, or old cache
    // entries would still match.
    for (int v : {p.channel, p.program, p.pan, p.volume, p.reverb, p.chorus}) Put(s, v);
  }
  for (const ScoreNote& n : t.score.notes) {
    Put(s, n.time);
    Put(s, n.duration);
    for (int v : {n.channel, n.key, n.velocity}) Put(s, v);
  }
  return s;
}

// Takes the playback gain back out in decibels: a factor of 1.2 is +1.58 dB, so with no lift the
// track is mastered to -21.58 LUFS; 0.7 is -3.10 dB and gives -16.90.
double TargetOf(const Track& t) { return kMusicLufs + t.lift - 20 * std::log10(PlaybackFactor(t.name)); }

size_t FramesOfTrack(const Track& t) { return static_cast<size_t>(t.score.seconds * kMusicRate + 0.5); }

// A cue's stand-in: a soft 70 ms blip, pitched by the cue's name so that cues stay apart.
std::vector<int16_t> StandIn(const std::string& name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  // The hash puts the pitch between 500 and 1199 Hz, the same in every run; two names can still
  // meet on one pitch.
  const float hz = 500.0f + static_cast<float>(h % 700);
  const size_t n = static_cast<size_t>(0.07f * synth::kRate);
  std::vector<int16_t> v(n);
  for (size_t i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / synth::kRate;
    float env = std::min(1.0f, t / 0.004f) * std::exp(-t / 0.02f);
    v[i] = static_cast<int16_t>(9000.0f * env * std::sin(6.2831853f * hz * t));
  }
  return v;
}

}  // namespace

namespace {
// Stays null until Shared has run, so StopShared never builds a bank just to stop it.
std::atomic<SoundBank*> g_shared{nullptr};
}  // namespace

SoundBank& SoundBank::Shared() {
  static SoundBank bank;
  g_shared.store(&bank, std::memory_order_release);
  return bank;
}

void SoundBank::StopShared() {
  if (SoundBank* bank = g_shared.load(std::memory_order_acquire)) bank->Stop();
}

SoundBank::SoundBank(std::string cacheDir) : m_cache(std::move(cacheDir)) {
  for (const Recipe& r : CueRecipes()) {
    const CueMix mix = CueMixOf(r.name);
    auto render = [r, mix] {
      synth::Buffer b(r.seconds, r.loop);
      r.draw(b);
      return MixCue(synth::Finish(b, 0.85f), synth::kRate, mix);
    };
    m_clips.push_back(
        std::make_unique<AudioClip>(r.name, synth::kRate, synth::FramesOf(r.seconds), render, mix.width > 0 ? 2 : 1));
    m_standIns.push_back(std::make_unique<AudioClip>(r.name + " (stand-in)", synth::kRate,
                                                     static_cast<size_t>(0.07f * synth::kRate),
                                                     [name = r.name] { return StandIn(name); }));
    m_clips.back()->SetStandIn(m_standIns.back().get());
    if (r.sustain >= 0) m_clips.back()->SetSustainFrom(synth::FramesOf(r.sustain));
    m_music.push_back(nullptr);
  }
  const std::vector<Track>& tracks = MusicTracks();
  for (size_t i = 0; i < tracks.size(); ++i) {
    auto m = std::make_unique<Music>();
    m->track = i;
    // The heap object stays put when m_music grows, so the callback below can keep this pointer.
    Music* mp = m.get();
    m_music.push_back(std::move(m));
    m_clips.push_back(std::make_unique<AudioClip>(
        tracks[i].name, kMusicRate, FramesOfTrack(tracks[i]), [this, mp] { return MusicSamples(*mp); }, 2));
  }
  for (auto& c : m_clips) {
    m_byName.emplace(c->name(), c.get());
    m_claimed.push_back(std::make_unique<std::atomic<bool>>(false));
  }
}

SoundBank::~SoundBank() { Stop(); }

// May run again later, as a joined thread is no longer joinable. A worker in the middle of a clip
// finishes it first.
void SoundBank::Stop() {
  m_stop = true;
  m_wake.notify_all();
  for (auto& w : m_workers) {
    if (w.joinable()) w.join();
  }
}

const AudioClip* SoundBank::Clip(std::string_view name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

// Made on first use: it needs the SoundFont's name, which opens the sound module.
const std::string& SoundBank::KeyOf(Music& m) {
  std::call_once(m.keyOnce, [&m] {
    const Track& t = MusicTracks()[m.track];
    m.key = RenderCache::Key(t.name, Identity(t, TargetOf(t)));
  });
  return m.key;
}

std::vector<int16_t> SoundBank::MusicSamples(Music& m) {
  const Track& t = MusicTracks()[m.track];
  const size_t samples = 2 * FramesOfTrack(t);
  const std::string& key = KeyOf(m);
  std::vector<int16_t> pcm;
  if (m_cache.Load(key, samples, &pcm)) {
    m.prepared = true;
    return pcm;
  }
  auto t0 = std::chrono::steady_clock::now();
  std::string why;
  std::vector<float> raw = RenderScore(t.score, kMusicRate, &why);
  // A track that fails still counts as prepared, otherwise it could hold Ready at false for good.
  if (raw.empty()) {
    LogLine("sound: the track " + t.name + " does not render: " + why);
    m.prepared = true;
    return {};
  }
  pcm = MasterLoop(std::move(raw), FramesOfTrack(t), kMusicRate, TargetOf(t));
  m_renderMicros +=
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
  m_cache.Store(key, pcm);
  m.prepared = true;
  return pcm;
}

bool SoundBank::PrepareMusic(Music& m) {
  const Track& t = MusicTracks()[m.track];
  const std::string& key = KeyOf(m);
  if (m_cache.Has(key, 2 * FramesOfTrack(t))) return m.prepared = true;
  // Rendered and written to the cache; kept in memory only when there is no cache to read back.
  std::vector<int16_t> pcm = MusicSamples(m);
  // False means the track has samples but no cache entry, which tells Work to keep it in memory.
  return m_cache.Has(key, pcm.size()) || pcm.empty();
}

void SoundBank::WarmUp() {
  if (m_started.exchange(true)) return;
  for (auto& s : m_standIns) s->Samples();
  for (int i = 0; i < 2; ++i) m_workers.emplace_back([this] { Work(); });
}

void SoundBank::Work() {
  while (!m_stop) {
    // What a player is waiting for comes first.
    bool did = false;
    for (size_t k = 0; k < m_clips.size() && !m_stop; ++k) {
      AudioClip& c = *m_clips[k];
      // The exchange comes last, so a clip is claimed only when it is due, and by one worker;
      // claims are not given back.
      if (c.Wanted() && !c.IsRendered() && !m_claimed[k]->exchange(true)) {
        c.Samples();
        did = true;
      }
    }
    if (did) continue;
    // Hands each index to one worker, cues before tracks. Past the end it goes on counting and the
    // thread falls through to the wait.
    size_t k = m_next.fetch_add(1);
    if (k < m_clips.size()) {
      if (!m_music[k]) {
        m_clips[k]->Samples();
      } else if (!m_clips[k]->IsRendered() && !PrepareMusic(*m_music[k]) && !m_claimed[k]->exchange(true)) {
        m_clips[k]->Samples();  // no cache folder: keep it in memory
      }
      continue;
    }
    // Stop is what notifies m_wake; a newly wanted clip is found by looking again every 15 ms.
    std::unique_lock lock(m_wakeMutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(15));
  }
}

bool SoundBank::Ready() const {
  for (size_t k = 0; k < m_clips.size(); ++k) {
    if (m_clips[k]->IsRendered()) continue;
    if (!m_music[k] || !m_music[k]->prepared) return false;
  }
  return true;
}

}  // namespace qv::sound
