/*
 * Builds the game's dialog windows in code and registers each builder under the path it is loaded
 * by. A builder starts from DialogRoot, which gives the canvas, the dimmed backdrop and the
 * window, and then adds named children. Pictures, stars and optional buttons are made up front and
 * start hidden, so showing a dialog means finding children by name and switching them on.
 * StackMessageDialog then places the visible parts of a message dialog from top to bottom, using
 * constants that must agree with the sizes set in MessageDialog.
 */
#include "content/dialog_templates.h"

#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "content/palette.h"
#include "content/ui_kit.h"
#include "data/shop_table.h"
#include "platform/render/canvas_fit.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace qv {

using namespace ui;

using namespace palette;

namespace {

// The message dialog's window (660 x 980 around the middle) and the centre of its button.
constexpr float kMessageWindowTop = 490, kMessageButtonY = -400, kMessageButtonHalf = 50;
// The boxes are 300 and 110 high, but they are shown scaled down, so they take up 240 and 77.
// Change these together with the boxes in MessageDialog.
constexpr float kPictureSize = 300 * 0.8f, kStarsHeight = 110 * 0.7f;  // as they pop in
constexpr int kRevealRays = 6;  // light rays across the whole turn (each ray is a full streak)

// A picture: an icon sprite, or (sprite empty) a line of glyphs in `color`.
struct Picture {
  const char* name;
  const char* sprite;
  const char* glyphs = "";
  Color color = Color::White();
};

// Pictures of the message dialogs: notices, hints, rewards and the gacha chests.
constexpr Picture kDialogPictures[] = {
    {"Img_gem", "icon/gem"},           {"Img_mugen", "icon/school"},     {"Img_goldenEgg", "icon/egg"},
    {"Img_flag", "icon/flag"},         {"Img_pien", "icon/sad"},         {"Img_status", "icon/status"},
    {"Img_hitRate", "icon/target"},    {"Img_goldResume", "icon/money"}, {"Img_resumeCoinRate", "icon/clock"},
    {"Img_question", "icon/question"}, {"Img_ranking", "icon/ranking"},  {"Img_takara1", "icon/takara1"},
    {"Img_takara2", "icon/takara2"},   {"Img_takara3", "icon/takara3"},  {"Img_takara4", "icon/takara4"},
    {"Img_takara5", "icon/takara5"},
};

// Result pictures of the shop items ("Img_" + the item's key), by key.
constexpr Picture kShopPictures[] = {
    {"coin", "icon/coin"},
    {"drink", "icon/drink"},
    {"tapPowRate", "icon/finger"},
    {"teamPowRate", "icon/team"},
    {"winCoinRate", "icon/ribbon"},
    {"resumeCoinRate", "icon/clock"},
    {"skillDmgRate", "icon/fire"},
    {"criticalDmgRate", "icon/flash"},
    {"criticalRate", "icon/star_badge"},
    {"bossDmgRate", "icon/devil"},
    {"warpDmgRate", "icon/rocket"},
    {"continueSpDmgRate", "icon/rise"},
    {"bossTimeAdd", "icon/hourglass"},
    {"bossGensui", "icon/fall"},
    {"hitRate", "icon/target"},
    {"tensei", "icon/school"},
};

constexpr Picture kDialog2Pictures[] = {
    {"ImgPien", "icon/sad"},   {"ImgCoin", "icon/money"}, {"ImgTakara", "icon/takara5"},
    {"Img_lock", "icon/lock"}, {"Img_shop", "icon/shop"}, {"Star5", "", "★★★★★", kStar},
};

// A canvas root with a dimming full-screen backdrop (it also keeps clicks from the game
// behind) and the window panel.
GameObject* DialogRoot(Scene& h, std::string_view path, int sortingOrder, Vec2 windowSize) {
  GameObject* root = GameObject::Create(h, std::string(path));
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  Transform& t = root->transform();
  t.MakeRect();
  t.Rect().sizeDelta = kReferenceCanvas;
  // The backdrop is made before the window, so it lies behind it.
  AddImage(Fill(h, &t, "Bg"), kDim);
  AddImage(Box(h, &t, "Window", {0.5f, 0.5f}, {0, 0}, windowSize), kWindow, kRoundedSprite);
  return root;
}

// Picture children (prefix + name) under group, all hidden: the dialog kit shows the one it is
// asked for. A name already made is skipped, so each picture name has one child.
void AddPictures(Scene& h, GameObject* group, const Picture* pics, size_t n, std::string_view prefix,
                 std::set<std::string>& made) {
  for (size_t i = 0; i < n; ++i) {
    std::string name = std::string(prefix) + pics[i].name;
    // The insert fails for a name already made. "Img_hitRate" and "Img_resumeCoinRate" stand in
    // the dialog list and come up again from the shop list with its prefix; the first one made is
    // kept.
    if (!made.insert(name).second) continue;
    GameObject* p = Box(h, &group->transform(), name, {0.5f, 0.5f}, {0, 0}, {300, 300});
    // Reads the first character, so `sprite` must not be null; an empty string selects the glyphs.
    // Pictures do not catch clicks.
    if (*pics[i].sprite) AddImage(p, pics[i].color, pics[i].sprite)->raycastTarget = false;
    else AddText(p, pics[i].glyphs, 200, pics[i].color);
    p->SetActive(false);
  }
}

// A button with a label "Text" (MakeButton) whose label does not catch clicks.
GameObject* LabelButton(Scene& h, Transform* parent, const char* name, Vec2 pos, Vec2 size, Color color,
                        const char* label, float fontSize) {
  return MakeButton(h, parent, name, {0.5f, 0.5f}, pos, size, color, label, fontSize)->gameObject();
}

// The order of creation is the order from back to front: light, pictures, stars, text, button, and
// last the full-screen button. Moving a block changes what covers what.
GameObject* MessageDialog(Scene& h, std::string_view path, int sortingOrder) {
  GameObject* root = DialogRoot(h, path, sortingOrder, {660, 980});
  Transform* t = &root->transform();
  std::set<std::string> made;
  // Behind the pictures: the light a gacha chest opens in (presentation/gacha_reveal).
  GameObject* reveal = Box(h, t, "Reveal", {0.5f, 0.5f}, {0, 250}, {300, 300});
  GameObject* rays = Box(h, &reveal->transform(), "Rays", {0.5f, 0.5f}, {0, 0}, {10, 10});
  for (int i = 0; i < kRevealRays; ++i) {
    GameObject* ray = Box(h, &rays->transform(), "Ray" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {80, 440});
    // A ray is a streak through the centre and shows on both sides, so half a turn is enough: six
    // rays stand at 0, 30, 60, 90, 120 and 150 degrees.
    ray->transform().SetLocalEulerAngles({0, 0, 180.0f * static_cast<float>(i) / kRevealRays});
    AddImage(ray, Color::White(), "particle/ray")->raycastTarget = false;
  }
  AddImage(Box(h, &reveal->transform(), "Glow", {0.5f, 0.5f}, {0, 0}, {460, 460}), Color::White(), "particle/soft")
      ->raycastTarget = false;
  AddImage(Box(h, &reveal->transform(), "Ring", {0.5f, 0.5f}, {0, 0}, {280, 280}), Color::White(), "ui/ring")
      ->raycastTarget = false;
  reveal->SetActive(false);
  GameObject* imgs = Box(h, t, "Imgs", {0.5f, 0.5f}, {0, 250}, {300, 300});
  AddPictures(h, imgs, kDialogPictures, std::size(kDialogPictures), "", made);
  // Stops the build when an item is added to the shop without a picture. It compares the counts,
  // not the keys, so a misspelt key still gets through.
  static_assert(std::size(kShopPictures) == kShopLen, "every shop item has its result picture");
  AddPictures(h, imgs, kShopPictures, std::size(kShopPictures), "Img_", made);

  GameObject* info = Box(h, t, "ImgTakaraInfo", {0.5f, 0.5f}, {0, 420}, {400, 90});
  AddIcon(h, &info->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, 80, "icon/bulb");
  info->SetActive(false);

  GameObject* stars = Box(h, t, "Stars", {0.5f, 0.5f}, {0, 60}, {560, 110});
  std::string glyphs;
  // Each child holds its full row of stars, Star3 being "★★★", so a rating is shown by switching
  // on one child, along with the hidden group.
  for (int i = 1; i <= 5; ++i) {
    glyphs += "★";
    GameObject* s = Box(h, &stars->transform(), "Star" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {560, 110});
    AddText(s, glyphs, 80, kStar);
    s->SetActive(false);
  }
  stars->SetActive(false);

  // Place and size are starting values, which StackMessageDialog replaces to fit the parts shown
  // above the text.
  AddText(Box(h, t, "Txt", {0.5f, 0.5f}, {0, -110}, {600, 440}), "", 34)->bestFit = true;

  GameObject* ok = Box(h, t, "BtnOK", {0.5f, 0.5f}, {0, kMessageButtonY}, {280, 100});
  ok->AddComponent<Button>();
  // Two faces fill the same button, so one click target serves both looks.
  for (auto [face, color, label] : {std::tuple{"BtnImg_OK", kOk, "OK"}, std::tuple{"BtnImg_GET", kAction, "GET!"}}) {
    GameObject* f = Fill(h, &ok->transform(), face);
    AddImage(f, color, kRoundedSprite);
    AddText(Fill(h, &f->transform(), "Text", 6), label, 44);
  }

  // An invisible button over the whole screen. It is made last and so lies in front of BtnOK,
  // which is why it starts inactive: switched on, it takes the clicks meant for the button below.
  GameObject* all = Fill(h, t, "BtnAllOK");
  AddImage(all, {0, 0, 0, 0});
  all->AddComponent<Button>();
  all->SetActive(false);
  return root;
}

GameObject* ConfirmDialog(Scene& h, std::string_view path) {
  GameObject* root = DialogRoot(h, path, kDialogSortingOrder, {660, 1000});
  Transform* t = &root->transform();
  std::set<std::string> made;
  AddPictures(h, Box(h, t, "Imgs", {0.5f, 0.5f}, {0, 360}, {300, 300}), kDialog2Pictures, std::size(kDialog2Pictures),
              "", made);
  AddText(Box(h, t, "Txt", {0.5f, 0.5f}, {0, 20}, {600, 400}), "", 34)->bestFit = true;
  AddText(Box(h, t, "Txt2", {0.5f, 0.5f}, {0, -215}, {600, 70}), "", 26)->bestFit = true;
  LabelButton(h, t, "BtnOK", {0, -320}, {300, 100}, kOk, "OK", 44);
  // Sits at the same place as BtnOK and starts hidden; the two are alternatives and would overlap
  // if both were shown.
  GameObject* movie = Box(h, t, "BtnMovie", {0.5f, 0.5f}, {0, -320}, {360, 110});
  AddImage(movie, kMovie, kRoundedSprite);
  movie->AddComponent<Button>();
  AddIcon(h, &movie->transform(), "Icon", {0, 0.5f}, {54, 0}, 84, "icon/movie");
  // Both captions share one spot and start hidden, so the one for the language in use has to be
  // switched on.
  for (auto [name, label] : {std::pair{"Txt_jp", "無料動画を見る"}, std::pair{"Txt_en", "Watch free movie"}}) {
    GameObject* c = Box(h, &movie->transform(), name, {0.5f, 0.5f}, {30, 0}, {270, 100});
    AddText(c, label, 30);
    c->SetActive(false);
  }
  movie->SetActive(false);
  LabelButton(h, t, "BtnCancel", {0, -445}, {220, 80}, kCancel, "×", 40);
  return root;
}

GameObject* InputDialog(Scene& h, std::string_view path) {
  GameObject* root = DialogRoot(h, path, kDialogSortingOrder, {660, 900});
  Transform* t = &root->transform();
  AddText(Box(h, t, "Txt", {0.5f, 0.5f}, {0, 160}, {600, 520}), "", 32)->bestFit = true;
  GameObject* field = Box(h, t, "inputField", {0.5f, 0.5f}, {0, -150}, {440, 90});
  AddImage(field, Color::White(), kRoundedSprite);
  field->AddComponent<InputField>();
  AddText(Fill(h, &field->transform(), "Text", 8), "", 40, {0.15f, 0.15f, 0.2f, 1});
  // The buttons are 220 wide with centres 130 to either side, which leaves a gap of 40 between
  // them.
  LabelButton(h, t, "BtnOK", {-130, -330}, {220, 100}, kOk, "OK", 44);
  LabelButton(h, t, "BtnCancel", {130, -330}, {220, 100}, kCancel, "×", 40);
  return root;
}

}  // namespace

