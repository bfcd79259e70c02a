// Advertising: the banner, interstitials at natural breaks with their spacing and retry, and
// rewarded videos with their loading overlay, time-out, error dialogs and the hand-over of the
// reward. Provider events arrive on the main thread (AdsProvider::Poll); every dialog, overlay
// and reward step they cause is deferred by a short frame timer, as the spacing of the steps
// below says. Without a provider (none on this platform) no ad loads: every video request ends
// in the time-out dialog and interstitials never show.
#include <utility>

#include "battle/com.h"
#include "content/dialog_templates.h"
#include "platform/ads/house_ads.h"
#include "platform/render/camera.h"
#include "presentation/house_ad_cards.h"

namespace qv {

AdsProvider* Com::Ads() const { return engine().ads; }

void Com::ResetAdFlags() {
  _bannerView = 0;
  _isInitAds = false;
  // The first interstitial may come 90 s after the start (the usual interval is 120 s).
  _lastInterstital_time = GetUnixTime() - 30;
}

void Com::ResetLastInterstitialTime() { _lastInterstital_time = 0; }

void Com::InitAds(bool isLoadInste) {
  if (_isInitAds) return;
  AdsProvider* ads = Ads();
  _unit_banner = _settings.Get("ad_banner", "qv-banner");
  _unit_interstitial = _settings.Get("ad_interstitial", "qv-interstitial");
  _unit_reward = _settings.Get("ad_reward", "qv-reward");
  if (ads) {
    if (!_isAdsPollerAdded) {
      _isAdsPollerAdded = true;
      engine().AddPoller(this, [this] {
        if (AdsProvider* a = Ads()) a->Poll(engine().time.unscaledTime);
      });
    }
    ads->SetLanguage(_isE ? "en" : "ja");
    ads->Initialize([](const std::string& status) { Log("Ads: " + status); });
    // House ads are drawn by the game itself.
    if (auto* house = dynamic_cast<HouseAds*>(ads); house && !gameObject()->GetComponent<HouseAdCards>())
      gameObject()->AddComponent<HouseAdCards>(house);
  } else {
    Log("Ads: no ads service on this platform; no ad will load");
  }
  SetTimeout(
      [this, isLoadInste] {
        ShowBanner();
        if (isLoadInste) InitInterstital();
        else InitReward();
      },
      0.1f);
  _isInitAds = true;
}

void Com::ShowBanner() {
  Vec2 screen = Camera::ScreenSize();
  if (screen.y <= 0 || screen.x / screen.y > 0.5f) return;  // wider than 1:2: no room below the game
  AdsProvider* ads = Ads();
  if (!ads || _bannerView) return;
  _isFailedBanner = false;
  std::string unit = _isTest ? "test-banner" : _unit_banner;
  _bannerView = ads->Create(AdKind::Banner, unit, [this](const AdEvent& ev) { OnBannerEvent(ev); });
  ads->Load(_bannerView);
}

void Com::OnBannerEvent(const AdEvent& ev) {
  if (ev.type == AdEventType::Loaded) SetTimeout([this] { _isFailedBanner = false; }, 0.1f);
  else if (ev.type == AdEventType::FailedToLoad) {
    Log("Ads: banner failed to load: " + ev.message);
    SetTimeout([this] { _isFailedBanner = true; }, 0.1f);
  }
}

void Com::HideBanner() {}

// --- Interstitials ---------------------------------------------------------------------------

void Com::InitInterstital() {
  AdsProvider* ads = Ads();
  if (!ads) return;
  if ((_interstitial && ads->IsLoaded(_interstitial)) || _isNowLoadingIntesttital) return;
  if (_interstitial && !_isDestroyed_interstital) ads->Destroy(_interstitial);
  _isDestroyed_interstital = false;
  _isNowLoadingIntesttital = true;
  SetTimeout([this] { _isNowLoadingIntesttital = false; }, 5);
  std::string unit = _isTest ? (Rad(0, 1) < 0.7f ? "test-interstitial-1" : "test-interstitial-2") : _unit_interstitial;
  _interstitial = ads->Create(AdKind::Interstitial, unit, [this](const AdEvent& ev) { OnInterstitialEvent(ev); });
  ads->Load(_interstitial);
}

void Com::ShowInterstital(float interval, bool isForce) {
  // 1. Never in the middle of a fight or a running skill.
  if (!isForce && (_isBoss || _isWarning || _limit_autoTap >= 0 || _limit_powUp >= 0 || _limit_critical >= 0 ||
                   _limit_autoSpeedUp >= 0 || _limit_coin >= 0))
    return;
  // 2.
  if (isForce || static_cast<double>(GetUnixTime() - _lastInterstital_time) > interval) {
    ShowLoading(5, nullptr);
    _insteLoadingStartTime = static_cast<float>(engine().time.time);
    _loadSkipCount_start = _loadSkipCount;
    AdsProvider* ads = Ads();
    if (ads && _interstitial && ads->IsLoaded(_interstitial)) {
      ads->Show(_interstitial);
    } else {
      _isInterstitalLoadAndShow = true;
      InitInterstital();
    }
    return;
  }
  // 3.
  if (!_isFailedBanner) ShowBanner();
}

void Com::OnInterstitialEvent(const AdEvent& ev) {
  AdsProvider* ads = Ads();
  switch (ev.type) {
    case AdEventType::Loaded:
      if (_isInterstitalLoadAndShow) {
        _isInterstitalLoadAndShow = false;
        // Shown only while the player is still waiting for it.
        if (isSameSkipCount() && engine().time.time - _insteLoadingStartTime < 5) {
          if (ads) ads->Show(_interstitial);
        } else {
          SetTimeout([this] { EndLoading(); }, 0.1f);
        }
      }
      break;
    case AdEventType::FailedToLoad:
      Log("Ads: interstitial failed to load: " + ev.message);
      _lastInterstital_time = GetUnixTime() - 30;  // the next try 91 s later at the usual interval
      if (ads) ads->Destroy(_interstitial);
      _isDestroyed_interstital = true;
      _interstitial = 0;
      SetTimeout([this] { EndLoading(); }, 0.05f);
      break;
    case AdEventType::FailedToShow:
      // Not named by the ad flow; the player must not be left behind the loading panel.
      Log("Ads: interstitial failed to show: " + ev.message);
      _isInterstitalLoadAndShow = false;
      SetTimeout([this] { EndLoading(); }, 0.05f);
      break;
    case AdEventType::Opening:
      _lastInterstital_time = GetUnixTime();
      SetTimeout([this] { EndLoading(); }, 0.3f);
      break;
    case AdEventType::Closed:
      _isNowLoadingIntesttital = false;
      _isInterstitalLoadAndShow = false;
      if (ads) ads->Destroy(_interstitial);
      _isDestroyed_interstital = true;
      _interstitial = 0;
      InitInterstital();
      SetTimeout(
          [this] {
            EndLoading();
            if (!_isFailedBanner) ShowBanner();
            if (_InitReward_count == 0) InitReward();
          },
          0.05f);
      break;
    case AdEventType::RewardEarned: break;
  }
}

// --- Rewarded videos -------------------------------------------------------------------------

void Com::InitReward() {
  int64_t now = GetUnixTime();
  if (now - _lastInitRewardTime < 60) return;  // a request is still out
  AdsProvider* ads = Ads();
  if (!ads) return;
  ++_InitReward_count;
  _lastInitRewardTime = now;
  if (_rewardedAd) ads->Destroy(_rewardedAd);
  std::string unit = _isTest ? "test-rewarded" : _unit_reward;
  _rewardedAd = ads->Create(AdKind::Rewarded, unit, [this](const AdEvent& ev) { OnRewardedEvent(ev); });
  ads->Load(_rewardedAd);
}

void Com::ShowReward(std::function<void()> callBack) {
  if (!IsNetOk()) {
    ShowNetWorkError();
    // A return reward waiting on this video is paid as it is on the dialog's button, once.
    if (_last_rewardCoin > 0) PayResumeBonusOnNewestDialog();
    return;
  }
  ShowRewardVideo([callBack = std::move(callBack)] {
    if (callBack) callBack();
  });
}

void Com::PayResumeBonusOnNewestDialog() {
  GameObject* newest = nullptr;
  for (auto& root : gameObject()->GetScene()->Roots())
    if (IsMessageDialog(*root)) newest = root.get();
  Transform* ok = newest ? GetChildTransform(&newest->transform(), "BtnOK") : nullptr;
  if (!ok) {
    GetResumeBonus_ShowGame();  // no button to wait for: paid at once
    return;
  }
  Btn(ok, [this] {
    if (_last_rewardCoin > 0) GetResumeBonus_ShowGame();
  });
}

void Com::ShowRewardVideo(std::function<void()> callBack) {
  // 1.
  AddLocal(_rewardRequest_str, 1);
  SE_btn_movie();
  // 2.
  _loadSkipCount_start = _loadSkipCount;
  _reward_callBack = std::move(callBack);
  // 3.
  AdsProvider* ads = Ads();
  if (ads && _rewardedAd && ads->IsLoaded(_rewardedAd)) {
    _isRewardLoadAndShow = false;
    _isRewardOK = false;
    ads->Show(_rewardedAd);
    SetMute(true);
  } else if (!_isRewardLoadAndShow) {
    _isRewardLoadAndShow = true;
    InitReward();
  }
  // 4.
  ShowLoading(15, [this] { ShowDialogMovieTimeout(); });
}

namespace {
// Texts of the video dialogs.
struct Words {
  const char *en, *jp;
};
constexpr Words kNoStock{"The video seems to be out of stock. Please try again after a while.",
                         "動画が在庫切れのようです。しばらくしてから再度お試しください。。"};
constexpr Words kLoadNetwork{
    "The video doesn't seem to load due to a network error. Please try again after a while in a place with a good "
    "signal.",
    "ネットワークエラーで動画がロードできないようです。。しばらくしてから電波の良い場所でお試しください"};
constexpr Words kShowFailed{
    "Currently, it seems that the video cannot be displayed due to lack of memory. Please try again after a while.\n\n",
    "現在メモリ不足などで動画が表示できないようです。。しばらくしてからお試しください\n\n"};
constexpr Words kTimeout{"The video could not be loaded immediately. Please try again after a while.",
                         "すぐに動画をロードできませんでした。。少し時間を置いてお試しください。"};
}  // namespace

void Com::OnRewardedEvent(const AdEvent& ev) {
  switch (ev.type) {
    case AdEventType::Loaded:
      _lastInitRewardTime = 0;
      if (_isRewardLoadAndShow) {
        if (isSameSkipCount()) {
          _isRewardOK = false;
          if (AdsProvider* ads = Ads()) ads->Show(_rewardedAd);
          SetMute(true);
        } else {
          // The player gave up waiting (the time-out dialog): not shown by itself.
          SetTimeout(
              [this] {
                EndLoading();
                SetActive(_CanvasCancel, true);
              },
              0.1f);
        }
        SetTimeout([this] { EndLoading(); }, 2);
      }
      _isRewardLoadAndShow = false;
      break;
    case AdEventType::FailedToLoad: {
      Log("Ads: rewarded video failed to load: " + ev.message);
      _lastInitRewardTime = 0;
      SetTimeout(
          [this] {
            EndLoading();
            SetMute(false);
          },
          0.05f);
      if (_isRewardLoadAndShow) {
        std::string msg = ev.message;
        SetTimeout(
            [this, msg] {
              const Words& w = msg.find("No fill") != std::string::npos ? kNoStock : kLoadNetwork;
              std::string text = std::string(_isE ? w.en : w.jp) + "\n\n" + "OnErrorLoad_reward " + msg;
              _dialog_OnErrorLoad_reward = ShowDialog(
                  text,
                  [this] {
                    SetActive(_CanvasCancel, false);
                    GetResumeBonus_ShowGame();
                    _dialog_OnErrorLoad_reward = {};
                  },
                  "Img_pien", 0.4f, -1, true);
            },
            0.05f);
      }
      _isRewardLoadAndShow = false;
      _callBack_rewardGet_start = nullptr;
      _callBack_rewardGet_end = nullptr;
      break;
    }
    case AdEventType::FailedToShow: {
      Log("Ads: rewarded video failed to show: " + ev.message);
      _lastInitRewardTime = 0;
      std::string msg = ev.message;
      SetTimeout(
          [this] {
            EndLoading();
            SetMute(false);
          },
          0.05f);
      SetTimeout(
          [this, msg] {
            ShowDialog(
                std::string(_isE ? kShowFailed.en : kShowFailed.jp) + "OnErrorShow_reward " + msg,
                [this] {
                  SetActive(_CanvasCancel, false);
                  GetResumeBonus_ShowGame();
                },
                "", 0.4f);
          },
          0.05f);
      _isRewardLoadAndShow = false;
      _callBack_rewardGet_start = nullptr;
      _callBack_rewardGet_end = nullptr;
      break;
    }
    case AdEventType::Opening: SetTimeout([this] { EndLoading(); }, 0.05f); break;
    case AdEventType::RewardEarned:
      _isRewardOK = true;
      SetTimeout(
          [this] {
            SetActive(_CanvasCancel, false);
            // One video pays once: the continuation is handed over and forgotten.
            if (auto f = std::exchange(_reward_callBack, nullptr)) {
              SaveBatch batch(*this);  // whatever the reward stores
              f();
            }
            SetMute(false);
          },
          0.02f);
      _lastInterstital_time = GetUnixTime();
      AddLocal(_rewardGet_str, 1);
      break;
    case AdEventType::Closed:
      _isRewardLoadAndShow = false;
      _lastInterstital_time = GetUnixTime();
      SetTimeout(
          [this] {
            InitReward();
            SetMute(false);
            if (!_isRewardOK) SetTimeout([this] { SaveUserData(nullptr); }, 5);
          },
          0.04f);
      break;
  }
}

void Com::ShowDialogMovieTimeout() {
  SE_error();
  ShowDialog(
      _isE ? kTimeout.en : kTimeout.jp,
      [this] {
        // A return reward waiting on this video is paid as it is here, once; nothing else
        // would pay it before a later offer replaced it.
        if (_last_rewardCoin > 0) GetResumeBonus_ShowGame();
        else if (_state == "game") ShowGame();
        SE_btn_cancel();
      },
      "", 0.4f, -1, true);
}

void Com::OnBtnCancelMovie() {
  GetResumeBonus_ShowGame();
  SetMute(false);
  if (GameObject* d = _dialog_OnErrorLoad_reward.get()) d->Destroy();
  _dialog_OnErrorLoad_reward = {};
}

}  // namespace qv
