// Fields of the controller that belong to the endless dungeon ("skipping class") and to the
// scrolling-list builder that fills its panel: the price base taken when the panel opens, the
// lock and first-opening flags, the list state, and the dungeon's scene objects. The jump's
// target stage `_mugenStageNo` is the battle's (battle/battle_state.h).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/graphic.h"

namespace qv {

struct MugenState {
  int64_t _priceBaseNowStageCoin = 0;  // the current stage's coin value when the panel opened
  bool _isHideMugenLock = false;       // the dungeon is open: the button's lock stays hidden
  bool _isInitMugen = false;           // the panel's close button has its handler
  bool _isInitMugenButton = false;     // the dungeon button has its handler

  // Scrolling lists (InitScrollPanel): the types already scrolled to the top once, and the
  // actions that remove the rows of the last dungeon list and of the last other list.
  std::set<std::string, std::less<>> _isInitPanelMap;
  std::function<void()> _resetScroll_mugen;
  std::function<void()> _resetScroll;

  // Faces (sprite names) of a row's try button: affordable, and not.
  std::string _BtnOk_img = "ui/rounded_green";
  std::string _BtnOk_gray_img = "ui/rounded_gray";

  // Scene objects (bound by BindShopMugenScene).
  Ref<GameObject> _BtnMugenDungeon;  // game-screen button, children "MugenLockGray", "MugenLock"
  Ref<GameObject> _Mugen;            // the panel, children "TxtCoin", "TxtGem", "BtnClose"
  Ref<Transform> _ContentMugen;      // the row container
  Ref<Text> _TxtMugenInfo;
  Ref<GameObject> _mugenPanel_Title_jp, _mugenPanel_Title_en;
  Ref<GameObject> _DialogMugen;

  // --- Held here until the tutorial lands; its owner moves it.
  std::function<void()> _callBack_CursorBtnMugen;  // runs after each press of the dungeon button
};

}  // namespace qv
