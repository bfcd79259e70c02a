#include "content/shop_panel.h"

#include <string>

#include "content/palette.h"
#include "content/ui_kit.h"
#include "data/shop_table.h"
#include "platform/scene/scene.h"

namespace qv {

using namespace ui;

namespace {

constexpr int kColumns = 2;
constexpr Vec2 kItemSize{350, 140};
constexpr float kItemStep = 150;  // row pitch of the list

// A scroll view (ScrollRect + mask) with a "Content" rect hung from its top edge, so that an
// anchored position of (0, 0) shows the top of the list.
Transform* ScrollList(Scene& s, Transform* panel, Vec2 pos, Vec2 size, float contentHeight) {
  GameObject* view = Box(s, panel, "Scroll", {0.5f, 0.5f}, pos, size);
  view->AddComponent<RectMask>();
  GameObject* content = Box(s, &view->transform(), "Content", {0.5f, 1}, {0, 0}, {size.x, contentHeight});
  content->transform().Rect().pivot = {0.5f, 1};
  view->AddComponent<ScrollRect>()->content = &content->transform();
  return &content->transform();
}

}  // namespace

void BuildShopPanel(Scene& s) {
  GameObject* panel = s.Find("Canvas/ShopPanel");
  if (!panel) return;
  Transform* p = &panel->transform();
  MakeLabel(s, p, "Title_jp", {0.5f, 1}, {0, -40}, {700, 70}, "ショップ", 40);
  MakeLabel(s, p, "Title_en", {0.5f, 1}, {0, -40}, {700, 70}, "SHOP", 40);
  MakeLabel(s, p, "TxtCoin", {0, 1}, {200, -105}, {360, 50}, "", 30);
  MakeLabel(s, p, "TxtGem", {1, 1}, {-140, -105}, {240, 50}, "", 30);

  // The free-video button; the game writes its caption "Txt".
  GameObject* movie = Box(s, p, "BtnMovie", {0.5f, 1}, {0, -180}, {440, 84});
  AddImage(movie, palette::kMovie, kRoundedSprite);
  movie->AddComponent<Button>();
  AddText(Box(s, &movie->transform(), "Icon", {0, 0.5f}, {44, 0}, {70, 70}), "▶", 40);
  AddText(Box(s, &movie->transform(), "Txt", {0.5f, 0.5f}, {41, -13.3f}, {340, 80}), "", 24);

  const int rows = (kShopLen + kColumns - 1) / kColumns;
  // The list fills the panel from under the video button down to the tab bar.
  Transform* list = ScrollList(s, p, {0, -110}, {730, 800}, rows * kItemStep + 10);
  for (int i = 0; i < kShopLen; ++i) {
    const float x = (i % kColumns == 0 ? -1 : 1) * (kItemSize.x / 2 + 5);
    const float y = -kItemStep / 2 - 5 - kItemStep * static_cast<float>(i / kColumns);
    GameObject* item = Box(s, list, kShopRows[i].btnName, {0.5f, 1}, {x, y}, kItemSize);
    AddImage(item, palette::kRow, kRoundedSprite);
    item->AddComponent<Button>();
    AddText(Fill(s, &item->transform(), "Txt", 10), "", 24);
    // Items from the third on open with play days; buying a locked item unlocks it, so the
    // lock lets presses through.
    if (i >= 2) {
      GameObject* lock = Fill(s, &item->transform(), "ShopLock");
      AddImage(lock, palette::kLockVeil, kRoundedSprite)->raycastTarget = false;
      // The note sits in the tile's lower part, the item's name shows faintly above it.
      Text* lockTxt =
          AddText(Box(s, &lock->transform(), "LockTxt", {0.5f, 0}, {0, 30}, {kItemSize.x - 20, 44}), "", 24);
      lockTxt->wrap = false;  // one line, shrunk to the tile
      lockTxt->bestFit = true;
      lock->SetActive(false);
    }
    if (i == 12 || i == 13) {
      GameObject* clear = Box(s, &item->transform(), "Clear", {1, 1}, {-50, -22}, {100, 40});
      AddText(clear, "CLEAR", 24, palette::kStar);
      clear->SetActive(false);
    }
  }
}

}  // namespace qv