// Lays the parts out from the top and gives the text what is left. With picture and stars, y
// starts at 454, the picture is centred at 334 and the stars at 159.5, and y ends at 105. The text
// then fills 431 units down to -326. With neither, it gets 780. Positions are set outright, so
// calling it again is harmless.
void StackMessageDialog(Transform* root, bool hasPicture, bool hasStars) {
  if (!root) return;
  constexpr float kGap = 16;
  float y = kMessageWindowTop - 36;
  auto place = [&](const char* name, float height) {
    if (Transform* t = root->Find(name)) t->Rect().anchoredPosition = {0, y - height / 2};
    // The space is used up even when the child is not found, so the flags decide the layout.
    y -= height + kGap;
  };
  if (hasPicture) place("Imgs", kPictureSize);
  if (hasStars) place("Stars", kStarsHeight);
  if (Transform* txt = root->Find("Txt")) {
    // The upper edge of the button plus a margin of 24: -400 + 50 + 24 = -326.
    float bottom = kMessageButtonY + kMessageButtonHalf + 24;
    txt->Rect().anchoredPosition = {0, (y + bottom) / 2};
    txt->Rect().sizeDelta = {600, y - bottom};
  }
}

bool IsMessageDialog(const GameObject& root) {
  // These are the two paths registered below with MessageDialog, and DialogRoot names the root
  // after its path. A dialog already being destroyed does not count.
  return (root.Name() == "Dialog" || root.Name() == "DialogForceFront") && !root.IsDestroying();
}

void RegisterDialogTemplates(Resources& r) {
  r.Register("Dialog", [](Scene& h, std::string_view p) { return MessageDialog(h, p, kDialogSortingOrder); });
  // Same builder as "Dialog", with its own sorting order. The lambdas supply that order, which the
  // loader's two arguments do not carry.
  r.Register("DialogForceFront",
             [](Scene& h, std::string_view p) { return MessageDialog(h, p, kDialogForceFrontSortingOrder); });
  r.Register("Dialog2", ConfirmDialog);
  r.Register("DialogPanelInput", InputDialog);
}

}  // namespace qv
