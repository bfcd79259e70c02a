// The endless dungeon's scene objects: the lock children of the dungeon button
// "Canvas/GameUI/BtnMugen", the inner objects of the empty "Canvas/MugenPanel" (titles,
// balances, close button, information line, row container), and the row template "Prefab/Item"
// with the two row icons, registered with the scene's resources. No behaviour here.
#pragma once

namespace qv {
class Scene;
void BuildMugenPanel(Scene& scene);
}  // namespace qv
