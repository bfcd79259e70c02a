/*
 * Gives the ranking panel a green background, a loading label and a bar of four board buttons,
 * each made from one entry of a local table. If the scene has no such panel, nothing is built.
 */
#include "content/ranking_panel.h"

#include "content/ui_kit.h"
#include "platform/scene/scene.h"

namespace qv {

using namespace ui;

void BuildRankingPanel(Scene& s) {
  GameObject* panel = s.Find("Canvas/RankingPanel");
  if (!panel) return;
  Transform* p = &panel->transform();
  AddImage(panel, {0.243f, 0.584f, 0.318f, 1});  // the pages' own green, so loading does not flash
  MakeLabel(s, p, "LoadingTxt", {0.5f, 0.5f}, {0, 60}, {680, 640}, "Loading..", 40);
  // Above the panel's top edge, where the header would be.
  GameObject* bar = Box(s, p, "Boards", {0.5f, 1}, {0, 55}, {750, 110});
  AddImage(bar, {0.08f, 0.1f, 0.16f, 0.95f});
  struct Board {
    const char *name, *label, *icon;
    Color color;
  };
  const Board boards[] = {{"BtnStage", "Stage", "icon/trophy", {0.85f, 0.55f, 0.15f, 1}},
                          {"BtnCoin", "Coin", "icon/money", {0.8f, 0.68f, 0.12f, 1}},
                          {"BtnToday", "Today", "icon/calendar", {0.2f, 0.6f, 0.85f, 1}},
                          {"BtnYou", "You", "icon/you", {0.35f, 0.7f, 0.35f, 1}}};
  // Centres run -279, -93, 93, 279: a 186 step under 172-wide buttons leaves gaps of 14 and 10 at
  // each bar end. The bound must match the table.
  for (int i = 0; i < 4; ++i)
    MakeIconButton(s, &bar->transform(), boards[i].name, {0.5f, 0.5f}, {-279.0f + 186 * i, 0}, {172, 84},
                   boards[i].color, boards[i].icon, boards[i].label, 28);
}

}  // namespace qv
