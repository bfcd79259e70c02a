// The team panel: one row per member (name, level, price, DPS), the total in the header, buying
// one level or as many as the coins pay for, and the level buttons that both the team and the
// skill panel use.
#include "battle/com.h"
#include "growth/team_math.h"
#include "platform/tween/shortcuts.h"

namespace qv {

// Rows, header and coins are redrawn at each opening, because levels and coins live in the save
// store and may have changed since the last one.
void Com::ShowTeam() {
  // 1.
  _state = "game";
  _state2 = "team";
  SetActive(_teamPanel_Title_jp, !_isE);
  SetActive(_teamPanel_Title_en, _isE);
  Set3DCamera(false);
  SetActive(_teamPanel, true);
  // 2.
  if (!_isInitTeamPanel) {
    _isInitTeamPanel = true;
    for (int i = 0; i < _teamLen; ++i) {
      // The lambda copies i, since the click comes long after the loop variable is gone.
      Btn(_teamPageAllBtns[static_cast<size_t>(i)].get(), [this, i] { BuyTeamLv(i, true); });
      Btn(_teamPanelBtns[static_cast<size_t>(i)].get(), [this, i] { BuyTeamLv(i, false); });
    }
  }
  // 3.
  for (int i = 0; i < _teamLen; ++i) UpdateTeamRow(i);
  UpdateTeamHeader();
  UpdateCoinTxt(-1);
}

// Redraws one row from the stored level: caption, price, damage and buttons. Level 0 means not
// acquired, which hides the name behind question marks, leaves out the DPS and shows the "Hatena"
// child.
void Com::UpdateTeamRow(int i) {
  if (i < 0 || i >= _teamLen) return;
  const auto k = static_cast<size_t>(i);
  if (Image* cover = _teamPageCovers[k].get()) cover->SetEnabled(false);
  const int64_t lv = LoadLocalInt(Key(_charaLv_str, i), 0);
  const int64_t price = GetTeamPrice(i);
  UpdateLvBtn(_teamPanelBtns[k].get(), _teamPanelBtnTxts[k].get(), LoadCoin() >= price, lv > 0,
              _teamPageAllBtns[k].get(), true, i);
  std::string s;
  if (lv > 0) {
    s = std::string(_isE ? kTeamNamesEn[k] : kTeamNamesJp[k]) + "　Lv<color=#FF0>" + AddComma(lv) +
        "</color>\n<sprite=1>" + AddComma(price) + "\n<color=#FF0>" + AddComma(GetCharaDPS(i, false, lv)) +
        "</color> DPS";
  } else {
    s = std::string("？？？（") + (_isE ? "NotYet" : "未取得") + "）\n<sprite=1>" + AddComma(price);
  }
  if (Text* t = _teamPanelNameTxts[k].get()) t->text = s;
  if (Transform* row = _teamPanelTs[k].get())
    if (Transform* hatena = row->Find("Hatena")) hatena->gameObject()->SetActive(lv <= 0);
}

void Com::UpdateTeamHeader() {
  const int64_t rate = LoadLocalInt(_teamPowRate_str, 0);
  // The total next to this is the unbuffed one, so the bonus is shown as a separate percentage; a
  // rate below 1 adds no text.
  std::string bonus = rate < 1 ? "" : " <color=#FFF> + </color> " + std::to_string(rate) + "</color>％";
  if (Text* t = _teamPanel_HeaderTxt.get())
    t->text = std::string(_isE ? "Total" : "合計") + " <color=#FF0>" + AddComma(GetTotalTeamDPS(false)) + bonus +
              "</color> DPS";
}

// PayForLevels gets the row's key, price and cover plus a callback that works out how many levels
// the coins buy. Without a payment the method ends before any redraw.
void Com::BuyTeamLv(int i, bool isAll) {
  if (i < 0 || i >= _teamLen) return;
  const auto k = static_cast<size_t>(i);
  // 1. - 5.
  Transform* icon = _teamPanelIcons[k].get();
  LevelBuy buy =
      PayForLevels(Key(_charaLv_str, i), GetTeamPrice(i), _teamPageCovers[k].get(), icon, isAll,
                   [i, isAll](int64_t level, int64_t coins) { return GetTeamPurchase(i, level, coins, isAll); });
  if (!buy.paid) return;
  const int64_t f = buy.before;
  // 6.
  UpdateTeamRow(i);
  // The purchase lowered the coins, so other rows may have become unaffordable. Their levels and
  // prices are unchanged, which is why refreshing their buttons is enough.
  UpdateLvBtnAllSkill(true);
  UpdateTeamHeader();
  PopLevelIcon(icon);
  // 7.
  if (f <= 1) InitAutoChara(i, 0.1f * static_cast<float>(i), _teamIntervalArray[k]);
}

// Shared by the team and skill panels. Lack of coins takes precedence over ownership: short of
// coins gives a gray face, otherwise an owned row reads "LvUP" on green and a new one "GET" on
// orange. Null widgets are skipped.
void Com::UpdateLvBtn(Button* btn, Text* txt, bool isEnoughCoin, bool isGet, Button* btnAll, bool isTeam, int i0) {
  // 1.
  if (txt) {
    txt->lineSpacing = -65.2f;
    txt->text = isEnoughCoin ? (isGet ? "LvUP" : "GET") : (_isE ? "<size=29.3>Not\nEnough</size>" : "不足");
  }
  // 2.
  if (btn)
    if (Image* face = btn->gameObject()->GetComponent<Image>())
      face->color = !isEnoughCoin ? _btnBase_gray : isGet ? _btnBase_green : _btnBase_orange;
  // 3.
  const bool isBoth = isGet && isEnoughCoin;
  // Buy-max appears only on an owned row that can pay for one more level, so a row at level 0
  // offers the single purchase alone.
  if (btnAll) btnAll->gameObject()->SetActive(isBoth);
  if (!btn) return;
  const int rows = isTeam ? _teamLen : kSkillLen;
  if (isBoth) {
    // The position tables have one entry per row of their panel, so i0 is checked against that
    // panel's count before indexing.
    if (i0 < 0 || i0 >= rows) return;
    const auto k = static_cast<size_t>(i0);
    btn->transform().SetLocalPosition(isTeam ? _teamBtnLvPosArray[k] : _skillBtnLvPosArray[k]);
    if (btnAll) btnAll->transform().SetLocalPosition(isTeam ? _teamBtnAllPosArray[k] : _skillBtnAllPosArray[k]);
  } else if (btnAll) {
    // With buy-max hidden, the level button takes over its x and z at a fixed height. The branch
    // above puts it back in its laid-out place once both are shown again.
    const Vec3 a = btnAll->transform().LocalPosition();
    btn->transform().SetLocalPosition({a.x, isTeam ? -23.4f : -14.0f, a.z});
  }
}

void Com::UpdateLvBtnAllSkill(bool isTeam) {
  const int64_t coins = LoadCoin();
  if (isTeam) {
    for (int k = 0; k < _teamLen; ++k) {
      const auto u = static_cast<size_t>(k);
      UpdateLvBtn(_teamPanelBtns[u].get(), _teamPanelBtnTxts[u].get(), coins >= GetTeamPrice(k),
                  LoadLocalInt(Key(_charaLv_str, k), 0) > 0, _teamPageAllBtns[u].get(), true, k);
    }
    return;
  }
  for (int k = 0; k < kSkillLen; ++k) {
    const auto u = static_cast<size_t>(k);
    UpdateLvBtn(_skillPanelBtns[u].get(), _skillPanelBtnTxts[u].get(), coins >= GetSkillPrice(k),
                LoadLocalInt(Key(_skillLv_str, k), 0) > 0, _skillPageAllBtns[u].get(), false, k);
  }
}

}  // namespace qv
