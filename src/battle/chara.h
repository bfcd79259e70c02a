// Chara: one figure on stage. The enemy `_nowEnemy` carries the battle's hit points and flags
// and is reused for every enemy: each composition replaces the model under it. The view's own
// object is the stage anchor the entrance and the throw move (turned to face the camera); the
// model `_m` hangs below it. Chara loads the model, finds its face, hips and renderers, plays
// named motions on its clip player, changes expressions through blend shapes and switches the
// ragdoll (presentation/chara.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace qv {

class Animation;
class Anime_random;
class BlendShapes;
class GameObject;
class MeshRenderer;
class RagdollController;
class Transform;

class Chara final : public ComponentOf<Chara> {
 public:
  int64_t _hp = 0;
  int64_t _hp_max = 10;
  int64_t _lv = 1;
  bool _isDead = false;
  bool _isNoDmgMotion = false;  // damage plays no reaction motion
  bool _isNextMotion = false;   // the low-hp motion change already happened
  float _scale = 1;             // the model's own x scale at load
  float _defo_z = 0;            // resting z of the figure
  float _posHosei_z = 0;        // z correction of the figure's look
  std::string _stateName;       // the state last asked for
  std::string _anime_label;     // while set, requests play this state instead
  std::string _nowState;        // the one-shot state being waited for (empty: none)
  int _faceIndex = 0;
  TweenRef _faceTween;

  std::string _path;
  Ref<GameObject> _m, _fbx;
  Ref<Transform> _t, _fbx_t, _hip_t;
  Ref<Animation> _anime;
  Ref<Anime_random> _Anime_random;
  Ref<BlendShapes> _smr_face;
  std::vector<Ref<MeshRenderer>> _smra;
  Ref<RagdollController> _RagdollController;

  static inline const std::string _face_str = "_face_";
  static inline const std::string _idle_str = "idle";

  // Replaces the model by a copy of the template at `path`, placed under this view at `pos`.
  // False when the template is missing (the previous model is gone either way).
  bool Init(std::string_view path, Vec3 pos, Vec3 rot, bool isMan, bool isPlayer);
  void InitMotion(bool isMan);
  void SetMotion(std::string_view key, bool isSetLabel = false, bool isOnce = false, float fadeSec = 0.1f,
                 std::function<void()> callBack = nullptr);
  void SetFace(std::string_view type);
  void Reset();
  void Visible(bool isVisible);
  // The first material whose name contains "_face_", of the last renderer that has one.
  struct Material* FaceMaterial() const;

 private:
  int m_onceSerial = 0;
};

}  // namespace qv
