// Tutorial: the first tour (skill tab -> skill 0's level-up -> home tab -> BOSS button) after the
// first declined continue, the endless-dungeon cursor when that mode opens, and the help
// dialog of the first start. Each step stops the bounce of the one before and hands over by
// setting the next button's step.
#include "battle/com.h"
#include "platform/scene/scene_lookup.h"

namespace qv {

void Com::BindTutorialScene(Scene& scene) {
  SceneLookup b(scene);
  _CursorTabSkill = b.Obj("Canvas/TabBar/BtnSkill/CursorTabSkill");
  _CursorSkillLvUp = b.Obj("Canvas/SkillPanel/Row0/BtnLv/CursorSkillLvUp");
  _CursorTabHome = b.Obj("Canvas/TabBar/BtnHome/CursorTabHome");
  _CursorBtnBoss = b.Obj("Canvas/GameUI/BtnBoss/CursorBtnBoss");
  _CursorBtnMugen = b.Obj("Canvas/GameUI/BtnMugen/CursorBtnMugen");
}

void Com::hideAllCursor() {
  for (auto* c : {&_CursorTabSkill, &_CursorSkillLvUp, &_CursorTabHome, &_CursorBtnBoss, &_CursorBtnMugen})
    SetActive(*c, false);
}

void Com::ClearTutorialCallbacks() {
  _callBack_CursorTabSkill = nullptr;
  _callBack_CursorSkillLvUp = nullptr;
  _callBack_CursorTabHome = nullptr;
  _callBack_CursorBtnBoss = nullptr;
  _callBack_CursorBtnMugen = nullptr;
}

void Com::showCursor_FirstBossDefeat() {
  // Each step runs from inside the step field it clears, so it clears that field last and
  // touches nothing it captured afterwards.
  auto show = [this](Ref<GameObject>& cursor, float startY, float goalY) {
    SetActive(cursor, true);
    if (GameObject* c = cursor.get()) _firstTourBounce = DOLoopY(&c->transform(), startY, goalY);
  };
  // 1.
  show(_CursorTabSkill, 77, 59);
  _callBack_CursorTabSkill = [this, show] {
    // 2. The level-up must be affordable for the tour to go on.
    _firstTourBounce.Kill();
    int64_t price = GetSkillPrice(0, 0);
    if (LoadCoin() < price) AddCoin(price, true);
    SetActive(_CursorTabSkill, false);
    show(_CursorSkillLvUp, 115, 89);
    _callBack_CursorSkillLvUp = [this, show] {
      // 3.
      _firstTourBounce.Kill();
      SetActive(_CursorSkillLvUp, false);
      show(_CursorTabHome, 77, 59);
      _callBack_CursorTabHome = [this, show] {
        // 4.
        _firstTourBounce.Kill();
        SetActive(_CursorTabHome, false);
        show(_CursorBtnBoss, -145.4f, -97.6f);
        _callBack_CursorBtnBoss = [this] {
          // 5.
          _firstTourBounce.Kill();
          SetActive(_CursorBtnBoss, false);
          _callBack_CursorBtnBoss = nullptr;
        };
        _callBack_CursorTabHome = nullptr;
      };
      _callBack_CursorSkillLvUp = nullptr;
    };
    _callBack_CursorTabSkill = nullptr;
  };
}

void Com::showCursorMugen() {
  SetActive(_CursorBtnMugen, true);
  if (GameObject* c = _CursorBtnMugen.get()) _mugenBounce = DOLoopY(&c->transform(), -162, -124);
  _callBack_CursorBtnMugen = [this] {
    _mugenBounce.Kill();
    SetActive(_CursorBtnMugen, false);
    _callBack_CursorBtnMugen = nullptr;  // last: this step is the field's own callable
  };
}

void Com::RunBossButtonTutorialCallback() {
  if (_callBack_CursorBtnBoss) {
    auto step = _callBack_CursorBtnBoss;  // the step clears itself
    step();
  }
}

void Com::ShowFirstHelp(Action callBack) {
  const char* msg =
      _isE ? "<size=80>HELP</size>\n\nDefeat the enemy with a tap.\n\n<color=#FF0>Power up with the collected "
             "<sprite=1>!</color>\n\nA boss will appear every 10 stages\n\nAim for <color=#FF0>100 stages "
             "clear!</color>"
           : "<size=80>ゲーム説明</size>\n\nタップで敵を倒してね。\n\n<color=#FF0>集めた<sprite=1>でパワーアップ！</"
             "color>\n\n10ステージごとにボス出現！\n\nめざせ！<color=#FF0>100ステージクリア！</color>";
  GameObject* d = ShowDialog(msg, std::move(callBack), "Img_question", 0.8f, -1, true);
  // The help is the longest message of the game: it shrinks to stay clear of the OK button.
  if (Transform* t = d ? GetChildTransform(&d->transform(), "Txt") : nullptr)
    if (Text* txt = t->gameObject()->GetComponent<Text>()) txt->bestFit = true;
}

}  // namespace qv
