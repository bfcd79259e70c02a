// The shop's gacha: one paid draw (rarity, the amount stored at once, the price taken), its
// opening dialog and its result dialog. A draw is complete in the store before any dialog
// shows; the dialogs only present it and return to the shop.
#include <string>

#include "battle/com.h"
#include "growth/shop_math.h"
#include "platform/text/unicode.h"
#include "platform/tween/shortcuts.h"
#include "presentation/gacha_reveal.h"

namespace qv {

namespace {

// Size of a title in the opening dialog: smaller for the long titles.
int OpeningTitleSize(std::string_view key) {
  // The size is chosen by key and not by measuring the title, so a new item with a long title
  // needs its own line here.
  if (key == "tensei") return 70;
  if (key == "continueSpDmgRate") return 62;
  if (key == "criticalDmgRate") return 77;
  return 88;
}

}  // namespace

void Com::showGachaStart(int i) {
  if (i < 0 || i >= kShopLen) return;
  const ShopData d = _shopData[i];  // a copy: the list is rebuilt while the dialogs are up
  const bool e = _isE;
  // 1.
  _retireCount = 0;
  SetActive(_CanvasTab, false);
  StopBGM();
  SE_gacha_pre();
  // 2.
  const int stars = DrawGachaRareNo(engine().random);
  _nextGachaRareNo = stars;
  RemoveAllTxtAnime();
  // 4. (Steps 4 to 6 come before the opening dialog of step 3: the draw is stored first.)
  if (isLockShop(d._key, GetUnlockDay(i))) saveLockShop(d._key);
  // 5.
  const int64_t a = d._rateArray[static_cast<size_t>(stars - 1)];
  const std::string as = std::to_string(a);
  std::string result;
  int64_t goalCoin = -1;
  if (d._key == "drink") {
    const int64_t total = AddLocal(_drink_str, a);
    result = std::string(e ? "<size=60>You get\nheal drinks \n<size=100><color=#FF0>x"
                           : "<size=60>魔剤を\n<size=100><color=#FF0>+") +
             as +
             (e ? "</color></size>\n </size>\n\n<size=45>Total "
                : "個</color></size>\n ゲットしました！</size>\n\n<size=45>合計 ") +
             std::to_string(total - a) + " → <color=#FF0>" + std::to_string(total) +
             (e ? "</color></size>" : "</color>個</size>");
    UpdateDrinkBtn();
  } else if (d._key == "coin") {
    const int64_t before = LoadCoin();
    const int64_t add = GetGachaCoin(GetNowStageCoin(false, -1), a);
    goalCoin = AddCoin(add, false);  // the balance after, never past the int64 range
    result = std::string("\n\n<size=50>") + (e ? "You get " : "敵") + "<color=#FF0><size=77>" + as + "</size></color>" +
             (e ? " enemies' coins" : "体分の<sprite=1>") + "\n<color=#FF0><size=55>" + AddComma(add) + "</color>" +
             (e ? "!" : "枚") + "</size>\n" + (e ? "" : "ゲットしました！") + "</size>\n\n<size=35><sprite=1>" +
             AddComma(before) + " → <color=#FF0>" + AddComma(goalCoin) + "</color>" + (e ? "" : "枚") + "</size>";
  } else {
    const int64_t stored = LoadLocalInt(d._key, 0);
    const ShopGain gain = GetShopGain(d._key, stored, a);
    const std::string note = gain.isCorrected
                                 ? std::string("\n<size=25>") +
                                       (e ? "・The value has been corrected because the maximum value has been reached"
                                          : "※最大値に到達したので、値が補正されました") +
                                       "</size>"
                                 : std::string();
    const int64_t total = AddLocal(d._key, gain.added);
    const std::string unit = d._key == "bossTimeAdd" ? (e ? "Sec" : "秒") : "%";
    const int size = text::DecodeUtf8(d._title).size() > 9 ? 55 : 60;
    result = "\n<size=" + std::to_string(size) + ">" + d._title + (e ? "" : "が") + "\n<size=130><color=#FF0>" + as +
             "</color>" + unit + "</size>\n" + (e ? " has evolved!" : " 進化しました！") + "</size>\n\n<size=45>" +
             (e ? "TOTAL " : "合計 ") + std::to_string(stored) + " → <color=#FF0>" + std::to_string(total) +
             "</color>" + unit + "</size>" + note;
  }
  // 6.
  _nowEnemyKaihiRate = GetKaihiRate();
  AddGem(-GetShopGemPrice(i), 0);
  // 3.
  const std::string title = d._key == "bossTimeAdd"
                                ? std::string(e ? "<size=65>AddBossTime" : "<size=88>ボス時間の追加") + "</size>"
                                : "<size=" + std::to_string(OpeningTitleSize(d._key)) + ">" + d._title + "</size>";
  GameObject* dialog = ShowDialog(
      title + "\n\n<size=44></size>\n\n\n\n\n\n\n\n\n\n\n\n\n\n",
      [this, i, result, goalCoin] { showGachaResult(i, result, goalCoin); }, "Img_takara" + std::to_string(stars), 0.1f,
      stars, false, false, true, true);
  if (Transform* group = dialog ? GetChildTransform(&dialog->transform(), "Stars") : nullptr)
    group->SetLocalPosition({0, -100, -14.019f});
  // The chest opens on what was won while the dialog stands; its timing stays the dialog's.
  if (dialog) PlayChestReveal(&dialog->transform(), stars, "Img_" + d._key);
}

// Presents a draw that is already stored. Closing the dialog brings back the shop music, the tabs
// and the item's text.
void Com::showGachaResult(int i, const std::string& msg, int64_t goalCoin) {
  if (i < 0 || i >= kShopLen) return;
  const bool isCoin = _shopData[i]._key == "coin";
  SE_gacha_zone();
  stopSE();
  SetTimeout([this] { BGM_gacha(false); }, 1);
  if (!isCoin) SetTimeout([this] { SE_gacha_syarara(); }, 0.3f);
  ShowEffectGokou();
  SetActive(_CanvasTab, false);
  GameObject* dialog = ShowDialog(
      msg,
      [this, i] {
        BGM_shop();
        SetActive(_CanvasTab, true);
        EndEffectGokou();
        SetTimeout(
            [this, i] {
              UpdateCoinTxt(-1);
              UpdateShopItem(i);
            },
            0.1f);
      },
      "Img_" + _shopData[i]._key, 0.45f, _nextGachaRareNo);
  // The sounds and the background effect have already started by now; without a dialog only the
  // text and coin animations are left out.
  if (!dialog) return;
  if (Transform* txt = GetChildTransform(&dialog->transform(), "Txt")) {
    // Starts the text at scale zero, so it is unseen during the 0.2 s delay and then grows to full
    // size by 0.5 s.
    txt->SetLocalScale({});
    DOScale(txt, 1.0f, 0.3f).SetDelay(0.2f).SetEase(Ease::OutBack);
  }
  if (isCoin) {
    SetTimeout([this] { SE_coin_gacya(); }, 0.8f);
    // A Ref and not the raw pointer, because the player can close the dialog before the 1.1 s are
    // over.
    Ref<GameObject> from(dialog);
    SetTimeout([this, from, goalCoin] { AnimeCoinZakuzaku2D(50, true, 1, from.get(), goalCoin, true); }, 1.1f);
  }
}

}  // namespace qv
