// Fields of the controller that belong to advertising: the ad objects and the loading, retry
// and spacing marks of banner, interstitial and rewarded video. Data only; the operations are
// in ads/ads_ops.inc. Ad objects are ids of the platform's ads provider (0 = none).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/ads_provider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace qv {

struct AdsState {
  bool _isTest = false;     // the ad network's test units instead of the game's
  bool _isInitAds = false;  // the set-up has run for this scene
  // The game's units, read from the build settings at set-up.
  std::string _unit_banner, _unit_interstitial, _unit_reward;
  AdId _bannerView = 0;                   // the one banner
  bool _isFailedBanner = false;           // the banner's last load failed
  AdId _rewardedAd = 0;                   // the current rewarded ad
  int64_t _lastInitRewardTime = 0;        // Unix s of the last rewarded load request; 0 once answered
  int32_t _InitReward_count = 0;          // rewarded load requests made
  bool _isRewardLoadAndShow = false;      // the player asked for a video before it loaded
  AdId _interstitial = 0;                 // the current interstitial
  bool _isNowLoadingIntesttital = false;  // an interstitial load started less than 5 s ago
  bool _isDestroyed_interstital = true;
  int64_t _lastInterstital_time = 0;       // Unix s a full-screen ad was last on screen (or retry mark)
  bool _isInterstitalLoadAndShow = false;  // show the interstitial as soon as it loads
  float _insteLoadingStartTime = 0;        // engine s the player-visible interstitial request began

  std::function<void()> _reward_callBack;      // continuation of the current video
  bool _isRewardOK = false;                    // the current video's reward was earned
  Ref<GameObject> _dialog_OnErrorLoad_reward;  // the load-error dialog while it is open
  bool _isAdsPollerAdded = false;              // the provider's events are polled for this scene
};

}  // namespace qv
