// The tutorial's pointing cursors, one under each button a tour points at (hidden at start):
// "CursorTabSkill" under the skill tab, "CursorSkillLvUp" under skill 0's level-up button,
// "CursorTabHome" under the home tab, "CursorBtnBoss" under the BOSS button and
// "CursorBtnMugen" under the endless-dungeon button. A cursor bounces relative to its button,
// and catches no clicks.
#pragma once

namespace qv {
class Scene;
void BuildTutorialCursors(Scene& s);
}  // namespace qv
