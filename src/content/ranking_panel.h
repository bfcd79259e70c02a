// The ranking screen's scene objects, inside the empty "Canvas/RankingPanel": the loading text
// shown under a page that is still loading, and the row of board buttons "Boards/BtnStage",
// "Boards/BtnCoin", "Boards/BtnToday" and "Boards/BtnYou" in the header's place (the header
// is hidden while a page is open, and the page covers the panel). No behaviour here.
#pragma once

namespace qv {
class Scene;
void BuildRankingPanel(Scene& scene);
}  // namespace qv

namespace qv::ranking_layout {
// The battle area a page covers: the panels' rectangle between the tab bar and the header, in
// reference-canvas units from the bottom-left corner.
inline constexpr float kPageX = 0, kPageY = 130, kPageW = 750, kPageH = 1094;
}  // namespace qv::ranking_layout
