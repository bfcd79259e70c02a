// Skill arithmetic: level prices and purchases of the seven rows, the five effect strengths,
// cool-down checks on stored start times, and the auto-tap step. Pure functions of levels,
// times (Unix seconds) and tap power; the caller reads and writes the save store.
#pragma once

#include <cstdint>

#include "data/skill_table.h"
#include "growth/team_math.h"

namespace qv {

// Seconds a timed skill (buttons 1..5) runs.
inline constexpr int kSkillRunSec = 30;
// A skill made ready (acquired, or healed by a drink) stores its start this far in the past.
inline constexpr int64_t kSkillReadyBackSec = 86400;
// Fastest auto tap: one tap per this many seconds (20 per second).
inline constexpr float kAutoTapMinInterval = 0.05f;

namespace rules {
// Coin price of the level after lv of row i: ceil((lv + 1)³ × (10·i² + 1) + base) in single
// precision. Out-of-range i reads as unaffordable (largest int64).
int64_t GetSkillPrice(int i, int64_t lv);
}  // namespace rules

inline LevelPurchase GetSkillPurchase(int i, int64_t level, int64_t coins, bool isAll) {
  return BuyLevels(level, coins, isAll, [i](int64_t lv) { return rules::GetSkillPrice(i, lv); });
}

namespace rules {
// Row name in the chosen language; "" for an out-of-range row.
const char* GetSkillNames(int i, bool isE);

// Effect strengths by the skill's level. The auto-tap count (lv + 5 taps per second) is
// GetAutoTapCount and the coins of one hit under the coin skill GetHitCoin, both in
// battle/battle_math.h.
float GetPowUpSkill(int64_t lv);         // tap damage factor: lv / 10 + 2
int64_t GetCriticalUpSkill(int64_t lv);  // critical bonus percent: lv + 50
float GetAutoSpeedUpSkill(int64_t lv);   // team speed factor: lv + 4
float GetCoinAtkRate(int64_t lv);        // coins per hit in stage-coin units: lv / 20
}  // namespace rules

// Seconds until button b (0..5) is ready: its cool-down + the stored start − now. Saturates, so
// a damaged start time far in the future or past cannot wrap. Out-of-range b: largest int64.
int64_t GetSkillCoolDownSec(int b, int64_t lastTime, int64_t now);

namespace rules {
// True when button b has cooled down (fewer than 1 second left).
inline bool isSkillTimeOk(int b, int64_t lastTime, int64_t now) { return GetSkillCoolDownSec(b, lastTime, now) < 1; }
}  // namespace rules

// Start time to store when button b fires at `now`: a timed skill counts its cool-down from
// the end of its run (now + 29), the bomb from now.
int64_t GetSkillFireLastTime(int b, int64_t now);

// Auto tap: one repeating timer of `interval` seconds dealing `pow` per run. Above 20 taps per
// second the interval stays at 0.05 s and each tap carries the faster rate's share, rounded up.
struct AutoTapStep {
  float interval = 1.0f;
  int64_t pow = 0;
};
AutoTapStep GetAutoTapStep(int64_t tapsPerSec, int64_t tapPow);

}  // namespace qv
