// Operations of later subsystems that the currencies call, each doing the least that keeps the
// flow honest until its subsystem lands and replaces it here (and in currency_ops.inc).
#include "battle/com.h"
#include "growth/skill_math.h"

namespace qv {

// Skills: the stored effect of a drink. Every acquired skill (level above 0) is ready from now
// on; the skill buttons' pop comes with the skill buttons themselves.
void Com::HealSkill() {
  const int64_t now = GetUnixTime();
  for (int k = 1; k <= 6; ++k)
    if (LoadLocalInt(Key(_skillLv_str, k), 0) > 0) SaveLocalInt(Key(_skillLastTime_str, k), now - kSkillReadyBackSec);
}

// Team, skill and endless-dungeon panels: they have no rows yet, so there is nothing to redraw.
void Com::UpdateLvBtnAllSkill(bool /*isTeam*/) {}
void Com::UpdateMugenItems() {}

// Floating feedback effects: there is no halo effect yet, so there is nothing to show or end.
void Com::ShowEffectGokou() {}
void Com::EndEffectGokou() {}

}  // namespace qv
