/*
 * Builds the settings screen onto an existing panel and keeps its volume sliders drawn. The
 * builder works from top to bottom: title, two volume rows, then a running height that carries the
 * button grid, the staff roll, the social buttons and the version label, with the developer row
 * hung from the bottom edge. Each volume row ends in a SliderView, which on every update reads the
 * Slider beside it and moves the child objects the row created, found by name.
 */
#include "content/setting_panel.h"

#include <string>

#include "content/palette.h"
#include "content/ui_kit.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"

namespace qv {

using namespace ui;

namespace {

// A button whose caption is the child label "Txt".
GameObject* LabelButton(Scene& s, Transform* p, const char* name, Vec2 pos, Vec2 size, Color c, const char* text,
                        float fontSize = 30) {
  GameObject* o = Box(s, p, name, {0.5f, 1}, pos, size);
  AddImage(o, c, kRoundedSprite);
  o->AddComponent<Button>();
  Text* t = AddText(Fill(s, &o->transform(), "Txt", 8), text, fontSize);
  t->bestFit = true;
  return o;
}

// Measured from the row's left edge, the icon covers 18 to 82, the caption 95 to 205 and the
// slider 220 to 650 of the 680 units, so a wider caption needs the slider moved or narrowed.
void VolumeRow(Scene& s, Transform* p, const char* row, const char* slider, const char* icon, const char* caption,
               float y) {
  GameObject* r = Box(s, p, row, {0.5f, 1}, {0, y}, {680, 96});
  AddImage(r, palette::kTab, kRoundedSprite);
  AddIcon(s, &r->transform(), "Icon", {0, 0.5f}, {50, 0}, 64, icon);
  Text* label = MakeLabel(s, &r->transform(), "Label", {0, 0.5f}, {150, 0}, {110, 80}, caption, 32);
  label->align = Text::Align::Left;
  GameObject* sl = Box(s, &r->transform(), slider, {0.5f, 0.5f}, {95, 0}, {430, 36});
  AddImage(sl, palette::kTrack, kRoundedSprite);
  sl->AddComponent<Slider>();
  GameObject* fill = Fill(s, &sl->transform(), "Fill", 4);
  Image* fi = AddImage(fill, palette::kAction);
  fi->type = Image::Type::Filled;
  // Fill and handle take no raycasts, which leaves the track's own image as the target across the
  // whole slider.
  fi->raycastTarget = false;
  // Anchored to the track's left end, because SliderView sets its x as a distance from there.
  GameObject* handle = Box(s, &sl->transform(), "Handle", {0, 0.5f}, {0, 0}, {56, 56});
  AddImage(handle, Color::White(), "ui/dot")->raycastTarget = false;
  sl->AddComponent<SliderView>();
}

}  // namespace

// Turns the value into a fraction of its range: with limits 0 and 1, a value of 0.25 fills a
// quarter of the bar and puts the handle at 107.5 on a 430-wide track. An empty range counts as 0,
// which avoids a division by zero. A missing "Fill" or "Handle" is skipped, so renaming either
// child stops its movement without an error.
void SliderView::Update() {
  auto* slider = gameObject()->GetComponent<Slider>();
  if (!slider) return;
  float range = slider->maxValue - slider->minValue;
  float k = range != 0 ? (slider->Value() - slider->minValue) / range : 0;
  Transform& t = transform();
  if (Transform* f = t.Find("Fill"))
    if (auto* img = f->gameObject()->GetComponent<Image>()) img->fillAmount = k;
  if (Transform* h = t.Find("Handle")) {
    RectData& r = h->Rect();
    r.anchoredPosition = {k * t.Rect().sizeDelta.x, 0};
  }
}

void BuildSettingPanel(Scene& s) {
  GameObject* panel = s.Find("Canvas/SettingPanel");
  if (!panel) return;
  Transform* p = &panel->transform();
  // The panel takes the whole screen (the tab bar steps aside while it is open); its backdrop
  // reaches the top edge, and its controls start below the header, which stands over the
  // panel when the status page hands back to it.
  p->Rect().anchoredPosition = {0, 0};
  p->Rect().sizeDelta = {750, 1334};
  if (Transform* backdrop = p->Find("Backdrop")) backdrop->Rect().anchoredPosition = {0, 0};
  constexpr float kTop = -150;  // the header's 110 units and a margin
  // Both language labels share one spot inside the title. Without a "Title" child they are left
  // out and the rest is still built.
  if (Transform* title = p->Find("Title")) {
    title->Rect().anchoredPosition = {0, kTop - 30};
    MakeLabel(s, title, "jp", {0.5f, 0.5f}, {0, 0}, {700, 70}, "設定", 44);
    MakeLabel(s, title, "en", {0.5f, 0.5f}, {0, 0}, {700, 70}, "Settings", 44);
  }
  MakeButton(s, p, "BtnClose", {1, 1}, {-55, kTop - 30}, {80, 80}, {0.7f, 0.2f, 0.2f, 1}, "×", 40);

  VolumeRow(s, p, "BtnBGM", "SliderBGM", "icon/note", "BGM", kTop - 125);
  VolumeRow(s, p, "BtnSE", "SliderSE", "icon/sound", "SE", kTop - 230);

  // Two columns of labelled buttons; their captions are set in the language by the panel. A
  // new pair of buttons is one more row here: everything under the grid moves down with it.
  const char* grid[][2] = {{"BtnStatus", "BtnNameSetting"},  {"BtnNotice", "BtnLang"},   {"BtnRate", "BtnBugReport"},
                           {"BtnHoten", "BtnPrivacyPolicy"}, {"BtnExport", "BtnImport"}, {"BtnTransfer", "BtnRestore"}};
  // y is the centre of the next row, negative downwards from the panel's top: it starts at -495
  // and, after six rows of 90, leaves the staff roll at -1035.
  float y = kTop - 345;
  for (auto& row : grid) {
    LabelButton(s, p, row[0], {-172, y}, {330, 80}, palette::kSetting, "");
    LabelButton(s, p, row[1], {172, y}, {330, 80}, palette::kSetting, "");
    y -= 90;
  }
  // As wide as the two columns together: they reach from -337 to 337, with a gap of 14 between
  // them.
  LabelButton(s, p, "BtnStaffRoll", {0, y}, {674, 80}, {0.45f, 0.35f, 0.7f, 1}, "");
  y -= 105;

  struct Social {
    const char *name, *icon;
    Color color;
  };
  const Social social[] = {{"BtnYouTube", "icon/movie", {0.85f, 0.15f, 0.15f, 1}},
                           {"BtnTwitter", "icon/bird_white", {0.15f, 0.55f, 0.9f, 1}},
                           {"BtnInsta", "icon/photo_white", {0.8f, 0.3f, 0.6f, 1}},
                           {"BtnLine", "icon/chat_white", {0.2f, 0.7f, 0.3f, 1}}};
  // Centres at -255, -85, 85 and 255. The captions stay empty, since the icon marks the button.
  for (int i = 0; i < 4; ++i) {
    GameObject* b = LabelButton(s, p, social[i].name, {-255 + 170.0f * static_cast<float>(i), y}, {150, 92},
                                social[i].color, "", 44);
    AddIcon(s, &b->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, 72, social[i].icon);
  }
  y -= 80;
  MakeLabel(s, p, "TxtVersion", {0.5f, 1}, {0, y}, {600, 40}, "", 26, {0.75f, 0.78f, 0.85f, 1});

  // Developer buttons: one row at the bottom.
  GameObject* dev = Box(s, p, "DevButtons", {0.5f, 0}, {0, 60}, {740, 70});
  const char* devs[][2] = {{"BtnDebugSeeKey", "Key"}, {"BtnDebugLog", "Log"},         {"BtnDebugTime", "Time"},
                           {"BtnDebugTakara", "Egg"}, {"BtnDebugStageNo", "Stage"},   {"BtnDebugCoin", "Coin"},
                           {"BtnDebugGem", "Gem"},    {"BtnDebugShellType", "Shell"}, {"BtnDebugRemKey", "Del"}};
  // Nine buttons at a step of 82 run from -328 to 328, with gaps of 4. This row does not follow y,
  // so a taller grid comes closer to it. The bound is written by hand and must match the table.
  for (int i = 0; i < 9; ++i) {
    GameObject* b =
        Box(s, &dev->transform(), devs[i][0], {0.5f, 0.5f}, {-328 + 82.0f * static_cast<float>(i), 0}, {78, 60});
    AddImage(b, {0.35f, 0.35f, 0.4f, 1}, kRoundedSprite);
    b->AddComponent<Button>();
    Text* t = AddText(Fill(s, &b->transform(), "Txt", 4), devs[i][1], 20);
    t->bestFit = true;
  }
}

}  // namespace qv
