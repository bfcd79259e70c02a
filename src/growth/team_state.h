// Fields of the controller that belong to the team: the six master records, each member's view
// and attack cycle, and the team panel's scene objects. Levels live only in the save store
// ("charaLv" + i); nothing here is stored. Data only; the operations are growth/team_ops.inc.
#pragma once

#include <array>

#include "data/team_table.h"
#include "growth/chara_data.h"
#include "growth/team_clips.h"
#include "growth/team_math.h"
#include "platform/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv {

struct TeamState {
  std::array<CharaData, _teamLen> _charaMaster = MakeCharaMaster();  // handles set by InitAutoChara

  // Member views and their attack cycles (InitAutoChara, resetTeamAutoAtk).
  std::array<bool, _teamLen> _init_charas{};                    // view created and cycle running
  bool _isInited_InitAutoChara = false;                         // the skill-button x positions are measured
  std::array<float, 6> _BtnSkillBtns_2d_x{};                    // world x of each skill button's centre
  std::array<Ref<TeamClips>, _teamLen> _team_auto_anime_Array;  // null for the car
  std::array<Ref<Transform>, _teamLen> _team_auto_t_Array;      // the member's object "Auto" + i
  std::array<Vec3, _teamLen> _team_defoLocalPos_Array{};        // local position after placement
  std::array<float, _teamLen> _team_delay_Array{};
  std::array<float, _teamLen> _team_interval_Array{};
  std::array<TweenRef, _teamLen> _team_tween_Array;  // the member's current timer (speed-scaled)
  // Game time of each member's last projectile; a shot within 0.034 s of it flies none.
  std::array<double, _teamLen> _team_lastShootTime_Array{-1, -1, -1, -1, -1, -1};

  // Team panel (bound from the scene).
  Ref<GameObject> _teamPanel_Title_jp, _teamPanel_Title_en;
  Ref<Text> _teamPanel_HeaderTxt;
  std::array<Ref<Button>, _teamLen> _teamPanelBtns;    // level button of each row
  std::array<Ref<Text>, _teamLen> _teamPanelBtnTxts;   // its caption
  std::array<Ref<Button>, _teamLen> _teamPageAllBtns;  // buy-max button
  std::array<Ref<Image>, _teamLen> _teamPageCovers;    // grey flash when coins are short
  std::array<Ref<Transform>, _teamLen> _teamPanelIcons;
  std::array<Ref<Text>, _teamLen> _teamPanelNameTxts;
  std::array<Ref<Transform>, _teamLen> _teamPanelTs;  // row object, child "Hatena"
  // Local positions of the level and buy-max buttons when both are shown (from the layout).
  std::array<Vec3, _teamLen> _teamBtnLvPosArray{};
  std::array<Vec3, _teamLen> _teamBtnAllPosArray{};
  bool _isInitTeamPanel = false;  // the rows' buttons have their click handlers

  // Faces of the level buttons of both panels (the tint of their picture).
  static constexpr Color _btnBase_orange{0.96f, 0.56f, 0.16f, 1};  // acquire ("GET")
  static constexpr Color _btnBase_green{0.3f, 0.76f, 0.32f, 1};    // level up ("LvUP")
  static constexpr Color _btnBase_gray{0.55f, 0.55f, 0.58f, 1};    // not enough coins
};

}  // namespace qv
