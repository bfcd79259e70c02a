// The dungeon panel: opening it, its set-up and close button, its six rows (made afresh at each
// opening) and each row's price line and try-button face.
#include <string>

#include "battle/com.h"
#include "growth/mugen_math.h"

namespace qv {

namespace {

// A null transform or an object without a Text is skipped, so callers can pass the result of Find
// straight in.
void SetText(Transform* t, const std::string& s) {
  if (Text* label = t ? t->gameObject()->GetComponent<Text>() : nullptr) label->text = s;
}

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* label = t.get()) label->text = s;
}

}  // namespace

void Com::ShowMugen() {
  // 1.
  SetActive(_DialogMugen, false);
  // Taken before InitScrollPanel draws the rows, since GetMugenPrice works from this field. It is
  // a snapshot, so later row refreshes keep the price of the opening.
  _priceBaseNowStageCoin = GetNowStageCoin(false, -1);
  HideGame();
  BGM_mugen();
  _state = _state2 = "mugen";
  // 2.
  SetText(_TxtMugenInfo, _isE ? "You will be in battle at the boss stage of the skipped stage."
                              : "※飛び級したステージのボスステージでバトルになります。");
  // 3.
  SetRenderMode(_CanvasContinue.get(), true);
  ShowBanner();
  SetActive(_mugenPanel_Title_jp, !_isE);
  SetActive(_mugenPanel_Title_en, _isE);
  ShowInterstital(120, false);
  ResetTab();
  // 4.
  auto setUp = [this](GameObject* t0) {
    SetText(_mugenCoinTxt, LoadCoinStr(true));
    UpdateGemTxt();
    if (_isInitMugen) return;
    // Set before the lookup, so a panel without a close button is logged once and not searched
    // again. The texts above this guard are refreshed at each opening.
    _isInitMugen = true;
    Transform* close = t0 ? t0->transform().Find("BtnClose") : nullptr;
    if (!close) {
      Log("ShowMugen: the panel has no close button");
      return;
    }
    BtnClose(close, t0, [this] {
      ShowGame();
      HideBanner();
      SE_btn_cancel();
      SetActive(_Mugen, false);
      ShowInterstital(120, false);
    });
  };
  auto makeRow = [this](int id, Transform* content) {
    GameObject* row = AddChild("Prefab/Item", content);
    // Without a row the later UpdateMugenItem finds no "Item" child and returns, so the other rows
    // still appear.
    if (!row) return;
    Transform& rt = row->transform();
    rt.SetLocalScale(Vec3::One());
    row->SetName("Item" + std::to_string(id));
    // Rows go downwards in steps of 130: id 1 sits at y = 547, id 2 at 417 and id 6 at -103.
    rt.SetAnchoredPosition({8.5f, 547.0f - 130.0f * static_cast<float>(id - 1)});  // k = id - 1
    if (Transform* icon = rt.Find("Icon")) {
      icon->SetLocalScale(icon->LocalScale() * 0.8f);
      Image* img = SetTexture(icon->gameObject(), id == 1 ? "Img/IconRocket" : "Img/IconJump");
      icon->SetLocalScale(icon->LocalScale() * 1.1f);
      if (img) img->color = kMugenIconColors[static_cast<size_t>(id - 1)];
    }
    if (Transform* btn = rt.Find("BtnGet")) {
      // The factor multiplies the scale the button already has, so it must run once per row. That
      // holds because each opening makes new rows.
      btn->SetLocalScale(btn->LocalScale() * 1.3f);
      SetText(btn->Find("Txt"), _isE ? "TRY" : "挑戦");
      Btn(btn, [this, id] { OnBtnMugenTry(id); });
    }
  };
  // setUp runs first, then each id is made and drawn in turn. The last lambda is also kept for the
  // coin-change refresh, so it has to look its row up by name.
  InitScrollPanel(
      _Mugen.get(), _ContentMugen.get(), "Mugen", setUp, makeRow,
      [this](int id, Transform* content) { UpdateMugenItem(id, content); }, kMugenRowLen);
}

int64_t Com::GetMugenPrice(int id) { return rules::GetMugenPrice(id, _priceBaseNowStageCoin); }

void Com::UpdateMugenItem(int id, Transform* content) {
  Transform* row = content ? content->Find("Item" + std::to_string(id)) : nullptr;
  // The id check also protects the index into _mugenStages below.
  if (!row || id < 1 || id > kMugenRowLen) return;
  std::string label, price;
  bool affordable;
  if (id == 1) {
    label = _isE ? "<size=30>Challenge as much as you like</size>" : "<size=30>好きなだけ挑戦</size>";
    price = std::string("<size=28><sprite=0></size>1 ~ ") + (_isE ? "∞" : "無限");
    // Row 1 needs just one gem to look affordable, because its price depends on the jump chosen.
    // The face is only a picture: the button keeps its handler when grey.
    affordable = LoadGem() > 0;
  } else {
    const int64_t p = GetMugenPrice(id);
    label = "+" + std::to_string(_mugenStages[static_cast<size_t>(id - 1)]) + (_isE ? " stages" : "ステージ");
    price = "<sprite=1>" + AddComma(p);
    affordable = LoadCoin() >= p;
  }
  SetText(row->Find("Txt1"), label + " \n" + price);
  if (Transform* btn = row->Find("BtnGet"))
    if (Image* face = btn->gameObject()->GetComponent<Image>())
      face->sprite = affordable ? _BtnOk_img : _BtnOk_gray_img;
}

void Com::UpdateMugenItems() {
  for (int id = 1; id <= kMugenRowLen; ++id) UpdateMugenItem(id, _ContentMugen.get());
}

}  // namespace qv
