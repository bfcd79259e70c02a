/*
 * Fills in objects that the scene must already hold: the skill panel, the skill buttons and the
 * game UI are each looked up by path, and one that is not found is skipped without stopping the
 * others. One picture table serves both the panel's rows and the buttons, so the two show the same
 * icon for a skill.
 */
#include "content/skill_panel.h"

#include <array>
#include <string>

#include "content/team_panel.h"
#include "content/ui_kit.h"
#include "data/skill_table.h"
#include "platform/scene/scene.h"

namespace qv {

using namespace ui;

namespace {

// Row k's picture (0 the tap power); the game-screen button b shows row b + 1's.
const std::array<const char*, kSkillLen> kSkillIcons = {"icon/fist",   "icon/fire", "icon/pointer", "icon/dumbbell",
                                                        "icon/target", "icon/wind", "icon/money"};

// Raycasts are off so that a press on the picture reaches the button under it.
GameObject* Picture(Scene& s, Transform* p, const char* name, Vec2 pos, Vec2 size, Color c, const char* sprite) {
  GameObject* o = Box(s, p, name, {0.5f, 0.5f}, pos, size);
  AddImage(o, c, sprite)->raycastTarget = false;
  return o;
}

void BuildSkillButtonParts(Scene& s, int b) {
  GameObject* btn = s.Find("Canvas/GameUI/Skills/BtnSkill" + std::to_string(b));
  if (!btn) return;
  Transform* t = &btn->transform();
  GameObject* ready = Picture(s, t, "ReadyBg", {0, 0}, {136, 136}, {1, 0.9f, 0.2f, 1}, "ui/ring");
  // First among the siblings, so the ring is drawn behind the button's other children.
  ready->transform().SetAsFirstSibling();
  ready->SetActive(false);
  // Starts hidden while "Question", at the same place and size, starts shown. Row 0 has no button,
  // hence the shift: button 0 takes "icon/fire", button 5 "icon/money".
  Picture(s, t, "Icon", {0, 14}, {72, 72}, Color::White(), kSkillIcons[static_cast<size_t>(b + 1)])->SetActive(false);
  Picture(s, t, "Question", {0, 14}, {72, 72}, Color::White(), "icon/question");
  if (Transform* caption = t->Find("Text")) {
    // The caption takes the bottom band, under the picture.
    RectData& r = caption->Rect();
    // Anchored to both bottom corners, the width follows the button: a sizeDelta of -8 leaves 4
    // units free at each side.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 0};
    r.anchoredPosition = {0, 4};
    r.sizeDelta = {-8, 36};
    caption->SetAsLastSibling();
  }
  // Created after the caption has been moved to the end, so the cover lies over it too.
  GameObject* cover = Fill(s, t, "CoverGray");
  AddImage(cover, Color::Clear(), kRoundedSprite)->raycastTarget = false;
  cover->SetActive(false);
}

}  // namespace

void BuildSkillPanel(Scene& s) {
  if (GameObject* panel = s.Find("Canvas/SkillPanel")) {
    Transform* p = &panel->transform();
    MakeLabel(s, p, "Title_jp", {0.5f, 1}, {0, -40}, {700, 70}, "スキル", 40);
    MakeLabel(s, p, "Title_en", {0.5f, 1}, {0, -40}, {700, 70}, "Skill", 40);
    MakeLabel(s, p, "TapPowTxt", {0.5f, 1}, {0, -105}, {700, 50}, "", 28);
    MakeLabel(s, p, "CoinTxt", {0.5f, 1}, {0, -160}, {700, 50}, "", 30);
    // Rows go down in steps of 116: row 0 at -238, row 6 at -934.
    for (int i = 0; i < kSkillLen; ++i)
      BuildLevelRow(s, p, "Row" + std::to_string(i), -238 - 116.0f * static_cast<float>(i), 112, -14,
                    kSkillIcons[static_cast<size_t>(i)]);
  }
  for (int b = 0; b < kSkillButtonLen; ++b) BuildSkillButtonParts(s, b);
  if (GameObject* ui = s.Find("Canvas/GameUI")) {
    GameObject* finger =
        Picture(s, &ui->transform(), "SkillFinger", {0, 100}, {110, 110}, Color::White(), "icon/finger");
    finger->SetActive(false);
  }
}

}  // namespace qv
