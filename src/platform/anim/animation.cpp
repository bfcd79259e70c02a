/*
 * Plays keyframe clips on a figure by writing local bone rotations, and the position of "Root",
 * once per Update. CrossFade, which Play also uses, records the present pose and makes a clip
 * current; Update then advances the time, samples the clip and blends from the recorded pose.
 * Bones are found by name once and cached with their rest rotation, and clip rotations apply on
 * top of that rest. LearnTracks ties the clip's tracks to cache entries, and Update repeats it
 * when the clip or the cache size changes.
 */
#include "platform/anim/animation.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine.h"
#include "platform/scene/game_object.h"

namespace qv {

// Fade progress is not copied either, so a copy taken during a fade plays its clip at full weight.
Animation::Animation(const Animation& o)
    : ComponentOf<Animation>(o),
      m_clips(o.m_clips),
      m_speeds(o.m_speeds),
      m_current(o.m_current),
      m_currentState(o.m_currentState),
      m_time(o.m_time) {}

// Replacing the clip of the running state swaps it in place and keeps m_time; Update notices the
// new pointer and relearns the tracks.
void Animation::AddClip(std::shared_ptr<const AnimClip> clip, std::string_view state) {
  if (!clip) return;
  std::string name = state.empty() ? clip->name : std::string(state);
  if (m_currentState == name) m_current = clip;
  m_clips[name] = std::move(clip);
}

// Removing the current state stops playback and leaves the bones as they were last posed. The
// state's speed stays stored and applies again if the name is added later.
void Animation::RemoveClip(std::string_view state) {
  auto it = m_clips.find(state);
  if (it == m_clips.end()) return;
  if (m_currentState == state) {
    m_current.reset();
    m_currentState.clear();
  }
  // Erases by iterator because `state` may be a view of m_currentState, which has just been
  // cleared.
  m_clips.erase(it);
}

const AnimClip* Animation::StateClip(std::string_view state) const {
  auto it = m_clips.find(state);
  return it == m_clips.end() ? nullptr : it->second.get();
}

float Animation::StateLength(std::string_view state) const {
  auto it = m_clips.find(state);
  return it == m_clips.end() ? 0 : it->second->length;
}

void Animation::SetSpeed(std::string_view state, float speed) { m_speeds[std::string(state)] = speed; }

float Animation::Speed(std::string_view state) const {
  auto it = m_speeds.find(state);
  return it == m_speeds.end() ? 1 : it->second;
}

// With no fade the next Update works at full weight, which also puts bones without a track
// straight back to rest. An unknown state changes nothing.
bool Animation::Play(std::string_view state) {
  if (!CrossFade(state, 0)) return false;
  m_fade = 0;
  return true;
}

bool Animation::CrossFade(std::string_view state, float fade) {
  auto it = m_clips.find(state);
  if (it == m_clips.end()) return false;
  // Learn the new clip's bones first, so their pose at the start of the fade is known.
  for (const BoneTrack& track : it->second->tracks) Bone(track.bone);
  // Covers every cached bone, not just the new clip's, so that bones moved by earlier clips have a
  // pose to ease back from.
  for (auto& [bone, ref] : m_bones) {
    Transform* t = ref.t.get();
    ref.hasFrom = t != nullptr;
    if (t) ref.from = t->LocalRotation();
  }
  if (Transform* root = Bone("Root")) {
    // Rest is taken only once, before this component first moves the root; a later reading could
    // include a clip's offset and the figure would drift.
    if (!m_hasRootRest) {
      m_rootRest = root->LocalPosition();
      m_hasRootRest = true;
    }
    m_rootFrom = root->LocalPosition();
  }
  m_current = it->second;
  m_currentState = it->first;
  m_time = 0;
  m_fade = std::max(0.0f, fade);
  m_fadeTime = 0;
  m_settled = false;
  return true;
}

const std::string& Animation::CurrentState() const {
  static const std::string none;
  return m_current ? m_currentState : none;
}

// The search starts at the object itself and the first match wins. A name that is not found is
// cached as well, so it is searched for only once, and a bone attached later under that name is
// not picked up.
Transform* Animation::Bone(const std::string& name) {
  auto it = m_bones.find(name);
  if (it != m_bones.end()) return it->second.t.get();
  // Depth-first search by name below this object, inactive ones included.
  std::function<Transform*(Transform*)> find = [&](Transform* t) -> Transform* {
    if (t->gameObject()->Name() == name) return t;
    for (int i = 0; i < t->ChildCount(); ++i)
      if (Transform* r = find(t->GetChild(i))) return r;
    return nullptr;
  };
  Transform* t = find(&transform());
  BoneRef& ref = m_bones[name];
  ref.t = Ref<Transform>(t);
  ref.rest = t ? t->LocalRotation() : Quat{};
  return t;
}

void Animation::LearnTracks() {
  m_trackBones.clear();
  for (const BoneTrack& track : m_current->tracks) {
    Bone(track.bone);
    // Pointers into a std::map survive later insertions, so they hold as long as no entry is
    // erased.
    m_trackBones.push_back(&m_bones.find(track.bone)->second);
  }
  for (auto& [bone, ref] : m_bones) {
    ref.animated = false;
    for (const BoneTrack& track : m_current->tracks) ref.animated = ref.animated || track.bone == bone;
  }
  auto root = m_bones.find("Root");
  m_rootBone = root == m_bones.end() ? nullptr : &root->second;
  m_tracksOf = m_current;
  m_bonesKnown = m_bones.size();
}

Vec3 Animation::Sample(const std::vector<AnimKey>& keys, float t) {
  if (keys.empty()) return {};
  if (t <= keys.front().t) return keys.front().euler;
  for (size_t i = 1; i < keys.size(); ++i)
    if (t <= keys[i].t) {
      const AnimKey& a = keys[i - 1];
      const AnimKey& b = keys[i];
      float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 1;
      u = u * u * (3 - 2 * u);  // smooth in and out between keys
      // Angles blend per component, not the short way round: from 350 to 10 degrees the midpoint
      // is 180. For the easing, keys at 0 and 2 s sampled at 0.5 s give u = 0.25, which becomes
      // 0.0625 * 2.5 = 0.156.
      return Vec3::Lerp(a.euler, b.euler, u);
    }
  return keys.back().euler;
}

void Animation::Update() {
  if (!m_current) return;
  float dt = engine().time.deltaTime;
  m_time += dt * Speed(m_currentState);
  // The lower bound keeps fmod from dividing by zero for a clip of no length.
  float len = std::max(1e-3f, m_current->length);
  // A loop wraps only the sampling time, so 5 s into a 2 s clip samples at 1 s while m_time stays
  // 5. A clip that does not loop holds its last pose and still counts as playing.
  float t = m_current->loop ? std::fmod(m_time, len) : std::min(m_time, len);
  float w = 1;
  if (m_fade > 0) {
    // The fade runs on plain frame time, unaffected by the state's speed.
    m_fadeTime += dt;
    w = std::min(1.0f, m_fadeTime / m_fade);
  }
  auto blend = [&](const BoneRef& ref, Transform* b, Quat target) {
    if (w < 1 && ref.hasFrom) target = Quat::Slerp(ref.from, target, w);
    b->SetLocalRotation(target);
  };
  // Must come before the loop below, which pairs tracks and m_trackBones by index.
  if (m_current != m_tracksOf || m_bones.size() != m_bonesKnown) LearnTracks();
  const std::vector<BoneTrack>& tracks = m_current->tracks;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const BoneRef& ref = *m_trackBones[i];
    if (Transform* b = ref.t.get()) blend(ref, b, ref.rest * Quat::FromEuler(Sample(tracks[i].keys, t)));
  }
  // Bones the current clip leaves alone go back to rest (only while fading: after it they are there).
  if (!m_settled)
    for (auto& [bone, ref] : m_bones) {
      Transform* b = ref.t.get();
      if (b && !ref.animated) blend(ref, b, ref.rest);
    }
  Transform* root = !m_hasRootRest ? nullptr : m_rootBone ? m_rootBone->t.get() : Bone("Root");
  if (root) {
    Vec3 off = m_current->rootOffset.empty() ? m_rootRest : m_rootRest + Sample(m_current->rootOffset, t);
    root->SetLocalPosition(w < 1 ? Vec3::Lerp(m_rootFrom, off, w) : off);
  }
  // Set after the loop above, so the frame that reaches full weight still writes the exact rest
  // pose.
  m_settled = w >= 1;
  // A one-shot clip ends its fade with it: at speed 1, a 0.2 s clip under a 0.5 s fade finishes
  // near weight 0.4, and the next Update uses 1.
  if (!m_current->loop && m_time >= len) m_fade = 0;
}

}  // namespace qv
