// The short notices several subsystems share: coins short (a floating text), gems short (the
// free-video offer), the shop notice after repeated boss losses, the first-treasure notice and
// the one-time shop hint that grants a gem.
#include <string>

#include "battle/com.h"
#include "core/numbers.h"
#include "platform/tween/shortcuts.h"

namespace qv {

// The shortfall is price minus balance, so a price of 500 with 120 coins reports 380. Nothing is
// bought or stored here. A null coverImg only skips the flash; the text and the sound still come.
void Com::showNotEnoughCoin(int64_t price, int64_t totalCoin, Image* coverImg) {
  // 1. A grey flash over the pressed row.
  if (coverImg) {
    // Stops tweens left from an earlier press, so an old fade can't pull against the new flash.
    DOKill(coverImg);
    coverImg->SetEnabled(true);
    DOColor(coverImg, {0.5f, 0.5f, 0.5f, 1}, 0.1f);
    // DOColor also drives alpha up to 1 during the first 0.1 s, so the fade waits for it to
    // finish. The cover is clear again after 0.4 s.
    DOFade(coverImg, 0, 0.3f).SetDelay(0.1f);
  }
  // 2.
  int64_t missing;
  // On overflow the result is pinned to the limit on the true side: a negative balance can only
  // overflow upwards, a positive one only downwards.
  if (__builtin_sub_overflow(price, totalCoin, &missing)) missing = totalCoin < 0 ? kInt64Max : kInt64Min;
  const std::string s = AddComma(missing);
  const std::string body = _isE ? "Not enough <sprite=1><color=#FF0>" + s + "</color>"
                                : "<sprite=1>が<color=#FF0>" + s + "</color>枚\nたりません..";
  // 3. - 4.
  AddAnimeMoveTxt("<color=#EEE><size=14>" + body + "</size></color>", 0, 0, 100, 3, 0);
  SE_btn_cancel();
}

void Com::ShowDialogGemNotEnough(Action callBack_ok_start, Action _callBack_rewardGet_end) {
  SE_error();
  ShowDialog2(
      _isE ? "<size=50><sprite=0> is not enough..!\n\nYou can get <sprite=0> from \n\n"
             "<color=#FF0>free movie!</color></size>"
           : "<size=50><sprite=0>がたりません..！\n\n<color=#FF0>無料動画</color>で\nGETできます！</size>",
      std::move(callBack_ok_start), [this] { ShowInterstital(120, false); }, true, "ImgPien",
      std::move(_callBack_rewardGet_end));
}

void Com::showDialog_Notice_Shop() {
  if (_isBoss) return;
  SE_oo_girl();
  const char* inner =
      _isE ? "<size=70><color=#FF0>One more step!\nLet's evolve in the shop!</color></size>\n\nYou can super power up "
             "all your abilities in the shop!\n\nYou can also get <sprite=1> and drinks!"
           : "<size=70><color=#FF0>あと一歩！\nショップで進化しよう！</color></"
             "size>\n\nショップであらゆる能力を\nスーパーパ"
             "ワーアップ！\n\n<sprite=1>やドリンクもGET！";
  ShowDialog2(
      "<size=50>" + std::string(inner) + "</size>", [this] { ShowShop(); }, nullptr, false, "Img_shop");
}

void Com::showDialog_Notice_Takarabako() {
  // Waits one second before opening. The language is chosen inside the timer, so _isE is read when
  // the notice appears, not when it was requested.
  SetTimeout(
      [this] {
        const char* inner =
            _isE ? "If you defeat the treasure chest or jewel enemy, you will get a <color=#FF0> golden egg "
                   "</color>!\n\nThe <sprite=0> will be <color=#FF0> x2 </color> in the video!"
                 : "宝箱や宝石キャラを倒すと<color=#FF0>金の卵</"
                   "color>をもらえるよ！\n\n動画で<sprite=0>が<color=#FF0>2倍</"
                   "color>に！";
        ShowDialog("<size=50>" + std::string(inner) + "</size>", nullptr, "Img_goldenEgg", 0.4f, -1, true);
      },
      1);
}

// Returns true only when the hint was opened by this call. Stage 49 gives false; stage 50 gives
// true if both stored counters are still 0. One purchase or one earlier hint is enough to turn it
// off for good while those counters stay stored.
bool Com::Check_ShowDialog_HintShop(int64_t stageNo) {
  // 1.
  if (stageNo < 50 || LoadLocalInt(_buyCount_str, 0) > 0 || LoadLocalInt(_Dialog_HinShop_str, 0) > 0) return false;
  // 2.
  AddLocal(_Dialog_HinShop_str, 1);
  // The gem is granted as the hint opens and does not depend on OK being pressed. The counter
  // above is raised first, so a later call stops at the first check and grants nothing.
  AddGem(1, 0);
  ShowDialog(
      _isE ? "<size=60>Let's go to the shop and power up!\n\nWe will give you free <sprite=0> that you can "
             "use at the shop!</size>"
           : "<size=60>ショップに行ってパワーアップましょう！\n\nショップで使える\n<sprite=0>をプレゼント！</size>",
      [this] { ShowShop(); }, "Img_gem", 0.8f, -1, true);
  return true;
}

}  // namespace qv
