// The endless dungeon's lock: the lock on the game screen's dungeon button, the one-time open
// notice after stage 110, the button itself with its unlock offer, and the unlock for a gem.
#include <string>

#include "battle/com.h"
#include "growth/mugen_math.h"

namespace qv {

// Once the dungeon has been found open, _isHideMugenLock makes later calls return before reading
// the store. While it is still locked, each call tests again; isForceOpen skips the shortcut but
// not the test, so it cannot open a locked dungeon.
void Com::CheckMugenLock(bool isForceOpen) {
  if (_isHideMugenLock && !isForceOpen) return;
  const bool open = isMugenOpen(LoadLocalInt(_isUnlockMugen_str, 0), LoadLocalInt(_stageNo_str, 0));
  if (GameObject* b = _BtnMugenDungeon.get())
    for (const char* lock : {"MugenLockGray", "MugenLock"}) SetActive(b->transform().Find(lock), !open);
  if (open) _isHideMugenLock = true;
}

// Returns true only when the notice has been scheduled. The stage must match exactly: 110
// qualifies, 109 and 111 do not.
bool Com::Check_Dialog_MugenOpen(int64_t stageNo) {
  if (stageNo != _mugenOpenStage || LoadLocalInt(_Dialog_MugenOpen_str, 0) > 0) return false;
  // Counted before the timer starts, so a second call during the delay cannot schedule the notice
  // again.
  AddLocal(_Dialog_MugenOpen_str, 1);
  SetTimeout(
      [this] {
        _isSE_Donpahu = true;
        ShowDialog(
            std::string("\n") +
                (_isE ? "<size=50>The <color=#FF0>skipping class</color> has opened!\n\nLet's clear many "
                        "stages at once from the skipping button on the upper left and aim for rank in!</size>"
                      : "<size=50><color=#FF0>飛び級</color>がオープンしました！\n\n左上の飛び級ボタンから１度に多"
                        "くのステージをクリアして、ランクインをめざしましょう！</size>"),
            [this] {
              CheckMugenLock(true);
              showCursorMugen();
            },
            "Img_mugen", 0.8f, -1, true);
      },
      1);
  return true;
}

void Com::InitMugenButton() {
  // The flag is set at the first call whatever the button reference holds, so _BtnMugenDungeon
  // must be bound before then.
  if (_isInitMugenButton) return;
  _isInitMugenButton = true;
  Btn(_BtnMugenDungeon.get(), [this] { OnBtnMugenDungeon(); });
}

void Com::OnBtnMugenDungeon() {
  // Tests the stored values afresh instead of relying on _isHideMugenLock, which only serves the
  // lock pictures.
  if (isMugenOpen(LoadLocalInt(_isUnlockMugen_str, 0), LoadLocalInt(_stageNo_str, 0))) {
    // 1.
    SE_tab();
    ShowMugen();
  } else {
    // 2.
    SE_btn_cancel();
    const std::string stage = std::to_string(_mugenOpenStage);
    ShowDialog2(
        "<size=50>" +
            (_isE ? "You can challenge the skipping class after clearing \nstage <color=#FF0>" + stage +
                        "</color>!\n\nIf you want to unlock now<sprite=0>x1"
                  : "飛び級はステージ<color=#FF0>" + stage +
                        "</color>を\nクリア後から挑戦できます！\n\n今すぐアンロックした"
                        "い時は<sprite=0>x1") +
            "</size>",
        [this] {
          // The balance is read when the player accepts, not when the offer opened.
          if (LoadGem() >= 1) {
            UnlockMugen();
            return;
          }
          ShowDialogGemNotEnough(nullptr, [this] {
            _isPauseGame = true;
            if (GameObject* ui = _UI.get()) ui->SetActive(false);
            Set3DCamera(false);
            // UnlockMugen waits for the reward dialog to close; by then the gems are already
            // stored and the one-gem price can be taken from them.
            ShowDialogGemAdd([this] { UnlockMugen(); });
          });
        },
        [this] { ShowInterstital(120, false); }, false, "Img_lock", nullptr, false, false, std::string());
  }
  // 4.
  if (_callBack_CursorBtnMugen) _callBack_CursorBtnMugen();
}

// Takes the gem without checking the balance, so the caller must see to it: one path tests LoadGem
// first, the other comes after a gem reward.
void Com::UnlockMugen() {
  // 3.
  AddGem(-1, 0);
  SaveLocalInt(_isUnlockMugen_str, 1);
  ShowDialog(
      _isE ? "<size=70><color=#FF0>Unlocked skipping class!</color></size>\n\n\n"
           : "<size=52><color=#FF0>飛び級をアンロックしました！</color></size>\n\n\n",
      [this] {
        AddLocal(_Dialog_MugenOpen_str, 1);  // the open notice will not come
        ShowMugen();
      },
      "Img_mugen", 0.4f, -1, true);
  // Runs while the dialog is still up, so the lock pictures are updated before the player closes
  // it.
  CheckMugenLock(true);
}

}  // namespace qv
