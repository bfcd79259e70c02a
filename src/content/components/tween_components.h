// The small self-running movement components that figures carry (attached by their templates)
// or that the game adds at run time (the orbit, the spinner, the fan swing). Each reads its
// public settings when it starts and then runs an endless movement made of chained tweens or a
// per-frame step. Settings are public fields with the game's defaults; a template may
// override them. Bone targets are kept as paths below the component's object, so a copy of a
// template moves its own bones.
//
// Disabling a per-frame member stops it; tweens already running go on (the defeat flow kills
// the figure's tweens itself).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace qv {

class GameObject;
class Rigidbody;
class Transform;

// Finds a transform by a path below `from` ("" is `from` itself).
Transform* FindBelow(Transform& from, const std::string& path);
// Switches off the clip player (and keeps it off) under `t`, so tweens alone move the bones.
void DisableClips(Transform& t);

class Rotate_the_object final : public ComponentOf<Rotate_the_object> {
 public:
  float Rotation_X = 0, Rotation_Y = 20, Rotation_Z = 0;  // degrees per second about its own axes
  bool _isPause = false;
  void Update() override;
  bool WantsUpdate() const override { return true; }
};

class Rotate_ougi final : public ComponentOf<Rotate_ougi> {
 public:
  float Rotation_X = 0, Rotation_Y = 30, Rotation_Z = 0;  // swing amplitude, degrees
  float half_time = 1.5f;
  void Start() override;

 private:
  void Swing(int leg);
  Vec3 m_start{};
};

class Anime_fanneru final : public ComponentOf<Anime_fanneru> {
 public:
  std::string _path = "Wepon/SchoolChair";
  int _countAutoCalc = 1;
  float _distanceX = 0.6f, _distanceY = 0.7f, _time = 1.5f, _scale = 0.8f;
  std::vector<Ref<Transform>> _ta;
  std::vector<Ref<Rigidbody>> _rigidbodyArray;
  std::vector<TweenRef> _tweenArray;
  Ref<Transform> _rotateParent_t;
  TweenRef _tw;
  void Start() override;
  // Releases the orbiters under `t0`: they leave their turning parents and fly off physically.
  void End(Transform* t0);
  bool Ended() const { return m_ended; }

 private:
  bool m_ended = false;
};

class Anime_bird_guruguru final : public ComponentOf<Anime_bird_guruguru> {
 public:
  std::string _head_t, _tail_t;  // bone paths
  float _rot = 90, _time = 0.5f;
  void Start() override;
};

class Anime_gakugaku final : public ComponentOf<Anime_gakugaku> {
 public:
  float _ty = 1;
  int _intervalFrame = 3;
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  int m_frames = 0;
  bool m_up = true;
};

class Anime_gatai final : public ComponentOf<Anime_gatai> {
 public:
  std::string _before_path = "Avatar/animal_rabbit_gray";
  float _beforeScale = 4;
  std::string _after_path = "Avatar/animal_chicken";
  float _afterScale = 2.5f;
  float _ty = 0.8f;
  void Start() override;
  Ref<GameObject> _parent, _after;  // "GataiParent" and the giant that comes out of it
};

class Anime_getan final : public ComponentOf<Anime_getan> {
 public:
  std::string _t;  // target path ("" = this object)
  float _ty = 1;
  int _intervalFrame = 3;
  bool _isAnime = true, _isHip = false;
  void Start() override;
  void Update() override;
  void OnDisable();
  bool WantsUpdate() const override { return true; }

 private:
  Ref<Transform> m_target;
  bool m_raised = false;
};

class Anime_hikou final : public ComponentOf<Anime_hikou> {
 public:
  void Start() override;

 private:
  void Chain(int i);
  std::vector<Ref<Transform>> m_all;
};

class Anime_kubihuri final : public ComponentOf<Anime_kubihuri> {
 public:
  std::string _neck_t;  // bone path ("" = this object)
  float _rot = 30, _time = 0.5f;
  void Start() override;
};

class Anime_move_heri final : public ComponentOf<Anime_move_heri> {
 public:
  float _timeRate = 1, _tx = 1, _ty = 0.5f;
  void Start() override;

 private:
  void Next();
  Vec3 m_start{};
};

class Anime_move_ouhuku final : public ComponentOf<Anime_move_ouhuku> {
 public:
  std::string _bone_rot_t, _bone_moveX_t;
  float _min_rotX = -30, _max_rotX = 30, _min_rotY = 60, _max_rotY = 120, _min_x = -3, _max_x = 10;
  std::vector<float> _times{1, 0.5f};
  int _count_interval = 4;
  int _count = 0, _times_i = 0, _countState = 0;
  void Start() override;

 private:
  void Step();
  Vec3 m_startPos{};
  Quat m_startRot{};
  float m_x = 0, m_rotX = 0, m_rotY = 0;
};

class Anime_muscle final : public ComponentOf<Anime_muscle> {
 public:
  float _n = 0.8f, _time = 0.5f;
  void Start() override;
};

class Anime_noParentScale final : public ComponentOf<Anime_noParentScale> {
 public:
  void Start() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }

 private:
  Vec3 m_world{1, 1, 1};
  bool m_started = false;
};

class Anime_ouhukuY final : public ComponentOf<Anime_ouhukuY> {
 public:
  std::string _t;  // target path ("" = this object)
  float _dy = 3, _time = 0.5f;
  void Start() override;

 private:
  void Leg(bool up);
};

class Anime_random final : public ComponentOf<Anime_random> {
 public:
  float _startSec = 1;
  std::vector<std::string> _states{"idle", "walk", "run", "atk"};
  float _fadeSec = 0.1f;
  void Start() override;

 private:
  void Next();
};

class Anime_taiatari final : public ComponentOf<Anime_taiatari> {
 public:
  std::string _t;  // target path ("" = this object)
  float _backZ = 0, _frontZ = -9;
  float _hiki_sec = 2, _hiki_delay = 1.5f, _attack_sec = 0.6f, _attack_delay = 0.8f;
  void Start() override;

 private:
  void Round();
};

class Anime_zanzoou final : public ComponentOf<Anime_zanzoou> {
 public:
  float _interval_x = 1;
  int _zanzouCount = 2, _intervalFrame = 3;
  void Start() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }
  int Counter() const { return m_counter; }

 private:
  float m_startX = 0;
  int m_frames = 0, m_counter = 0, m_interval = 3;
};

}  // namespace qv
