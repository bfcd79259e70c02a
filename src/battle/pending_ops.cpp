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

// Settings mute: not built yet.
void Com::SetMute(bool) {}
// Settings panel: not built yet; the gear button does nothing else.
void Com::ShowSetting() {}


// First help: there is no help yet, so it closes at once (on the next frame, as a real help
// would close after showing).
void Com::ShowFirstHelp(Action onClose) { SetTimeout(std::move(onClose), 0); }


// Sound control beyond single cues comes with the sound layer.
void Com::StopAllCoinSE() {}
void Com::StopBGM() { _nowBGM.clear(); }

void Com::showCursor_FirstBossDefeat() {}
void Com::RunBossButtonTutorialCallback() {}

}  // namespace qv
