// The skill panel: the tap power and the six skills as rows (name, level, price, effect),
// buying one level or as many as the coins pay for, and what a purchase changes beyond its row
// (the bomb row follows the tap power; a newly acquired skill's button is ready at once).
#include <charconv>

#include "battle/com.h"
#include "growth/skill_math.h"
#include "platform/tween/shortcuts.h"

namespace qv {

namespace {

// A float as a plain decimal number, as short as it reads back exactly (2, 2.1, 2.2).
std::string PlainDecimal(float f) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

}  // namespace

void Com::ShowSkill() {
  // 1.
  _state = "game";
  _state2 = "skill";
  SetActive(_skillPanel_Title_jp, !_isE);
  SetActive(_skillPanel_Title_en, _isE);
  _skillPanelTapPow = GetTapPow(true, -1, false);
  UpdateSkillPageHeader();
  Set3DCamera(false);
  SetActive(_skillPanel, true);
  if (!_isInitSkillPanel) {
    _isInitSkillPanel = true;
    for (int i = 0; i < kSkillLen; ++i) {
      Btn(_skillPageAllBtns[static_cast<size_t>(i)].get(), [this, i] { BuySkillLv(i, true); });
      Btn(_skillPanelBtns[static_cast<size_t>(i)].get(), [this, i] { BuySkillLv(i, false); });
    }
  }
  for (int i = 0; i < kSkillLen; ++i) UpdateSkillRow(i);
  UpdateCoinTxt(-1);
}

void Com::UpdateSkillPageHeader() {
  if (Text* t = _skillPageTapPow.get()) t->text.clear();
}

void Com::UpdateSkillRow(int i) {
  if (i < 0 || i >= kSkillLen) return;
  const auto k = static_cast<size_t>(i);
  if (Image* cover = _skillPageCovers[k].get()) cover->SetEnabled(false);
  const int64_t lv = LoadLocalInt(Key(_skillLv_str, i), 0);
  const int64_t price = GetSkillPrice(i);
  UpdateLvBtn(_skillPanelBtns[k].get(), _skillPanelBtnTxts[k].get(), LoadCoin() >= price, lv > 0,
              _skillPageAllBtns[k].get(), false, i);
  std::string s;
  if (lv > 0) {
    std::string effect;
    switch (i) {
      case 0: {
        const int64_t e = GetTapEvoPer();
        effect = "<color=#FF0>" + AddComma(GetTapPow(false, -1, false)) + " </color>DMG";
        if (e > 0) effect += " + <color=#FF0>" + std::to_string(e) + "</color>%";
        break;
      }
      case 1: {
        const int64_t r = LoadLocalInt(_skillDmgRate_str, 0);
        effect = "<color=#FF0>" + AddComma(GetDmgSuperAtk(lv, _skillPanelTapPow, true)) + "</color> DMG";
        effect += r <= 0 ? " " : " + <color=#FF0>" + std::to_string(r) + "</color>% ";
        break;
      }
      case 2:
        effect = "<color=#FF0>" + std::to_string(GetAutoTapCount(lv)) + " </color>" + (_isE ? "taps" : "回") + "/sec";
        break;
      case 3: effect = "Tap DMG<color=#FF0> x" + PlainDecimal(GetPowUpSkill(lv)) + "</color>"; break;
      case 4: effect = "+<color=#FF0>" + std::to_string(GetCriticalUpSkill(lv)) + "</color> %"; break;
      case 5: effect = "+<color=#FF0>" + std::to_string(SaturatingAdd(lv, 4)) + "</color>倍"; break;
      case 6: effect = "タップで敵<color=#FF0>" + AddZeroSyousuu(GetCoinAtkRate(lv), 2) + "</color>体分"; break;
    }
    s = GetSkillNames(i) + " Lv<color=#FF0>" + AddComma(lv) + "</color>\n" + AddComma(price, true) + "\n" + effect;
  } else {
    s = std::string("？？？（") + (_isE ? "NotYet" : "未取得") + "）\n" + AddComma(price, true);
  }
  if (Text* t = _skillPanelNameTxts[k].get()) t->text = s;
  if (Transform* row = _skillPanelTs[k].get())
    if (Transform* hatena = row->Find("Hatena")) hatena->gameObject()->SetActive(lv <= 0);
}

void Com::BuySkillLv(int i, bool isAll) {
  if (i < 0 || i >= kSkillLen) return;
  const auto k = static_cast<size_t>(i);
  Transform* icon = _skillPanelIcons[k].get();
  LevelBuy buy =
      PayForLevels(Key(_skillLv_str, i), GetSkillPrice(i), _skillPageCovers[k].get(), icon, isAll,
                   [i, isAll](int64_t level, int64_t coins) { return GetSkillPurchase(i, level, coins, isAll); });
  if (!buy.paid) return;
  const int64_t f = buy.before;
  UpdateSkillRow(i);
  UpdateLvBtnAllSkill(false);
  PopLevelIcon(icon);
  if (i == 0) {
    // The bomb's damage follows the tap power.
    _skillPanelTapPow = GetTapPow(true, -1, false);
    UpdateSkillPageHeader();
    UpdateSkillRow(1);
  } else if (f == 0) {
    // A new skill is ready at once.
    SaveLocalInt(Key(_skillLastTime_str, i), GetUnixTime() - kSkillReadyBackSec);
    DrawSkillBtnGet(i - 1, "OK");
  }
  if (i == 0 && !isAll && _callBack_CursorSkillLvUp) {
    auto cb = _callBack_CursorSkillLvUp;  // the tutorial may replace or clear it
    cb();
  }
}

}  // namespace qv
