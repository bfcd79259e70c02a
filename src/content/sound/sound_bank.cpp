/*
 * Wraps each recipe in a clip whose name and length are known at once, with a closure that draws
 * and finishes the samples. The vector owns the clips and the map points to them; both are filled
 * here in the constructor and then only read.
 */
#include "content/sound/sound_bank.h"

#include "content/sound/recipes.h"

namespace qv::sound {

SoundBank& SoundBank::Shared() {
  static SoundBank bank;
  return bank;
}

SoundBank::SoundBank() {
  auto add = [this](const Recipe& r, float peak) {
    auto render = [r, peak] {
      synth::Buffer b(r.seconds, r.loop);
      r.draw(b);
      return synth::Finish(b, peak);
    };
    m_clips.push_back(std::make_unique<AudioClip>(r.name, synth::kRate, synth::FramesOf(r.seconds), render));
    m_byName.emplace(r.name, m_clips.back().get());
  };
  for (const Recipe& r : CueRecipes()) add(r, 0.85f);
  for (const Recipe& r : MusicRecipes()) add(r, 0.6f);
}

SoundBank::~SoundBank() {
  m_stop = true;
  for (auto& w : m_workers) w.join();
}

const AudioClip* SoundBank::Clip(std::string_view name) const {
  auto it = m_byName.find(name);
  return it == m_byName.end() ? nullptr : it->second;
}

void SoundBank::WarmUp() {
  if (m_started.exchange(true)) return;
  for (int i = 0; i < 2; ++i)
    m_workers.emplace_back([this] {
      // Each index goes to one worker. The stop flag is checked before claiming, so a clip under
      // way is finished.
      for (size_t k; !m_stop && (k = m_next.fetch_add(1)) < m_clips.size();) m_clips[k]->Samples();
    });
}

bool SoundBank::Ready() const {
  for (auto& c : m_clips)
    if (!c->IsRendered()) return false;
  return true;
}

}  // namespace qv::sound
