#include "content/team_panel.h"

#include <array>

#include "content/palette.h"
#include "content/ui_kit.h"
#include "data/team_table.h"
#include "platform/scene/scene.h"

namespace qv {

using namespace ui;

namespace {

constexpr float kBtnX = 255;  // x of the two buttons

// Portraits of the six members (three girls, a boy, the pet, the car), by row.
const std::array<const char*, _teamLen> kTeamIcons = {"icon/team_girl", "icon/team_girl2", "icon/team_girl3",
                                                      "icon/team_boy",  "icon/team_pet",   "icon/team_car"};

GameObject* Picture(Scene& s, Transform* p, const char* name, Vec2 pos, Vec2 size, Color c, std::string_view sprite) {
  GameObject* o = Box(s, p, name, {0.5f, 0.5f}, pos, size);
  AddImage(o, c, sprite)->raycastTarget = false;
  return o;
}

}  // namespace

GameObject* BuildLevelRow(Scene& s, Transform* parent, const std::string& name, float y, float height, float pairY,
                          const std::string& iconSprite) {
  // The row's own centre sits above its content so that a lone level button (at pairY) is
  // centred on the row.
  GameObject* row = Box(s, parent, name, {0.5f, 1}, {0, y - pairY}, {720, height});
  Transform* r = &row->transform();
  Picture(s, r, "Bg", {0, pairY}, {720, height - 4}, palette::kRow, kRoundedSprite);
  // The portrait frame: a dark disc with a light ring, the icon inside.
  Picture(s, r, "Frame", {-300, pairY}, {104, 104}, palette::kFrame, "ui/circle");
  Picture(s, r, "FrameRing", {-300, pairY}, {112, 112}, palette::kFrameRing, "ui/ring");
  Picture(s, r, "Icon", {-300, pairY}, {84, 84}, Color::White(), iconSprite);
  // Not yet owned: the frame's disc covers the portrait and shows a question mark.
  GameObject* hatena = Picture(s, r, "Hatena", {-300, pairY}, {104, 104}, palette::kFrame, "ui/circle");
  AddIcon(s, &hatena->transform(), "Mark", {0.5f, 0.5f}, {0, 0}, 72, "icon/question");
  Text* label = MakeLabel(s, r, "NameTxt", {0.5f, 0.5f}, {-20, pairY}, {440, height - 8}, "", 24);
  label->align = Text::Align::Left;
  const float gap = (height + 4) / 2;  // between the two buttons' centres
  MakeButton(s, r, "BtnLv", {0.5f, 0.5f}, {kBtnX, pairY + gap / 2}, {170, gap - 8}, palette::kAction, "", 26);
  MakeButton(s, r, "BtnAll", {0.5f, 0.5f}, {kBtnX, pairY - gap / 2}, {170, gap - 8}, palette::kMax, "MAX", 26);
  // Where the row's level-up texts rise: over the icon, clear of the name and the buttons.
  Box(s, r, "FloatArea", {0.5f, 0.5f}, {-300, pairY}, {120, height - 4});
  GameObject* cover = Picture(s, r, "Cover", {0, pairY}, {720, height - 4}, {0.5f, 0.5f, 0.5f, 0}, kRoundedSprite);
  cover->GetComponent<Image>()->SetEnabled(false);
  return row;
}

void BuildTeamPanel(Scene& s) {
  GameObject* panel = s.Find("Canvas/TeamPanel");
  if (!panel) return;
  Transform* p = &panel->transform();
  MakeLabel(s, p, "Title_jp", {0.5f, 1}, {0, -40}, {700, 70}, "チーム", 40);
  MakeLabel(s, p, "Title_en", {0.5f, 1}, {0, -40}, {700, 70}, "Team", 40);
  MakeLabel(s, p, "HeaderTxt", {0.5f, 1}, {0, -110}, {700, 60}, "", 30);
  MakeLabel(s, p, "CoinTxt", {0.5f, 1}, {0, -170}, {700, 50}, "", 30);
  // A pitch of 132 leaves 4 units between rows 128 high.
  for (int i = 0; i < _teamLen; ++i)
    BuildLevelRow(s, p, "Row" + std::to_string(i), -262 - 132.0f * static_cast<float>(i), 128, -23.4f,
                  kTeamIcons[static_cast<size_t>(i)]);
}

}  // namespace qv
