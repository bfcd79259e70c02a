// Fields of the controller that belong to the tutorial: the cursors and the cursor steps the
// buttons run when set (skill 0's and the dungeon button's steps live with their panels).
#pragma once

#include <functional>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"

namespace qv {

struct TutorialState {
  Ref<GameObject> _CursorTabSkill, _CursorSkillLvUp, _CursorTabHome, _CursorBtnBoss, _CursorBtnMugen;
  std::function<void()> _callBack_CursorTabSkill;  // the skill tab runs it before opening its panel
  std::function<void()> _callBack_CursorTabHome;   // the home tab, after its own action
  std::function<void()> _callBack_CursorBtnBoss;   // the BOSS button, after starting the retry
  TweenRef _firstTourBounce;                       // the bounce of the first tour's cursor
  TweenRef _mugenBounce;                           // the bounce of the dungeon cursor
};

}  // namespace qv
