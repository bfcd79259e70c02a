// Resource templates of the battle: the floating text "Prefab/TxtParam" and the tap and team shots.
#pragma once

namespace qv {
class Resources;
void RegisterBattleTemplates(Resources& resources);
}  // namespace qv
