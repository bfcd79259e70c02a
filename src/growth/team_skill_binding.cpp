// Binds the team and skill fields of the controller to the objects of the built main scene (the
// panels' rows, the skill buttons' parts and the finger), and reads the level buttons' laid-out
// places. A missing object is logged and its field stays null.
#include <string>

#include "battle/com.h"
#include "platform/scene/scene_lookup.h"

namespace qv {

namespace {

// The fields of one panel row, and its two buttons' places.
template <class Btns, class Txts, class Covers, class Ts, class Pos>
void BindRow(const SceneLookup& f, const std::string& row, size_t k, Btns& lv, Txts& lvTxt, Btns& all, Covers& cover,
             Ts& icon, Txts& name, Ts& rowT, Pos& lvPos, Pos& allPos) {
  lv[k] = f.Get<Button>(row + "/BtnLv");
  lvTxt[k] = f.Get<Text>(row + "/BtnLv/Text");
  all[k] = f.Get<Button>(row + "/BtnAll");
  cover[k] = f.Get<Image>(row + "/Cover");
  icon[k] = f.Tr(row + "/Icon");
  name[k] = f.Get<Text>(row + "/NameTxt");
  rowT[k] = f.Tr(row);
  if (Button* b = lv[k].get()) lvPos[k] = b->transform().LocalPosition();
  if (Button* b = all[k].get()) allPos[k] = b->transform().LocalPosition();
}

}  // namespace

void Com::BindTeamAndSkillScene(Scene& scene) {
  SceneLookup f{scene};
  // Team panel.
  _teamPanel_Title_jp = f.Obj("Canvas/TeamPanel/Title_jp");
  _teamPanel_Title_en = f.Obj("Canvas/TeamPanel/Title_en");
  _teamPanel_HeaderTxt = f.Get<Text>("Canvas/TeamPanel/HeaderTxt");
  _teamTxtCoin = f.Get<Text>("Canvas/TeamPanel/CoinTxt");
  for (size_t i = 0; i < _teamLen; ++i)
    BindRow(f, "Canvas/TeamPanel/Row" + std::to_string(i), i, _teamPanelBtns, _teamPanelBtnTxts, _teamPageAllBtns,
            _teamPageCovers, _teamPanelIcons, _teamPanelNameTxts, _teamPanelTs, _teamBtnLvPosArray,
            _teamBtnAllPosArray);
  // Skill panel.
  _skillPanel_Title_jp = f.Obj("Canvas/SkillPanel/Title_jp");
  _skillPanel_Title_en = f.Obj("Canvas/SkillPanel/Title_en");
  _skillPageTapPow = f.Get<Text>("Canvas/SkillPanel/TapPowTxt");
  _skillTxtCoin = f.Get<Text>("Canvas/SkillPanel/CoinTxt");
  for (size_t i = 0; i < kSkillLen; ++i)
    BindRow(f, "Canvas/SkillPanel/Row" + std::to_string(i), i, _skillPanelBtns, _skillPanelBtnTxts, _skillPageAllBtns,
            _skillPageCovers, _skillPanelIcons, _skillPanelNameTxts, _skillPanelTs, _skillBtnLvPosArray,
            _skillBtnAllPosArray);
  // Game-screen skill buttons and the auto tap's finger.
  for (size_t b = 0; b < kSkillButtonLen; ++b) {
    const std::string path = "Canvas/GameUI/Skills/BtnSkill" + std::to_string(b);
    _BtnSkillBtns[b] = f.Get<Button>(path);
    _BtnSkillBtns_t[b] = f.Tr(path);
    _BtnSkillTxts[b] = f.Get<Text>(path + "/Text");
    _gameSkillBtn_bgs[b] = f.Obj(path + "/ReadyBg");
  }
  _SkillFinger = f.Obj("Canvas/GameUI/SkillFinger");
}

}  // namespace qv
