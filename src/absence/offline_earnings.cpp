// Offline earnings: what leaving and coming back do (the suspend stamp, reminders, uploads),
// the resume check, the return-reward offer with its cheering figures, the coin formula, the
// doubled payout after a video, the payout as it is, and the fallback payment after a video
// that failed or was left early.
//
// A reward cycle is open while "isResumeBonuseEnd" is 0: suspending then keeps the old stamp,
// so an offer never taken is offered again, counted from the moment it was made. Every way an
// offer ends (taken, doubled, paid by the fallback) closes the cycle, so time spent playing
// afterwards is never paid as time away.
#include <algorithm>
#include <memory>

#include "absence/offline_math.h"
#include "battle/com.h"
#include "content/celebration.h"
#include "core/numbers.h"

namespace qv {

namespace {

// The values of one offer, from the moment it is computed to its payment.
struct Offer {
  int64_t suspendStartTime = 0;
  int64_t nowTime = 0;
  int64_t diff = 0;
  int64_t rewardCoin = 0;
  int64_t resumeCoinPer = 0;
  std::string hoseiStr;
  std::string itemBonuseStr;
};

std::string ItemBonusText(bool isE, int64_t per) {
  if (per < 2) return {};
  return std::string(isE ? "By item " : "アイテムで") + " + <color=#FF0>" + std::to_string(per) + "</color>％！";
}

std::string HoseiText(int64_t per) {
  if (per < 2) return {};
  return "<color=#FFF> + </color>" + std::to_string(per) + "％";
}

}  // namespace

void Com::OnSuspend() {
  // 1.
  if (_isSuspended) return;
  _isSuspended = true;
  SaveBatch batch(*this);  // the stamp below and the snapshot's play time
  // 2. - 3.
  StampSuspendOnQuit();
  // 4.
  setAllNotifications();
  HandOverNotifications();
  // 5.
  SaveUserData([this] { SendRanking(true); });
  FlushSave();
}

void Com::StampSuspendOnQuit() {
  SaveBatch batch(*this);  // the tap counter, the suspend stamp and its cycle flag
  SaveTapCount();
  if (LoadLocalInt(_isResumeBonuseEnd_str, 0) == 1) {
    SaveLocalInt(_isResumeBonuseEnd_str, 0);
    StampSuspendStart(GetUnixTime());
  }
}

void Com::OnResume() {
  // 1.
  engine().time.targetFrameRate = 60;
  // 2.
  if (!_isSuspended) return;
  _isSuspended = false;
  // 3. - 6.
  CheckStartServer(nullptr);
  RemoveAllNotifications();
  SaveUserData(nullptr);
  _appStartTime = GetUnixTime();
}

void Com::SetLastReturnRewardCheckTime() { _lastCheckLoguboTime = static_cast<float>(engine().time.time); }

void Com::CheckStartServer(Action callBack) {
  SetLastReturnRewardCheckTime();
  ShowLoading(5, callBack);
  ShowResumeBonuse(callBack);
}

int64_t Com::GetResumeBonuseCoin(int64_t diff) {
  return ResumeBonusCoin(diff, GetNowStageCoin(false, LoadLocalInt(_stageNo_str, 0)));
}

void Com::ShowResumeBonuse(Action callBack0) {
  auto offer = std::make_shared<Offer>();
  // 1.
  offer->suspendStartTime = LoadLocalInt(_suspendStartSec_str, 0);
  CheckClockGuard();
  // 2.
  if (offer->suspendStartTime >= 2 && IsExistSave(_suspendStartSec_str)) {
    int64_t nowTime = GetSeenUnixTime();
    if (GetAwaySec(offer->suspendStartTime, nowTime) >= 120) {
      // 2.1 - 2.2
      if (_CanvasContinue && _CanvasContinue->ActiveSelf()) {
        SetActive(_CanvasContinue, false);
        _isCanvasContinue = true;
      }
      if (_state == "ranking") EndWebView();
      // 5. The offer itself, with the time it is computed for.
      auto offerStep = [this, offer](int64_t serverTime) {
        UpdateHeaderCoin();
        EndLoading();
        offer->nowTime = serverTime;
        offer->diff = GetAwaySec(offer->suspendStartTime, offer->nowTime);
        if (offer->diff < (Application_isEditor() ? 300 : 120)) {
          SaveLocalInt(_isResumeBonuseEnd_str, 1);
          return;
        }
        offer->rewardCoin = GetResumeBonuseCoin(offer->diff);
        _last_rewardCoin = offer->rewardCoin;
        offer->resumeCoinPer = LoadLocalInt(_resumeCoinRate_str, 0);
        offer->hoseiStr = HoseiText(offer->resumeCoinPer);
        offer->itemBonuseStr = ItemBonusText(_isE, offer->resumeCoinPer);
        // 8. The time up to now cannot be claimed twice (nor any time before a later clock).
        SaveBatch batch(*this);
        StampSuspendStart(offer->nowTime);
        // 9. - 10.
        Set3DCamera(false);
        ShowEffectMoney();
        SetActive(_CanvasTab, false);
        SetActive(_Celebration, true);
        if (GameObject* g = _yorokobi_gumi.get()) {
          g->transform().Rect().anchoredPosition = _yorokobi_home;
          g->transform().SetLocalPosition({g->transform().LocalPosition().x, g->transform().LocalPosition().y, 0});
          g->SetActive(true);
        }
        SetLoginBonuseMotion(1);
        SE_logubo();
        // 11. A newer offer replaces an older one; the older amount is not paid.
        for (Ref<GameObject>* d : {&_dialogLoginBonuse, &_dialogLoginBonuseComp}) {
          if (GameObject* o = d->get()) o->Destroy();
          *d = {};
        }
        // 12.
        std::string msg = "\n<size=50>";
        msg += _isE ? "Your team has earned " : "仲間が";
        msg += "\n<sprite=1><color=#FF0>";
        msg += AddComma(offer->rewardCoin) + offer->hoseiStr;
        msg += _isE ? "!" : "";
        msg += "</color>\n";
        msg += _isE ? "" : "稼ぎました！";
        msg += _isE ? "Do you want to <color=#FF0>x2</color> the reward coins in the video?\nNow you can get extra "
                      "<sprite=0> too!!</color>"
                    : "\n\n動画で報酬<sprite=1>を<color=#FF0>2倍！</color>\nさらに<sprite=0>を<color=#FF0>GET</"
                      "color>する？";
        msg += "</size>";
        GameObject* dialog = ShowDialog2(
            msg,
            [this] {
              SE_loguboVO();
              _isPauseGame = false;
            },
            [this, offer] {
              // 7. Take as is: the coins and the end of the cycle, together.
              SaveBatch batch(*this);
              EndResumeBonuse();
              ShowNormalResumeTxtAnime(offer->rewardCoin, offer->resumeCoinPer, offer->itemBonuseStr);
            },
            true, "ImgCoin",
            [this, offer] {
              ShowResumeBonuseMovieResult(offer->rewardCoin, offer->resumeCoinPer, offer->hoseiStr,
                                          offer->itemBonuseStr);
            },
            // Drawn over the screen, not through the battle camera, which is off while the offer
            // is up (a dialog drawn through it would not show).
            false, false, std::nullopt, true);
        // 13.
        _dialogLoginBonuse = dialog;
        if (dialog) dialog->SetName("DialogLoginBonuse");
        _isPauseGame = true;
      };
      // 2.3
      if (LoadLocalInt(_stageNo_str, 0) <= 9999) offerStep(nowTime);
      else LoadServerTime([offerStep](int64_t t) { offerStep(t); });
      // 2.4
      if (callBack0) callBack0();
      return;
    }
  }
  // 3.
  EndLoading();
  if (callBack0) callBack0();
  SaveLocalInt(_isResumeBonuseEnd_str, 1);
}

void Com::ShowResumeBonuseMovieResult(int64_t rewardCoin, int64_t resumeCoinPer, const std::string& hoseiStr,
                                      const std::string& itemBonuseStr) {
  // 1.
  SetLoginBonuseMotion(3);
  BGM_gacha(true);
  _isPauseGame = true;
  // 2.
  if (GameObject* d = gameObject()->GetScene()->FindByName("Dialog"); d && d->ActiveInHierarchy()) {
    _preDialog = d;
    SetActive(d, false);
  }
  // 3. - 5. The doubled coins and the eggs' gems, together.
  SaveBatch batch(*this);
  const int64_t rate = 2;
  int64_t rewardCoin2 = AddPer(SaturatingMul(rewardCoin, rate), resumeCoinPer);
  int64_t goalCoin = AddCoin(rewardCoin2, true);
  int64_t gems = ConsumeBoostItem();
  // 6.
  ShowEffectGokou();
  HideGame();
  // 7.
  std::string text = _isE ? "<size=50>You get\n<sprite=1>bonus <color=#FF0>x2" + hoseiStr +
                                "</color>\n</size>\n\n<size=45>Return reward\n<sprite=1>"
                          : "<size=50>動画で復帰報酬<sprite=1>が\n<color=#FF0>x2倍" + hoseiStr +
                                "</color>\nになりました！</size>\n\n<size=45>復帰報酬\n<sprite=1>";
  text += AddComma(rewardCoin) + " → <color=#FF0>" + AddComma(rewardCoin2) + "</color>\n\n<sprite=0> x" +
          std::to_string(gems);
  GameObject* dialog = ShowDialog(
      text,
      [this, rewardCoin2, resumeCoinPer, itemBonuseStr, goalCoin] {
        // 8.
        EndResumeBonuse();
        std::string t = "<size=16><color=#FFF>" + std::string(_isE ? "Return reward" : "復帰報酬") +
                        "</color>\n<sprite=1>" + AddComma(rewardCoin2) + "\n<color=#FFF> " +
                        (_isE ? "By video " : "動画で") + "<color=#FF0>x" + std::to_string(rate) + "</color>！\n" +
                        (resumeCoinPer > 0 ? (_isE ? " Moreover" : " さらに") : "") + itemBonuseStr + "</color></size>";
        AddAnimeMoveTxt(t, 0, 0, 100, 4, 0, nullptr, false);
        SetTimeout([this, goalCoin] { AnimeCoinZakuzaku2D(40, true, 0.8f, nullptr, goalCoin, false, nullptr, -1, 0); },
                   0.3f);
      },
      "Img_goldResume", 0.4f);
  _dialogLoginBonuseComp = dialog;
  if (dialog) dialog->SetName("DialogLoginBonuseComp");
  SetActive(_CanvasCancel, false);
}

void Com::EndResumeBonuse() {
  _last_rewardCoin = 0;
  UpdateGemTxt();
  _isPauseGame = false;
  if (_isCanvasContinue) {
    SetActive(_CanvasContinue, true);
    _isCanvasContinue = false;
  }
  if (GameObject* d = _preDialog.get()) SetActive(d, true);
  _preDialog = {};
  if (_state == "game" || _state == "setting" || _state == "ranking") ShowGame();
  else BGM_AI(false);
  SetActive(_CanvasTab, true);
  EndEffectGokou();
  EndEffectMoney();
  SetActive(_yorokobi_gumi, false);
  SetActive(_Celebration, false);
  SaveLocalInt(_isResumeBonuseEnd_str, 1);
  _dialogLoginBonuse = {};
  _dialogLoginBonuseComp = {};
  SetActive(_CanvasCancel, false);
}

void Com::ShowNormalResumeTxtAnime(int64_t rewardCoin, int64_t resumeCoinPer, const std::string& itemBonuseStr) {
  SE_loguboVO();
  int64_t coin = AddPer(rewardCoin, resumeCoinPer);
  int64_t goalCoin = AddCoin(coin, true);
  AddAnimeMoveTxt("<size=16><color=#FFF>" + std::string(_isE ? "Return reward" : "復帰報酬") + "</color>\n<sprite=1>" +
                      AddComma(coin) + "\n<color=#FFF>" + itemBonuseStr + "</color></size>",
                  0, 0, 100, 4, 0, nullptr, true);
  SetTimeout([this, goalCoin] { AnimeCoinZakuzaku2D(5, true, 0.8f, nullptr, goalCoin, false, nullptr, -1, 0); }, 0.3f);
}

void Com::GetResumeBonus_ShowGame() {
  if (_last_rewardCoin > 0) {
    SaveBatch batch(*this);  // the coins and the end of the cycle
    if (GameObject* d = _dialogLoginBonuse.get()) d->Destroy();
    _dialogLoginBonuse = {};
    int64_t per = LoadLocalInt(_resumeCoinRate_str, 0);
    ShowNormalResumeTxtAnime(_last_rewardCoin, per, ItemBonusText(_isE, per));
    _last_rewardCoin = 0;
    // The offer ends here as when it is taken: the cycle closes and its scenery goes.
    SaveLocalInt(_isResumeBonuseEnd_str, 1);
    EndEffectGokou();
    EndEffectMoney();
    SetActive(_yorokobi_gumi, false);
    if (_isCanvasContinue) {
      SetActive(_CanvasContinue, true);
      _isCanvasContinue = false;
    }
  }
  _isPauseGame = false;
  ShowGame();
}

void Com::SetLoginBonuseMotion(float speed) {
  Animation* players[] = {_yorokobi_anime_1.get(), _yorokobi_anime_2.get(), _yorokobi_anime_3.get()};
  if (!players[0]) return;
  static constexpr std::string_view kDance = "AZ_19_bugiwugi";
  if (!players[0]->HasState(kDance)) {
    std::shared_ptr<const AnimClip> clip = CheerDanceClip();
    for (Animation* a : players)
      if (a) a->AddClip(clip);
  }
  for (Animation* a : players) {
    if (!a) continue;
    a->Play(kDance);
    a->SetSpeed(kDance, speed);
  }
}

void Com::showDialog_Notice_Houchi() {
  std::string msg =
      _isE ? "You can collect <sprite=1> in a certain amount of time even when you are not playing!\n\n"
             "Power up with the accumulated <sprite=1>!"
           : "プレイしていない時でも\n一定時間で<sprite=1>が貯まるよ！\n\n貯まった<sprite=1>でパワーアップ！";
  ShowDialog("<size=50>" + msg + "</size>", nullptr, "Img_resumeCoinRate", 0.4f, -1, true);
}

}  // namespace qv
