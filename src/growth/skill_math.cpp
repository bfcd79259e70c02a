/*
 * Turns skill levels and start times into prices, effects and waits; a bad index yields the
 * largest int64, so it reads as unaffordable or still cooling down.
 */
#include "growth/skill_math.h"

#include <algorithm>

namespace qv {

int64_t rules::GetSkillPrice(int i, int64_t lv) {
  if (i < 0 || i >= kSkillLen) return kInt64Max;
  float l = static_cast<float>(SaturatingAdd(lv, 1));
  float cube = l * l * l;
  // Row 2 at level 4 costs 5³ × 41 = 5125 plus its base price.
  return CastLong(cube * static_cast<float>(10 * i * i + 1) + static_cast<float>(skillBasePrice[i]));
}

const char* rules::GetSkillNames(int i, bool isE) {
  if (i < 0 || i >= kSkillLen) return "";
  return isE ? kSkillNamesEn[i] : kSkillNamesJp[i];
}

float rules::GetPowUpSkill(int64_t lv) { return static_cast<float>(lv) / 10.0f + 2.0f; }
int64_t rules::GetCriticalUpSkill(int64_t lv) { return SaturatingAdd(lv, 50); }
float rules::GetAutoSpeedUpSkill(int64_t lv) { return static_cast<float>(SaturatingAdd(lv, 4)); }
float rules::GetCoinAtkRate(int64_t lv) { return static_cast<float>(lv) / 20.0f; }

int64_t GetSkillCoolDownSec(int b, int64_t lastTime, int64_t now) {
  if (b < 0 || b >= kSkillButtonLen) return kInt64Max;
  // A start stored 86400 seconds back reads as ready only if the cool-down is at most 86400.
  return SaturatingSub(SaturatingAdd(_skillLimitArray[b], lastTime), now);
}

int64_t GetSkillFireLastTime(int b, int64_t now) { return b >= 1 ? SaturatingAdd(now, kSkillRunSec - 1) : now; }

AutoTapStep GetAutoTapStep(int64_t tapsPerSec, int64_t tapPow) {
  // Rates below 1 count as one tap per second, which also avoids dividing by zero.
  float d = 1.0f / static_cast<float>(std::max<int64_t>(tapsPerSec, 1));
  if (d >= kAutoTapMinInterval) return {d, tapPow};
  // At 40 taps per second d is 0.025, so power 100 becomes 200 every 0.05 s.
  return {kAutoTapMinInterval, rules::CastLong(kAutoTapMinInterval / d * static_cast<float>(tapPow))};
}

}  // namespace qv
