#include "content/mugen_panel.h"

#include <string_view>

#include "content/palette.h"
#include "content/ui_kit.h"
#include "platform/engine.h"
#include "platform/scene/scene.h"

namespace qv {

using namespace ui;

namespace {

// Rows sit at (8.5, 547 − 130 k) from the container's centre: the container is as tall as the
// six rows need above and below that centre, hung from the top of its scroll view.
constexpr float kContentHeight = 2 * (547 + 65);

// One dungeon row: its icon, its two-line text "Txt1" and the try button "BtnGet" with its
// caption "Txt". The game names it "Item" + id and places it.
GameObject* ItemRow(Scene& h, std::string_view path) {
  GameObject* row = GameObject::Create(h, std::string(path));
  Transform& t = row->transform();
  t.MakeRect();
  t.Rect().sizeDelta = {690, 120};
  AddImage(row, palette::kRow, kRoundedSprite);
  AddImage(Box(h, &t, "Icon", {0, 0.5f}, {70, 0}, {90, 90}), Color::White());
  Text* label = MakeLabel(h, &t, "Txt1", {0.5f, 0.5f}, {-40, 0}, {360, 110}, "", 30);
  label->align = Text::Align::Left;
  label->bestFit = true;
  GameObject* btn = Box(h, &t, "BtnGet", {1, 0.5f}, {-105, 0}, {150, 64});
  AddImage(btn, Color::White(), "ui/rounded_green")->type = Image::Type::Sliced;  // the game swaps it for grey
  btn->AddComponent<Button>();
  AddText(Fill(h, &btn->transform(), "Txt", 4), "", 30)->bestFit = true;
  return row;
}

}  // namespace

void BuildMugenPanel(Scene& s) {
  Resources& r = s.GetEngine().resources;
  r.Register("Prefab/Item", ItemRow);
  r.RegisterTexture("Img/IconRocket", 128, 128);
  r.RegisterTexture("Img/IconJump", 128, 128);

  // The dungeon button's lock: a grey veil and a padlock, shown while the dungeon is closed.
  if (GameObject* btn = s.Find("Canvas/GameUI/BtnMugen")) {
    Transform* b = &btn->transform();
    AddImage(Fill(s, b, "MugenLockGray"), palette::kDisabled, kRoundedSprite)->raycastTarget = false;
    // The padlock stands beside the button, clear of its caption.
    AddIcon(s, b, "MugenLock", {1, 0.5f}, {30, 0}, 52, "icon/lock");
  }

  GameObject* panel = s.Find("Canvas/MugenPanel");
  if (!panel) return;
  Transform* p = &panel->transform();
  MakeLabel(s, p, "Title_jp", {0.5f, 1}, {0, -40}, {600, 70}, "飛び級", 40);
  MakeLabel(s, p, "Title_en", {0.5f, 1}, {0, -40}, {600, 70}, "Skipping class", 40);
  MakeButton(s, p, "BtnClose", {1, 1}, {-50, -40}, {80, 80}, palette::kClose, "×", 36);
  MakeLabel(s, p, "TxtCoin", {0, 1}, {200, -105}, {360, 50}, "", 30);
  MakeLabel(s, p, "TxtGem", {1, 1}, {-140, -105}, {240, 50}, "", 30);
  MakeLabel(s, p, "TxtMugenInfo", {0.5f, 0}, {0, 50}, {700, 60}, "", 22);
  GameObject* dialog = Box(s, p, "DialogMugen", {0.5f, 0.5f}, {0, 0}, {600, 400});
  AddImage(dialog, palette::kRow, kRoundedSprite);
  dialog->SetActive(false);

  GameObject* view = Box(s, p, "Scroll", {0.5f, 0.5f}, {0, -40}, {720, 800});
  view->AddComponent<RectMask>();
  GameObject* content = Box(s, &view->transform(), "Content", {0.5f, 1}, {0, 0}, {720, kContentHeight});
  content->transform().Rect().pivot = {0.5f, 1};
  view->AddComponent<ScrollRect>()->content = &content->transform();
}

}  // namespace qv
