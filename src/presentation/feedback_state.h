// Fields of the controller that belong to the floating feedback: the live-text pool, the replace
// ring and the parents of floating texts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace qv {

class Camera;

struct FeedbackState {
  static constexpr std::string_view _Prefab_TxtParam = "Prefab/TxtParam";
  static constexpr std::string_view _kaihi_str = "kaihi";
  // The tap shot; the developer button "BtnDebugShellType" switches it to "Prefab/heart_2022_04_real".
  static inline std::string_view _Prefab_BallBullet_str = "Prefab/heart_2022_04";
  static constexpr std::string_view _Prefab_BallBullet_y_str = "Prefab/heart_2022_04_gold";
  static constexpr std::string_view _Prefab_BallBullet_y2_str = "Prefab/heart_2022_04_yellow";
  static constexpr int _txtAnimeArray_len = 100;

  Ref<Transform> _CanvasGameAnimeTxt_t;                            // battle texts, over the 3D view
  Ref<Transform> _CanvasUIAnimeTxt_t;                              // every other floating text
  Ref<GameObject> _CanvasTxtAnimeInfo;                             // information texts
  std::array<Ref<GameObject>, _txtAnimeArray_len> _txtAnimeArray;  // register of live texts
  int _txtAnimeArray_i = 0;
  std::array<Ref<GameObject>, 10> _txtExistArray;  // at most ten replace-target texts
  int _txtExistCount = 0;
  double _lastKaihiSeTime = -1;
  Ref<GameObject> _effect2DPanel;                            // full-screen 2D layer of coin bursts
  double _lastCoinZakuTime = -1;                             // when the last coin image of a thinned burst was made
  Ref<GameObject> _EffectGokou, _EffectMoney, _EffectPaper;  // held effects until their End
  Ref<GameObject> _CanvasWhite;                              // the full-screen white fade
  TweenRef _hitKick;                                         // the battle camera's kick of a critical hit
  Vec3 _hitKickHome{};                                       // the camera's own turn, which a kick returns to
  TweenRef _fovTween;                                        // the battle camera's pull-back or push-in
  float _fovHome = 0;                                        // its own field of view (0: not read yet)
};

}  // namespace qv
