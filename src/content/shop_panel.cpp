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
constexpr Vec2 kItemSize{350, 190};
constexpr float kItemStep = 200;  // row pitch of the list
// The item texts carry their own small size tags; their labels are drawn this much larger, so
// that a tile's sub-line stays readable on a phone (about 21 canvas units).
constexpr float kTextScale = 1.4f;

// A label "name" whose box is `size` on screen, drawn kTextScale larger than its size tags say.
Text* ScaledLabel(Scene& s, Transform* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize) {
  GameObject* o = Box(s, parent, name, anchor, pos, size * (1 / kTextScale));
  o->transform().SetLocalScale(Vec3::One() * kTextScale);
  return AddText(o, "", fontSize);
}

// Each item's picture on its tile, by row of the shop table.
constexpr const char* kItemIcons[kShopLen] = {
    "icon/coin",      "icon/drink", "icon/finger",     "icon/team",   "icon/ribbon", "icon/clock",
    "icon/fire",      "icon/flash", "icon/star_badge", "icon/devil",  "icon/rocket", "icon/rise",
    "icon/hourglass", "icon/fall",  "icon/target",     "icon/school",
};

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

  // The free-video button: the play icon at its left, the caption "Frame/Txt" (written and
  // placed by the game, at (41, -13.3) for one line) centred in the rest: the frame moves the
  // caption's origin there.
  GameObject* movie = Box(s, p, "BtnMovie", {0.5f, 1}, {0, -186}, {560, 100});
  AddImage(movie, palette::kMovie, kRoundedSprite);
  movie->AddComponent<Button>();
  AddIcon(s, &movie->transform(), "Icon", {0, 0.5f}, {54, 0}, 76, "icon/movie");
  GameObject* frame = Box(s, &movie->transform(), "Frame", {0.5f, 0.5f}, {46 - 41, 13.3f}, {0, 0});
  ScaledLabel(s, &frame->transform(), "Txt", {0.5f, 0.5f}, {41, -13.3f}, {440, 88}, 20)->bestFit = true;

  const int rows = (kShopLen + kColumns - 1) / kColumns;
  // The list fills the panel from under the video button down to the tab bar.
  Transform* list = ScrollList(s, p, {0, -116}, {730, 788}, rows * kItemStep + 10);
  for (int i = 0; i < kShopLen; ++i) {
    const float x = (i % kColumns == 0 ? -1 : 1) * (kItemSize.x / 2 + 5);
    const float y = -kItemStep / 2 - 5 - kItemStep * static_cast<float>(i / kColumns);
    GameObject* item = Box(s, list, kShopRows[i].btnName, {0.5f, 1}, {x, y}, kItemSize);
    AddImage(item, palette::kRow, kRoundedSprite);
    item->AddComponent<Button>();
    // The tile: its picture at the top, the name and the sub-line under it.
    AddIcon(s, &item->transform(), "Icon", {0.5f, 1}, {0, -46}, 72, kItemIcons[i]);
    ScaledLabel(s, &item->transform(), "Txt", {0.5f, 0}, {0, 56}, {kItemSize.x - 28, 100}, 24)->bestFit = true;
    // Items from the third on open with play days; buying a locked item unlocks it, so the
    // lock lets presses through.
    if (i >= 2) {
      GameObject* lock = Fill(s, &item->transform(), "ShopLock");
      AddImage(lock, palette::kLockVeil, kRoundedSprite)->raycastTarget = false;
      // A padlock over the item's picture, the note in the tile's lower part (two lines when
      // it needs them), clear of the tile's edges.
      AddIcon(s, &lock->transform(), "LockIcon", {0.5f, 1}, {0, -46}, 64, "icon/lock");
      Text* lockTxt =
          AddText(Box(s, &lock->transform(), "LockTxt", {0.5f, 0}, {0, 58}, {kItemSize.x - 44, 96}), "", 24);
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
