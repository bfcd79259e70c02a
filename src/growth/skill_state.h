// Fields of the controller that belong to the skills: the five run counters and the end actions
// of running skills, the auto-tap timer, the six game-screen buttons and the skill panel's scene
// objects. Levels and cool-down starts live only in the save store ("skillLv" + k,
// "skillLastTime" + k); none of this survives a restart. The effect values themselves
// (_atkRate, _criticalAddRate, _autoSpeedRate, _coinAtkRate) are battle fields.
// Data only; the operations are growth/skill_ops.inc.
#pragma once

#include <array>
#include <functional>

#include "core/timers.h"
#include "data/skill_table.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv {

struct SkillState {
  // Seconds left of each timed skill (buttons 1..5); running while ≥ 0. 0 at start, so the
  // first tick of InitSkill leaves them at -1; they never go below -1.
  int _limit_autoTap = 0;
  int _limit_powUp = 0;
  int _limit_critical = 0;
  int _limit_autoSpeedUp = 0;
  int _limit_coin = 0;
  // Per button: the run counter as of the last tick (entry 0, the bomb, is always -1).
  std::array<int, kSkillButtonLen> nowDoLimitArray{-1, -1, -1, -1, -1, -1};
  // Per button: what ends its running skill; empty when none is running.
  std::array<std::function<void()>, kSkillButtonLen> _autoSkillEndCallBacks;
  Ref<AddUpdate> _skillFingerUpdate;  // the auto tap's repeating timer
  Ref<AddUpdate> _skillInterval;      // the one-second tick (InitSkill)
  bool _isInitSkill = false;          // the six buttons have their click handlers

  // Game-screen buttons (bound from the scene; the objects are BattleState::_BtnSkills).
  std::array<Ref<Button>, kSkillButtonLen> _BtnSkillBtns;
  std::array<Ref<Transform>, kSkillButtonLen> _BtnSkillBtns_t;
  std::array<Ref<Text>, kSkillButtonLen> _BtnSkillTxts;            // captions
  std::array<Ref<GameObject>, kSkillButtonLen> _gameSkillBtn_bgs;  // "ready" highlights

  // Skill panel (bound from the scene).
  Ref<GameObject> _skillPanel_Title_jp, _skillPanel_Title_en;
  Ref<Text> _skillPageTapPow;  // header line, cleared by UpdateSkillPageHeader
  std::array<Ref<Button>, kSkillLen> _skillPanelBtns;
  std::array<Ref<Text>, kSkillLen> _skillPanelBtnTxts;
  std::array<Ref<Button>, kSkillLen> _skillPageAllBtns;
  std::array<Ref<Image>, kSkillLen> _skillPageCovers;
  std::array<Ref<Transform>, kSkillLen> _skillPanelIcons;
  std::array<Ref<Text>, kSkillLen> _skillPanelNameTxts;
  std::array<Ref<Transform>, kSkillLen> _skillPanelTs;  // row object, child "Hatena"
  std::array<Vec3, kSkillLen> _skillBtnLvPosArray{};
  std::array<Vec3, kSkillLen> _skillBtnAllPosArray{};
  bool _isInitSkillPanel = false;  // the rows' buttons have their click handlers
  int64_t _skillPanelTapPow = 0;   // tap power with bonuses, cached for the bomb row (ShowSkill)

  // Set by the tutorial: runs after a single-level purchase of the tap power.
  std::function<void()> _callBack_CursorSkillLvUp;
};

}  // namespace qv
