// Boss battle: the time limit and its countdown, the continue offer, retire and retry, the
// bookkeeping of a defeated boss; and the main buttons bound at start-up (InitBtn).
#include <cstdio>

#include "battle/chara.h"
#include "battle/com.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/event_system.h"

namespace qv {

namespace {
// Remaining seconds with the decimals of a "F1"/"F2" number format.
std::string FormatSeconds(float v, std::string_view syousuu) {
  // A format other than "F1" or "F2" gives no decimals: 9.876 becomes "9.9" with "F1", "9.88" with
  // "F2" and "10" otherwise.
  int decimals = syousuu == "F1" ? 1 : syousuu == "F2" ? 2 : 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
  return buf;
}
constexpr Color kRed{1, 0, 0, 1}, kYellow{1, 1, 0, 1};
}  // namespace

void Com::InitBtn() {
  Btn(_BtnOKContinue.get(), [this] { OnBtnOKContinue(); });
  Btn(_BtnCancelContinue.get(), [this] { OnBtnCancelContinue(); });
  Btn(_BtnBoss.get(), [this] {
    RetryBoss();
    RunBossButtonTutorialCallback();
  });
  Btn(_BtnRetireBoss.get(), [this] {
    RetireBoss();
    ShowInterstital(120, false);
  });
  Btn(_BtnSetting.get(), [this] {
    SE_tab();
    ShowSetting();
  });
  Btn(_BtnShare_btn.get(), [this] { Share(); });
  Btn(_BtnCancelMovie.get(), [this] { OnBtnCancelMovie(); });
  InitCurrencyButtons();
  InitMugenButton();
}

// The limit is the base time plus the stored bonus, capped at 60 seconds. A continue gets at least
// 31: a sum of 25 gives 25 seconds on the first try and 31 after a continue, while a sum of 75
// gives 60 in both cases.
void Com::StartBossLimit(bool isContinue) {
  int64_t t = _bossTime + LoadLocalInt(_bossTimeAdd_str, 0);
  if (isContinue && t <= 30) t = 31;
  float limit = static_cast<float>(std::min<int64_t>(t, 60));
  StartCountDown(
      _LimitTimeTxt_txt.get(), [this] { ShowContinue(); }, limit,
      [this](const std::string& text, float remaining) {
        Text* txt = _LimitTimeTxt_txt.get();
        if (!txt) return;
        txt->text = text;
        // The colour follows the unrounded seconds: exactly 10 is still white, 9.99 is yellow and
        // 3.99 is red.
        txt->color = remaining < 4 ? kRed : remaining < 10 ? kYellow : Color::White();
      },
      "F2");
}

// The boss limit and the continue offer share the one slot _countDownIntervalID, so starting
// either ends the other. The label is switched on here because SetLimitCount hides it when a
// countdown runs out.
void Com::StartCountDown(Text* txt, Action callBack0, float limit,
                         std::function<void(const std::string&, float)> update, std::string_view syousuu) {
  EndInterval(_countDownIntervalID);  // one countdown at a time
  if (txt) txt->gameObject()->SetActive(true);
  // Held through a shared pointer so that the timer callback, whose own captures are constant, can
  // move the start forward during a pause.
  auto startTime = std::make_shared<double>(engine().time.time);
  Ref<Text> txtRef(txt);
  std::string format(syousuu);
  _countDownIntervalID = SetInterval(
      [this, startTime, txtRef, callBack0, limit, update, format] {
        double now = engine().time.time;
        if (_isPauseGame) {
          *startTime = now;  // the full limit starts again after a pause
          // The running countdown lifts the pause itself on the first tick that finds no object of
          // this name in the scene.
          if (!gameObject()->GetScene()->FindByName("DialogLoginBonuse")) _isPauseGame = false;
          return;
        }
        SetLimitCount(limit, *startTime, txtRef.get(), callBack0, update, format);
      },
      0.016f);
}

// Run on each tick. The text is clamped at zero, but update also gets the raw remaining time,
// which can be slightly negative on the last tick.
void Com::SetLimitCount(float limit, double startTime, Text* txt, Action callBack,
                        const std::function<void(const std::string&, float)>& update, std::string_view syousuu) {
  float remaining = limit - static_cast<float>(engine().time.time - startTime);
  if (update) update(FormatSeconds(std::max(remaining, 0.0f), syousuu), remaining);
  if (remaining <= 0) {
    // The slot is emptied before callBack runs, because callBack may start the next countdown:
    // ShowContinue does so when the boss limit expires. Clearing it afterwards would stop the new
    // countdown. The closing "00:00" and the hiding then apply to the label of the expired one.
    EndInterval(_countDownIntervalID);
    _countDownIntervalID.reset();
    if (callBack) callBack();
    if (update) update("00:00", 0);
    if (txt) txt->gameObject()->SetActive(false);
  }
}

// Besides stopping the countdown this brings back the skill buttons that ShowContinue hides and
// drops both reward callbacks. Call it before starting a new countdown, not after.
void Com::ClearCountDown(std::string_view /*debug0*/) {
  EndInterval(_countDownIntervalID);
  _countDownIntervalID.reset();
  for (auto& b : _BtnSkills) SetActive(b, true);
  ClearTeamMotionlessMarks();
  _callBack_rewardGet_start = nullptr;
  _callBack_rewardGet_end = nullptr;
}

// Reached when the boss limit runs out. While _isDead is true DamageEnemy deals no damage, and
// bullets already in flight are dropped on landing; DoContinue, CancelContinue and RetireBoss
// clear it again.
void Com::ShowContinue() {
  // 1.
  _isDead = true;
  SetActive(_SkillFinger, false);
  SetActive(_ContinueInfo_jp, !_isE);
  SetActive(_ContinueInfo_en, _isE);
  // 2.
  if (_state == "game") {
    StopBGM();
    StopAllCoinSE();
    SetTimeout(
        [this] {
          BGM_continue(false);
          SE_kyoukai();
          SE_gameoveraRapa();
        },
        0.5f);
  }
  // 3.
  SetActive(_BtnRetireBoss, false);
  ShowGameOver();
  ResetRandomMotion(false, true, nullptr, -1, false);
  DefeatTeam();
  if (Transform* cam = _camera_t.get()) DOShakePosition(cam, 1, 1.0f, 20, 180, true);
  // 4.
  if (GameObject* c = _CanvasContinue.get()) {
    c->SetActive(true);
    SetRenderMode(c, _state != "game");
  }
  _isInitContinue = true;
  for (auto& b : _BtnSkills) SetActive(b, false);
  // 5.
  for (auto* b : {&_BtnOKContinue, &_BtnCancelContinue})
    if (GameObject* o = b->get()) {
      Transform* t = &o->transform();
      // A pop-in left from an earlier offer is stopped first, or it would overwrite the zero
      // scale. The buttons stay at size zero for one second, then spring to full size in 0.4
      // seconds.
      DOKill(t);
      t->SetLocalScale({0, 0, 0});
      DOScale(t, 2.6865f, 0.4f).SetDelay(1).SetEase(Ease::OutElastic);
    }
  // 6.
  _lastContinueSec.clear();
  // Letting this countdown run out has the same effect as declining, through CancelContinue.
  StartCountDown(
      _ContinueLimitTxt.get(), [this] { CancelContinue(); }, static_cast<float>(_continueTime),
      [this](const std::string& text, float remaining) {
        // The fraction is cut off after rounding to one decimal, while the colour uses the raw
        // value: 9.96 arrives as "10.0" and shows a yellow 10, and 9.94 shows 9.
        std::string whole = text.substr(0, text.find('.'));
        const char* colour = remaining < 4 ? "FF0000" : remaining < 10 ? "FFFF00" : "FFFFFF";
        if (Text* t = _ContinueLimitTxt.get())
          t->text = std::string("<color=#") + colour + "><size=60>" + whole + "</size></color><size=30>Sec</size>";
        if (whole != _lastContinueSec) {
          if (_state == "game") {
            // The sound changes once per displayed second. From 0.9 on the text is "0"; the
            // closing "00:00" has no dot, so it stays whole, differs from "0" and plays the final
            // sound.
            if (_lastContinueSec == "0") SE_teen();
            else SE_countDown();
          }
          _lastContinueSec = whole;
        }
      },
      "F1");
}

void Com::ShowGameOver() {
  if (_state == "game") SE_gameOver();
  Chara* e = _nowEnemy.get();
  if (!e) return;
  e->transform().SetLocalEulerAngles({0, 180, 0});
  BodyAttackEnemy(nullptr, -2, 0.6f);
}

// Lunges and returns. A null t means the current enemy, and goalZ is an offset from the present
// local z, not a position. With z 0, goalZ -2 and t0 0.6 the figure reaches -2 in 0.6 seconds,
// waits 0.2 and is back at 0 after another 1.8.
void Com::BodyAttackEnemy(Transform* t, float goalZ, float t0) {
  if (!t) {
    Chara* e = _nowEnemy.get();
    if (!e) return;
    t = &e->transform();
  }
  float startZ = t->LocalPosition().z;
  // Held weakly, since the figure may be gone when the first leg ends.
  Ref<Transform> ref(t);
  DOLocalMoveZ(t, startZ + goalZ, t0).SetEase(Ease::OutElastic).OnComplete([ref, startZ, t0] {
    if (Transform* tt = ref.get()) DOLocalMoveZ(tt, startZ, 3 * t0).SetDelay(0.2f).SetEase(Ease::OutBack);
  });
}

// With at least one gem the continue happens at once. Otherwise the gem dialog opens, and its
// second callback restores the panels hidden by the first before it continues the battle.
void Com::OnBtnOKContinue() {
  if (LoadGem() >= 1) {
    DoContinue();
    return;
  }
  _callBack_rewardGet_start = [this] {
    if (_state != "game") return;
    SetActive(_CanvasContinue, false);
    SetActive(_GamePanel, false);
    SetActive(_UI, false);
  };
  ShowDialogGemNotEnough(_callBack_rewardGet_start, [this] {
    SetActive(_GamePanel, true);
    SetActive(_UI, true);
    ConsumeBoostItem();
    DoContinue();
  });
  EndInterval(_countDownIntervalID);  // the offer cannot time out while the dialog is open
  _countDownIntervalID.reset();
}

void Com::DoContinue() {
  // 1.
  if (IsAutoTapRunning()) SetActive(_SkillFinger, true);
  // 2.
  SE_continue();
  SE_continueOn();
  SaveBatch batch(*this);
  AddGem(-1, 0);
  ContinueCarMotion();
  SetActive(_BtnRetireBoss, true);
  AddAnimeMoveTxt(std::string("<size=20><color=#FF0>") + (_isE ? "Comeback!" : "復活しました！") + "</color></size>", 0,
                  0, 50, 3, 0, nullptr, true);
  // 3.
  int64_t p = LoadLocalInt(_continueSpDmgRate_str, 0);
  if (p > 0) {
    // The two -1 arguments select the stored skill level and the current tap power. The amount is
    // fixed now but dealt half a second later, because DamageEnemy would discard it until _isDead
    // is cleared at the end of this method.
    int64_t strike = AddPer(GetDmgSuperAtk(-1, -1, true), p);
    SetTimeout(
        [this, strike] {
          AddAnimeMoveTxt(std::string("<size=18><color=#F80>") +
                              (_isE ? "Continue special atk!" : "コンティニュー大打撃！") + "\n<color=#FF0>" +
                              AddComma(strike) + "DMG!</color></size>",
                          0, 0, 50, 3, 0, nullptr, true);
          EffectGensui(nullptr, 0.9f, true, 1.4f);
          DamageEnemy(strike, {.isHicyuu = true});
        },
        0.5f);
  }
  // 4.
  ClearCountDown();
  // Has to follow ClearCountDown, which would stop the new limit as well.
  StartBossLimit(true);
  SetActive(_CanvasContinue, false);
  _isDead = false;
  ResetRandomMotion(false, true, nullptr, -1, false);
  BGM_game(false);
}

// Both the timeout and the cancel button lead here. The visible canvas serves as the guard: it is
// hidden near the end, so a second call returns without stepping the stage back again.
void Com::CancelContinue() {
  // 1.
  if (!_CanvasContinue || !_CanvasContinue->ActiveInHierarchy()) return;
  // 2.
  _isBoss = false;
  SaveBatch batch(*this);
  // Keeps the count from before this refusal, so the first one (c is 0) gets the explanatory
  // dialog and later ones a short floating text.
  int64_t c = LoadLocalInt(_continueCount_str, 0);
  SaveLocalInt(_continueCount_str, c + 1);
  // 3.
  if (!_isMugen) SaveLocalInt(_waitBossStage_str, LoadLocalInt(_stageNo_str, 0));
  // The waiting stage is stored before GotoBossCancelStage lowers the stage number: a boss at
  // stage 20 leaves 20 waiting and 19 as the current stage. A mugen run stores nothing, but the
  // button still appears if an earlier boss is waiting.
  if (LoadLocalInt(_waitBossStage_str, 0) > 0) SetActive(_BtnBoss, true);
  // 4.
  GotoBossCancelStage();
  // 5.
  if (_mugenStageNo > 0) {
    _mugenStageNo = -1;
    AddAnimeMoveTxt(_isE ? "<size=14>Did not continue!\nRaise the level and try again</size>"
                         : "<size=14>コンティニュー\nしませんでした！\nレベルを上げて\n再挑戦してね</size>",
                    0, 0, 50, 4, 0, nullptr, true);
  } else if (c > 0) {
    AddAnimeMoveTxt(_isE ? "<size=14>Did not continue!\nRaise the level and press \nthe rematch button</size>"
                         : "<size=14>コンティニュー\nしませんでした！\nレベルを上げて再戦ボタンを押してね</size>",
                    0, 0, 50, 4, 0, nullptr, true);
  } else {
    ShowDialog(
        _isE ? "<size=50>Did not continue!\n\n<color=#FF0>Raise the level of your team or skill</color> from the "
               "tabs below and try again from the <color=#FF0>BOSS button</color> on the upper right.</size>"
             : "<size=50>コンティニュー\nしませんでした！\n\n下のタブから<color=#FF0>チームやタップのレベルを上げ</"
               "color>て、右上の<color=#FF0>BOSSボタン</color>から再挑戦してね・・！</size>",
        [this] { showCursor_FirstBossDefeat(); }, "Img_pien", 0.4f, -1, true, true);
  }
  // 6.
  UpdateStageNo(0, -1, false);
  SetActive(_CanvasContinue, false);
  _isDead = false;
  if (Chara* e = _nowEnemy.get()) e->_lv = 0;
  NextEnemy(nullptr, -1, false);
}

void Com::OnBtnCancelContinue() {
  // Stops the offer first, so that its timeout cannot fire as well.
  ClearCountDown();
  CancelContinue();
  SE_retire();
  ShowInterstital(120, false);
}

// Steps one stage back, except in a mugen run, where the normal stage number stays as it is.
void Com::GotoBossCancelStage() {
  ContinueCarMotion();
  int64_t s = LoadLocalInt(_stageNo_str, 0);
  if (!_isMugen) SaveLocalInt(_stageNo_str, s - 1);
  ++_retireCount;
  // Refused continues and retreats share this counter. Below stage 30 the fifth one brings up the
  // shop notice, from stage 30 on the second; the stage is the one before the step back.
  if (_retireCount > (s < 30 ? 4 : 1)) {
    _retireCount = 0;
    SetTimeout([this] { showDialog_Notice_Shop(); }, 0);
  }
  SetGameBg();
  BGM_zako(false);
}

void Com::RetireBoss() {
  // 1.
  SE_retire();
  _isBoss = false;
  SaveBatch batch(*this);  // the boss left waiting and the stage stepped back
  if (!_isMugen) SaveLocalInt(_waitBossStage_str, LoadLocalInt(_stageNo_str, 0));
  if (LoadLocalInt(_waitBossStage_str, 0) > 0) SetActive(_BtnBoss, true);
  // 2.
  bool mugen = _isMugen;
  // Reads _isMugen, so it must run before the flag is cleared below; otherwise leaving a mugen run
  // would lower the normal stage number.
  GotoBossCancelStage();
  AddAnimeMoveTxt(mugen ? (_isE ? "<size=14>Retired!\nIf you get stronger, \ntry again from the \nskipping class</size>"
                                : "<size=14>リタイヤしました！\n強くなったらまた飛び級から挑戦してね</size>")
                        : (_isE ? "<size=14>Retired!\nRaise the level and try again</size>"
                                : "<size=14>リタイヤしました！\nレベルを上げて右上の\nボス再戦ボタンを押してね</size>"),
                  0, 0, 50, 4, 0, nullptr, true);
  // 3.
  UpdateStageNo(0, -1, false);
  ClearCountDown();
  SetActive(_LimitTimeTxt_txt, false);
  SetActive(_CanvasContinue, false);
  _isDead = false;
  if (Chara* e = _nowEnemy.get()) e->_lv = 0;
  _mugenStageNo = -1;
  _isMugen = false;
  NextEnemy(nullptr, -1, false);
  // Repeated because the mugen fields have been reset since the first call.
  UpdateStageNo(0, -1, false);
}

void Com::RetryBoss() {
  SetActive(_BtnBoss, false);
  EnemyDead(true);
  int64_t w = LoadLocalInt(_waitBossStage_str, 0);
  // Rounds the waiting stage up to a multiple of ten: 20 stays 20, 23 becomes 30. The stored value
  // is kept, so a lost retry can be repeated; DefeatBoss removes it.
  int64_t target = w % 10 == 0 ? w : (w / 10 + 1) * 10;
  NextEnemy([] {}, target, false);
  UpdateStageNo(0, -1, false);
}

void Com::DefeatBoss() {
  // From here on the key reads as zero, so the tests in CancelContinue and RetireBoss no longer
  // bring the boss button back for this stage.
  SaveLocalInt(_waitBossStage_str, 0);
  DeleteKey(_waitBossStage_str);
  SetActive(_BtnBoss, false);
  SetTimeout(
      [this] {
        GameObject* logo = _logoDefeat.get();
        if (!logo) return;
        SetActive(_logoDefeat_jp, !_isE);
        SetActive(_logoDefeat_en, _isE);
        if (_state == "game") logo->SetActive(true);
        Transform* t = &logo->transform();
        DOKill(t);
        t->SetLocalScale({0, 0, 0});
        Ref<Transform> ref(t);
        // The logo grows for one second, holds for 0.2 and shrinks for 0.7. It is not deactivated
        // afterwards, just left at scale zero.
        DOScale(t, 1.0f, 1).SetEase(Ease::OutElastic).OnComplete([ref] {
          if (Transform* tt = ref.get()) DOScale(tt, 0.0f, 0.7f).SetDelay(0.2f).SetEase(Ease::InBack);
        });
      },
      0.5f);
}

void Com::Update_BtnRetireBoss() {
  if (Text* t = _BtnRetireBossTxt.get()) t->text = _isE ? "RETIRE" : "リタイヤ";
}

}  // namespace qv
