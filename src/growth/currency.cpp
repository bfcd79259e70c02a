// Coin and gem balances and their displays: the header, and the panels that are open.
#include <string>

#include "battle/battle_math.h"
#include "battle/com.h"
#include "core/numbers.h"
#include "platform/prefs/prefs_store.h"

namespace qv {

namespace {

bool IsOpen(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* label = t.get()) label->text = s;
}

}  // namespace

int64_t Com::LoadCoin() { return LoadLocalInt(_coin_str, 0); }

int64_t Com::AddCoin(int64_t add, bool isUpdateTxt) {
  // 1. - 3.
  const int64_t n = AddCoinBalance(LoadCoin(), add);
  if (LoadLocalInt(_maxCoin_str, 0) < n) SaveLocalInt(_maxCoin_str, n);
  SaveLocalInt(_coin_str, n);
  // 4. A copy: the refresh may fill a list again, which replaces the field.
  if (auto refresh = _updatePriceGrayOut) refresh();
  // 5.
  if (isUpdateTxt) UpdateCoinTxt(n);
  return n;
}

std::string Com::LoadCoinStr(bool isPref, int64_t coin0) {
  return (isPref ? std::string(_sprite_1) : std::string()) + AddComma(coin0 < 0 ? LoadCoin() : coin0);
}

void Com::UpdateCoinTxt(int64_t coin) {
  const std::string s = LoadCoinStr(true, coin);
  const bool shop = IsOpen(_ShopPanel), mugen = IsOpen(_Mugen);
  if (IsOpen(_UI) || shop || mugen) UpdateGemTxt();
  if (IsOpen(_UI)) SetText(_headerCoinTxt, s);
  if (IsOpen(_teamPanel)) {
    SetText(_teamTxtCoin, s);
    UpdateLvBtnAllSkill(true);
  }
  if (IsOpen(_skillPanel)) {
    SetText(_skillTxtCoin, s);
    UpdateLvBtnAllSkill(false);
  }
  if (shop) SetText(_shopCoinTxt, s);
  if (mugen) {
    SetText(_mugenCoinTxt, s);
    UpdateMugenItems();
  }
}

void Com::UpdateHeaderCoin() { SetText(_headerCoinTxt, LoadCoinStr(true)); }

int64_t Com::LoadGem1() { return LoadLocalInt(_gem_str, 0); }
int64_t Com::LoadGem2_free() { return LoadLocalInt(_gem2_str, 0); }
int64_t Com::LoadGem() { return GetGemBalance(LoadGem1(), LoadGem2_free()); }

std::string Com::LoadGemStr(bool isPref) {
  return (isPref ? std::string(_sprite_0) : std::string()) + AddComma(LoadGem());
}

void Com::AddGem(int64_t addGem1, int64_t addGem2) {
  AddGem1(addGem1, false);
  AddGem2(addGem2, false);
  FlushSave();
}

namespace {
// One gem counter += amount, saturating; with isSave the write is followed by the store's flush.
// Every view of the balance follows at once, also those out of sight (the header while a panel
// is open), so no screen shows a balance the store no longer holds.
void AddGemCounter(Com& c, std::string_view key, int64_t amount, bool isSave) {
  const int64_t n = SaturatingAdd(c.LoadLocalInt(key, 0), amount);
  if (isSave) {
    c.SaveLocalInt(key, n);
  } else {
    c.Store().SetInt(key, n);
    c._LoadLocalLongMap.insert_or_assign(std::string(key), n);
  }
  c.UpdateGemTxt();
}
}  // namespace

void Com::AddGem1(int64_t amount, bool isSave) { AddGemCounter(*this, _gem_str, amount, isSave); }
void Com::AddGem2(int64_t amount, bool isSave) { AddGemCounter(*this, _gem2_str, amount, isSave); }

// The one refresh of the gem balance: every view in one form, also those out of sight.
void Com::UpdateGemTxt() {
  const std::string gems = LoadGemStr(true);
  for (const Ref<Text>* view : {&_headerGemTxt, &_shopGemTxt, &_mugenGemTxt}) SetText(*view, gems);
}

int64_t Com::GetProgressDay() { return LoadLocalInt(_playDayCount_str, 0); }

}  // namespace qv
