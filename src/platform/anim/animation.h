// Animation: the clip player of a figure. Named states, each playing a keyframe clip of bone
// rotations (Euler degrees on bones found by name below the object) and an optional root bob;
// play, cross-fade, per-state speed and length. Sampling happens in the component pass.
// Clips are shared and immutable; a figure copied from a template shares them. A clip can be
// added under a state name of its own ("nowAnime"), so one state can play many clips in turn.
//
// Bones that an earlier state moved and the current one does not are eased back to their rest
// pose during the cross-fade, so a pose never leaks from one motion into the next.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace qv {

class Transform;

struct AnimKey {
  float t = 0;   // seconds
  Vec3 euler{};  // local rotation, degrees
};

struct BoneTrack {
  std::string bone;           // object name below the animated object
  std::vector<AnimKey> keys;  // sorted by t; at least one
};

struct AnimClip {
  std::string name;
  float length = 1;  // seconds
  bool loop = true;
  std::vector<BoneTrack> tracks;
  std::vector<AnimKey> rootOffset;  // optional: local position offset of the "Root" bone (euler = xyz)
};

class Animation final : public ComponentOf<Animation> {
 public:
  Animation() = default;
  // A copy (a figure made from a template) plays the same states on its own bones: the bone
  // cache, which points at the original's objects, is not copied.
  Animation(const Animation& o);
  // Adds `clip` as state `state` (the clip's own name when empty), replacing a state of that name.
  void AddClip(std::shared_ptr<const AnimClip> clip, std::string_view state = {});
  void RemoveClip(std::string_view state);
  bool HasState(std::string_view state) const { return m_clips.count(state) > 0; }
  // The clip behind a state, or null.
  const AnimClip* StateClip(std::string_view state) const;
  // Length of the state's clip in seconds (0 when missing).
  float StateLength(std::string_view state) const;
  void SetSpeed(std::string_view state, float speed);
  float Speed(std::string_view state) const;
  // Starts the state from its beginning; false when it does not exist.
  bool Play(std::string_view state);
  // Blends from the current pose to the state over `fade` seconds.
  bool CrossFade(std::string_view state, float fade);
  void Stop() { m_current.reset(); }
  bool IsPlaying() const { return m_current != nullptr; }
  // The state last started (empty when stopped).
  const std::string& CurrentState() const;
  // Seconds into the current state (speed applied).
  float StateTime() const { return m_time; }
  size_t StateCount() const { return m_clips.size(); }

  void Update() override;
  bool WantsUpdate() const override { return true; }

  // A track's rotation at `t` seconds: keys eased in and out between them, held past the ends.
  static Vec3 Sample(const std::vector<AnimKey>& keys, float t);

 private:
  struct BoneRef {
    Ref<Transform> t;
    Quat rest;
    Quat from;              // pose when the fade began
    bool hasFrom = false;   // the bone was there when the fade began
    bool animated = false;  // the current clip has a track for it
  };
  Transform* Bone(const std::string& name);
  // Resolves the current clip's tracks to bone entries once (names looked up in the bone cache
  // per track and frame were most of the sampling's cost); again when the clip or the cache
  // changed.
  void LearnTracks();

  std::map<std::string, std::shared_ptr<const AnimClip>, std::less<>> m_clips;
  std::map<std::string, float, std::less<>> m_speeds;
  std::shared_ptr<const AnimClip> m_current;
  std::string m_currentState;
  float m_time = 0;
  float m_fade = 0, m_fadeTime = 0;
  Vec3 m_rootFrom{};       // root offset when the fade began
  bool m_settled = false;  // the untouched bones are back at rest
  bool m_hasRootRest = false;
  Vec3 m_rootRest{};
  std::map<std::string, BoneRef, std::less<>> m_bones;  // entries are never removed
  // The entry of each track of m_tracksOf, in track order, and of "Root"; valid while the clip
  // is current and the cache has m_bonesKnown entries.
  std::vector<BoneRef*> m_trackBones;
  BoneRef* m_rootBone = nullptr;
  std::shared_ptr<const AnimClip> m_tracksOf;
  size_t m_bonesKnown = 0;
};

}  // namespace qv
