// Fields of the controller that belong to the tab bar and the main buttons.
#pragma once

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/widgets.h"

namespace qv {

struct TabState {
  Ref<GameObject> _CanvasTab;    // the tab bar
  Ref<GameObject> _closeBtn;     // the tab bar's "BtnClose", shown in place of the open tab
  Ref<GameObject> _hidedTab;     // the tab hidden behind the close button, or none
  Ref<GameObject> _BtnHome_btn;  // home
  Ref<GameObject> _tab_team_btn, _tab_skill_btn, _tab_shop_btn, _tab_ranking_btn;
  Ref<GameObject> _BtnTeam_Txt_jp, _BtnTeam_Txt_en, _BtnSkill_Txt_jp, _BtnSkill_Txt_en;
  Ref<GameObject> _BtnShop_Txt_jp, _BtnShop_Txt_en, _BtnRank_Txt_jp, _BtnRank_Txt_en;
  Ref<GameObject> _BtnSetting, _BtnShare_btn;
  Ref<GameObject> _BtnCancelMovie;  // cancels waiting for a video
};

}  // namespace qv
