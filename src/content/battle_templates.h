// Resource templates of the battle: the floating text "Prefab/TxtParam", the tap and team shots,
// the hit and pick-up effects, the 2D coin, and placeholder figures for every "Avatar/" and
// "Gem/" path until the figure builder serves them.
#pragma once

namespace qv {
class Resources;
void RegisterBattleTemplates(Resources& resources);
}  // namespace qv
