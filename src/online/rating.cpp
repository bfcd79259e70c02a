// The rating request after boss defeats at multiples of 100, the rating button, the iOS review.
#include "battle/com.h"
#include "platform/log.h"

namespace qv {

// Returns true when a dialog was opened. A stageNo0 of zero or less means the saved stage.
// Unforced, stage 300 can qualify while 250 leaves a remainder of 50 and cannot; the lower bound
// keeps out 0, which also divides by 100. isForce skips the conditions in due, but not the check
// for a request still held in _rateDialog.
bool Com::CheckAndroidRateDialog(bool isForce, int64_t stageNo0) {
  // 1.
  int64_t stage = stageNo0 > 0 ? stageNo0 : LoadLocalInt(_stageNo_str, 1);
  // 2.
  bool due = !IsIOS() && stage % 100 == 0 && stage >= 100 && GetUnixTime() - _lastReviewShowTime > 1800 &&
             !LoadLocalBool(_isEndAndroidRequestStoreReview_str);
  // 3.
  if ((!isForce && !due) || _rateDialog) return false;
  // 4.
  if (stage == 100) {
    AddGem(1, 0);
    _isSE_Donpahu = true;
    // The request waits in this dialog's callback, so its time stamp and saved flag are not set
    // until that runs.
    ShowDialog(
        std::string("<size=70>") +
            (_isE ? "<color=#FF0>Congratulations!</color>\n\n<size=50>on clearing Stage 100!\n\n<sprite=0>x1\n\n"
                    "present!</size>"
                  : "<color=#FF0>ステージ100クリア\n おめでとう！</color>\n\n<size=50><sprite=0>x1\n\n "
                    "プレゼント！</size>\n") +
            "</size>",
        [this] { ShowRateDialog(); }, "Img_gem", 0.8f, -1, true);
  } else {
    ShowRateDialog();
  }
  return true;
}

void Com::ShowRateDialog() {
  // 5.
  _lastReviewShowTime = GetUnixTime();
  SE_kirakira();
  // Both answers must reset the handle: while it is held, CheckAndroidRateDialog returns false
  // even when forced.
  _rateDialog = ShowDialog2(
      std::string("<size=54>") +
          (_isE
               ? "I would be grateful if you could rate this game if you like!\n\nIt will be helpful and motivated for "
                 "updates."
               : "良ければこのゲームを\n評価して頂けると\nうれしいです！\n\nアプデの参考と開発のやる気になります！") +
          "</size>",
      [this] {
        GetURLRate();
        _rateDialog.reset();
      },
      [this] { _rateDialog.reset(); }, false, "Star5");
  // Shown once per installation, whatever the player answers.
  SaveLocalBool(_isEndAndroidRequestStoreReview_str, true);
}

void Com::GetURLRate() {
  if (IsIOS()) {
    ShowIOSReview(true);
    return;
  }
  if (_RATE_ANDROID.empty()) _RATE_ANDROID = _settings.Get("store_android");
  OpenAddress(_RATE_ANDROID);
}

// An unforced call gets past the flags once, saving and flushing its mark before going on. A
// forced one, as from GetURLRate, neither reads nor sets them.
void Com::ShowIOSReview(bool isForce) {
  // The system's in-app review prompt exists only on iOS; elsewhere the request is logged.
  if (!isForce) {
    if (LoadLocalBool(_isSuccessIosRequestStoreReview_str) || LoadLocalBool(_isShowIosRequestStoreReview_str)) return;
    SaveLocalBool(_isShowIosRequestStoreReview_str, true);
    FlushSave();
  }
  LogLine("ShowIOSReview: the review prompt is not available on this platform");
}

}  // namespace qv
