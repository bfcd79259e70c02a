// The inner objects of the skill panel ("Canvas/SkillPanel": titles, the tap-power header line,
// the coin balance and seven rows), the parts of the six game-screen skill buttons ("ReadyBg",
// "Icon", "Question", the caption "Text", "CoverGray") and the auto tap's finger
// ("Canvas/GameUI/SkillFinger"). Layout only; the skill operations write the texts.
#pragma once

namespace qv {

class Scene;

void BuildSkillPanel(Scene& s);

}  // namespace qv
