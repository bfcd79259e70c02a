// The shop: opening it, the item list in the current language, each item's text, "Clear" mark
// and lock, and the press of an item (the checks before a paid draw).
#include <string>

#include "battle/com.h"
#include "growth/shop_math.h"

namespace qv {

namespace {

void SetText(Transform* t, const std::string& s) {
  if (Text* label = t ? t->gameObject()->GetComponent<Text>() : nullptr) label->text = s;
}

}  // namespace

void Com::ShowShop() {
  // 1.
  if (Transform* list = _shopContent_t.get()) list->SetAnchoredPosition({0, 0});
  _state = _state2 = "shop";
  BGM_shop();
  // Read before UpdateShopTxts, because isLockShop compares each item's unlock day with this
  // field.
  _progressDay = GetProgressDay();
  Set3DCamera(false);
  SetActive(_Header, true);
  // 2. The shop tab makes way for the close button (a tab hidden for another panel comes back).
  if (_hidedTab && _hidedTab != _tab_shop_btn) SetActive(_hidedTab, true);
  _hidedTab = _tab_shop_btn;
  SetActive(_tab_shop_btn, false);
  if (GameObject* close = _closeBtn.get()) {
    // The close button takes over the place of the hidden shop tab, whose transform can still be
    // read while it is inactive.
    if (GameObject* tab = _tab_shop_btn.get()) close->transform().SetPosition(tab->transform().Position());
    close->SetActive(true);
  }
  // 3.
  SetActive(_ShopPanel, true);
  SetActive(_shopPanel_Title_jp, !_isE);
  SetActive(_shopPanel_Title_en, _isE);
  UpdateCoinTxt(-1);
  UpdateMovieBtn();
  // 4. Texts are rebuilt at every opening (the play day and the drink count move on); the
  // handlers are bound once.
  UpdateShopTxts();
  if (_isInitShop) return;
  // Set before the items are looked up, so a missing item object is logged on the first opening
  // only and its handler is not tried again.
  _isInitShop = true;
  Btn(_BtnMovieShop.get(), [this] { ShowReward([this] { ShowDialogGemAdd(); }); });
  Transform* list = _shopContent_t.get();
  for (int i = 0; i < kShopLen; ++i) {
    // The names come from the UpdateShopTxts call above. Before the first such call they are empty
    // strings.
    Transform* item = list ? list->Find(_shopData[i]._btnName) : nullptr;
    if (!item) {
      Log("ShowShop: no item object " + _shopData[i]._btnName);
      continue;
    }
    // The handler keeps the index and not the ShopData, since the list is replaced at each rebuild
    // and in each language.
    Btn(item, [this, i] { BuyShopItem(i); });
  }
}

// Replaces the list first and then draws each item from it. The array itself stays in place, so a
// reference to an element remains valid but shows the new contents.
const std::array<ShopData, kShopLen>& Com::UpdateShopTxts() {
  _shopData = MakeShopData(_isE);
  for (int i = 0; i < kShopLen; ++i) UpdateShopItem(i);
  return _shopData;
}

void Com::UpdateShopItem(int i) {
  if (i < 0 || i >= kShopLen) return;
  const ShopData& d = _shopData[i];
  Transform* item = _shopContent_t ? _shopContent_t->Find(d._btnName) : nullptr;
  if (!item) return;
  const int64_t v = LoadLocalInt(d._key, 0);
  const std::string cost = std::to_string(GetShopGemPrice(i));
  const std::string now =
      std::string("</size>/<size=15>") + (_isE ? "Now" : "現在") + "<color=#" + (v > 0 ? "FFFF00" : "FFFFFF") + ">";
  std::string s;
  if (d._key == "coin") {
    s = d._title + "\n<size=15>" + (_isE ? "" : "敵") + d._range + " " + (_isE ? "enemies' coins" : "体分") +
        " <sprite=0>" + cost + "</size>";
  } else if (d._key == "drink") {
    s = d._title + "<size=13>(" + (_isE ? "Skill recovery" : "スキル回復") + ")</size>" + "\n<size=16>3~16" +
        (_isE ? "drinks" : "個") + now + std::to_string(v) + (_isE ? "" : "個") + " </color> <sprite=0>" + cost +
        "</size>";
  } else {
    const std::string unit = d._key == "bossTimeAdd" ? (_isE ? "Sec" : "秒") : "%";
    s = d._title + d._sub_title + "\n<size=16>" + d._range + now + (d._key == "bossGensui" ? "-" : "") +
        std::to_string(v) + "</color>" + unit + " <sprite=0>" + cost;
  }
  SetText(item->Find("Txt"), s);
  // Only the two capped items have a "Clear" mark.
  if (Transform* clear = item->Find("Clear")) clear->gameObject()->SetActive(isShopCleared(d._key, v));
  if (Transform* lock = item->Find("ShopLock")) {
    const int day = GetUnlockDay(i);
    lock->gameObject()->SetActive(isLockShop(d._key, day));
    const std::string n = std::to_string(day);
    SetText(lock->Find("LockTxt"),
            _isE
                ? "<size=32>Unlock Play " + n + " Day" + (day < 2 ? "" : "s") + " or <size=28><sprite=0>1</size></size>"
                : "<size=30>" + n + " 日プレイor <size=25><sprite=0></size>1でアンロック</size>");
  }
}

int Com::GetUnlockDay(int i) { return rules::GetUnlockDay(i); }

bool Com::isLockShop(std::string_view key, int unlockDay) {
  return rules::isLockShop(unlockDay, LoadLocalInt(getUnlockKey(key), 0), _progressDay);
}

// isLockShop tests for exactly 1, so no other value would open the item.
void Com::saveLockShop(std::string_view key) { SaveLocalInt(getUnlockKey(key), 1); }

std::string Com::getUnlockKey(std::string_view key) { return Key(_unlock_str, key); }

void Com::BuyShopItem(int i) {
  if (i < 0 || i >= kShopLen) return;
  // 1.
  UpdateShopTxts();
  const ShopData& d = _shopData[i];
  // 2.
  if (isShopCleared(d._key, LoadLocalInt(d._key, 0))) {
    AddAnimeMoveTxt(
        std::string("<color=#FFF><size=14>") + (_isE ? "Cleared.." : "クリア済みです..") + "</size></color>", 0, 0, 50,
        2);
    return;
  }
  // 3.
  if (LoadGem() < GetShopGemPrice(i)) {
    ShowDialogGemNotEnough(nullptr, [this] { ShowDialogGemAdd(); });
    return;
  }
  // 4. The counts, the draw's gain and its price, together.
  SaveBatch batch(*this);
  AddLocal(_buyCount_str, 1);
  AddLocal(Key(_shopBuy_str, i), 1);
  showGachaStart(i);
}

}  // namespace qv
