// Fields of the controller that belong to time away: the background flag, the return reward on
// offer, the scene objects of the offer, and the notification channel and schedule table.
// Data only; the operations are in absence/absence_ops.inc.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/animation.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace qv {

struct AbsenceState {
  bool _isSuspended = false;       // the game is in the background
  int64_t _last_rewardCoin = 0;    // base return reward on offer and not paid; 0 = none pending
  float _lastCheckLoguboTime = 0;  // engine s of the last resume check
  bool _isCanvasContinue = false;  // the continue offer was hidden for the return reward
  Ref<GameObject> _preDialog;      // a message dialog hidden while the video result shows
  Ref<GameObject> _yorokobi_gumi;  // the three cheering figures behind the offer
  Ref<Animation> _yorokobi_anime_1, _yorokobi_anime_2, _yorokobi_anime_3;
  // Where the figures stand behind the offer; the gem reward moves them out of sight and back
  // by a world position of its own, so each offer puts them home again.
  Vec2 _yorokobi_home{};
  Ref<GameObject> _dialogLoginBonuse, _dialogLoginBonuseComp;  // offer and video result dialogs

  // Notifications: seconds after suspending, 10 min to about 100 days.
  static constexpr std::array<int32_t, 19> _notificationSecArray{
      600,     3600,    10800,   28800,   43200,   86400,   180000,  270000,  446400, 622800,
      1231200, 1926000, 2880000, 3834000, 4788000, 5742000, 6696000, 7650000, 8604000};
  std::string _notification_channel_id;  // the app's package identifier
  static constexpr std::string_view _notice_en_str = " coins earned!";
  static constexpr std::string_view _notice_jp_str = "コイン貯まったよ！";
  bool _isNotifyPollerAdded = false;
};

}  // namespace qv
