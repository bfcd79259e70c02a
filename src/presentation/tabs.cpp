// The tab bar and the main screen's panels: one exclusive panel per tab, the close button in
// place of the pressed tab, the way home.
#include "battle/com.h"

namespace qv {

// Wires the tab bar so that one panel is open at a time. A tab's handler first clears the screen
// through ResetTab, then hides the pressed tab, puts the close button in its place and runs the
// action that shows the panel. OnTabClose leads back to the battle screen through the same
// ResetTab. _hidedTab carries the hidden tab from one press to the next reset, so the reset must
// come before a new tab is stored.
void Com::InitTab() {
  // 1. - 2.
  SetActive(_closeBtn, false);
  Btn(_closeBtn.get(), [this] { OnTabClose(true); });
  Btn(_BtnHome_btn.get(), [this] { OnTabClose(false); });
  // 3.
  BindTab("BtnTeam", _teamPanel, [this] {
    BGM_game(true);
    ShowTeam();
  });
  BindTab("BtnSkill", _skillPanel, [this] {
    if (_callBack_CursorTabSkill) _callBack_CursorTabSkill();
    BGM_game(true);
    ShowSkill();
  });
  BindTab("BtnShop", _ShopPanel, [this] { ShowShop(); });
  BindTab("BtnRanking", _Ranking, [this] {
    BGM_ranking(false);
    ShowRanking("Event");
  });
  // 4.
  UpdateTabBtn();
}

void Com::BindTab(std::string_view name, Ref<GameObject> panel, Action action) {
  GameObject* tab =
      _CanvasTab ? (_CanvasTab->transform().Find(name) ? _CanvasTab->transform().Find(name)->gameObject() : nullptr)
                 : nullptr;
  if (!tab) return;
  // The handler runs long after this call, so it needs its own copy of the name; the view may no
  // longer point to valid text by then.
  std::string tabName(name);
  Ref<GameObject> tabRef(tab);
  Btn(tab, [this, tabName, tabRef, panel, action] {
    // 1.
    SetMute(false);
    SaveTapCount();
    RemoveAllTxtAnime();
    if (GameObject* c = _CanvasContinue.get()) SetRenderMode(c, true);
    // 2.
    ResetTab(tabName);
    SE_tab();
    // 3.
    if (panel && panel->ActiveInHierarchy()) return;
    // 4.
    if (GameObject* t = tabRef.get()) {
      _hidedTab = t;
      t->SetActive(false);
      if (GameObject* close = _closeBtn.get()) {
        close->SetActive(true);
        // The close button is shared by the tabs, so it moves to the pressed one each time.
        close->transform().SetPosition(t->transform().Position());
      }
    }
    if (action) action();
    ChechPlayDayCount();
  });
}

void Com::OnTabClose(bool isClose) {
  // Set before the music call, because BGM_game(false) does nothing unless _state is "game".
  _state = _state2 = "game";
  SetMute(false);
  BGM_game(false);
  SE_btn_cancel();
  Set3DCamera(true);
  ResetTab();
  if (Text* t = _headerCoinTxt.get()) t->text = LoadCoinStr(true);
  if (isClose) {
    ShowInterstital(120, false);
  } else if (_callBack_CursorTabHome) {
    _callBack_CursorTabHome();
  }
}

void Com::ResetTab(std::string_view name) {
  SetActive(_Header, true);
  for (auto* p : {&_skillPanel, &_teamPanel, &_Mugen, &_Setting, &_ShopPanel, &_NameSetting}) SetActive(*p, false);
  SetActive(_closeBtn, false);
  // The tab is shown again before the reference is dropped; the other way round it would stay
  // hidden.
  SetActive(_hidedTab, true);
  _hidedTab.reset();
  // Pressing the ranking tab keeps the ranking panel and its web view. Other names, and the call
  // from OnTabClose, close both.
  if (name != "BtnRanking") {
    EndWebView();
    SetActive(_Ranking, false);
  }
}

// Exactly one label of each pair is switched on, chosen by _isE.
void Com::UpdateTabBtn() {
  for (auto [jp, en] : {std::pair{&_BtnTeam_Txt_jp, &_BtnTeam_Txt_en}, std::pair{&_BtnSkill_Txt_jp, &_BtnSkill_Txt_en},
                        std::pair{&_BtnShop_Txt_jp, &_BtnShop_Txt_en}, std::pair{&_BtnRank_Txt_jp, &_BtnRank_Txt_en}}) {
    SetActive(*jp, !_isE);
    SetActive(*en, _isE);
  }
}

void Com::ShowStatus() { ShowWebView("Status"); }

}  // namespace qv
