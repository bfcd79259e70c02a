// Operations that start-up calls and whose subsystems are not built yet. Each does the least
// that keeps the start-up flow true to what the game has today: nothing is faked as done (no
// upload reported as sent, no reward granted); where the real operation would hand control on
// through a callback, the callback runs so that the game continues.
// Each subsystem replaces its entry here when it lands.
#include "battle/chara.h"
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

// Settings mute, the ranking screen and the web view: not built yet; nothing opens.
void Com::SetMute(bool) {}
void Com::ShowRanking(std::string_view) {}
void Com::EndWebView() {}
void Com::ShowWebView(std::string_view) {}
// Settings panel and sharing: not built yet; the gear and share buttons do nothing else.
void Com::ShowSetting() {}
void Com::Share() {}


// Name page and first help: there is no web view or help yet, so each closes at once (on the
// next frame, as a real page would close after showing).
void Com::showNameSettingWebView(Action onClose) { SetTimeout(std::move(onClose), 0); }
void Com::ShowFirstHelp(Action onClose) { SetTimeout(std::move(onClose), 0); }


// Sound control beyond single cues comes with the sound layer.
void Com::StopAllCoinSE() {}
void Com::StopBGM() { _nowBGM.clear(); }

// Rating request and tutorial cursors: their subsystems are not built yet; nothing is shown.
void Com::CheckAndroidRateDialog(bool, int64_t) {}
void Com::showCursor_FirstBossDefeat() {}
void Com::RunBossButtonTutorialCallback() {}

}  // namespace qv
