// Operations that start-up calls and whose subsystems are not built yet. Each does the least
// that keeps the start-up flow true to what the game has today: nothing is faked as done (no
// upload reported as sent, no reward granted); where the real operation would hand control on
// through a callback, the callback runs so that the game continues.
// Each subsystem replaces its entry here when it lands.
#include "battle/com.h"
#include "platform/log.h"

namespace qv {

// Tutorial cursors and hints: no cursors exist yet, so there is nothing to hide or clear.
void Com::HideAllTutorialCursors() {}
void Com::ClearTutorialCallbacks() {}

// Settings: the first-run volume values are stored now; the sound layer reads them later.
void Com::InitVolume() {
  if (!IsExistSave(_volSE_str)) {
    SaveLocalFloat(_volSE_str, 0.5f);
    SaveLocalFloat(_volBGM_str, 0.6f);
  }
}

// Sound: the track names are recorded so that screens can be checked; nothing plays yet.
void Com::BGM_game(bool /*isForce*/) { _nowBGM = "BGM_game"; }
void Com::SetBGM_shop() { _nowBGM = "BGM_shop"; }
void Com::SE_firstBoot() {}
void Com::SE_oo_girl() {}
void Com::StopSE() {}

// Advertising: no ad layer yet, so no ad is ever loaded or shown.
void Com::InitAds(bool /*isFirstBoot*/) {}
void Com::ResetAdFlags() {}
void Com::ResetLastInterstitialTime() {}
void Com::ShowInterstitialNoInterval() {}

// Tabs and main buttons: the tab bar is visible from the scene; its buttons are not bound yet.
void Com::InitTab() {}
void Com::ResetTab() {}
void Com::InitBtn() {}

// Local notifications: none are scheduled, so there is nothing to set up.
void Com::InitLocalNotifications() {}

// Uploads: no request layer yet; nothing is sent, and the log says so once per call.
void Com::SaveUserData(Action callBack) {
  LogLine("SaveUserData: no request layer yet, nothing sent");
  (void)callBack;  // the real upload calls back only after the server answered
}

// Endless dungeon: the lock is checked when the dungeon exists.
void Com::CheckMugenLock(bool /*isForce*/) {}

// Offline earnings: nothing is paid yet; the check ends at once, as it does when there was no
// absence to pay for, and hands on to the game.
void Com::SetLastReturnRewardCheckTime() {}
void Com::ShowResumeBonuse(Action callBack) {
  EndLoading();
  if (callBack) callBack();
}

// Name page and first help: there is no web view or help yet, so each closes at once (on the
// next frame, as a real page would close after showing).
void Com::showNameSettingWebView(Action onClose) { SetTimeout(std::move(onClose), 0); }
void Com::ShowFirstHelp(Action onClose) { SetTimeout(std::move(onClose), 0); }

// The battle: stage label, skills, coins, team, enemy, touches, background, treasure button.
void Com::UpdateStageNo(int64_t /*add*/, int64_t /*stageNo0*/, bool /*isSkip*/) {}
void Com::InitSkill() {}
void Com::UpdateCoinTxt() {}
void Com::InitAutoCharas() {}
void Com::NextEnemy(Action callBack0, int64_t /*stageNo0*/, bool /*isMugen*/) {
  if (callBack0) callBack0();
}
void Com::InitTap() {}
void Com::SetGameBg() {}
void Com::UpdateTakaraBtn() {}
void Com::Update_BtnRetireBoss() {}
void Com::SetContinueRenderModeInBattle() {}

}  // namespace qv
