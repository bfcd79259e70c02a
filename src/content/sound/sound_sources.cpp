/*
 * Creates four AudioSource objects under one "Audio" parent; the first letter of the name picks
 * the music player, so another name starting with B would loop and crossfade too.
 */
#include "content/sound/sound_sources.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace qv {

void BuildSoundSources(Scene& s) {
  GameObject* audio = GameObject::Create(s, "Audio");
  for (const char* name : {"BGM", "SE", "Tap", "Lv"}) {
    GameObject* o = GameObject::Create(s, name, &audio->transform());
    auto* src = o->AddComponent<AudioSource>();
    src->SetLoop(name[0] == 'B');
    if (name[0] == 'B') src->SetCrossfade(0.2f);  // track changes between screens blend
  }
}

}  // namespace qv
