// The inner objects of the team panel ("Canvas/TeamPanel"): titles in both languages, the
// total-DPS header, the coin balance and one row per member, and the row layout that the skill
// panel shares. Layout only; the texts are written by the team operations.
#pragma once

#include <string>

#include "platform/math.h"

namespace qv {

class GameObject;
class Scene;
class Transform;

// One purchasable row under `parent` at top offset `y`: "Bg", "Icon", "Hatena", "NameTxt",
// "BtnLv" and "BtnAll" (buttons with a label "Text", stacked at x 255 around `pairY`, the level
// button above), and "Cover" (the coins-short flash, disabled). pairY is where a lone level
// button goes.
GameObject* BuildLevelRow(Scene& s, Transform* parent, const std::string& name, float y, float height, float pairY,
                          const std::string& iconSprite);

void BuildTeamPanel(Scene& s);

}  // namespace qv
