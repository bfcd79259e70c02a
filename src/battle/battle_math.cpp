/*
 * Turns stage numbers, levels and shop percentages into hit points, coins and damage. Whole-number
 * steps go through the saturating helpers; mixed steps are done in float and brought back with
 * TruncLong or CastLong, so large amounts lose their low digits. For an enemy, the base hit points
 * are scaled by a drawn factor, and the resulting difficulty later feeds the defeat coins. Only
 * DrawEnemyDifficultyFactor and ComputeHit use the random generator, and reordering their draws
 * changes every later result from the same seed.
 */
#include "battle/battle_math.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "data/goal_stages.h"

namespace qv {

// ---- Enemy hit points -------------------------------------------------------------------

int64_t GetEnemyBaseHp(int64_t base, bool isBoss) {
  // Stage 100 as a boss: 3981 + 200 + 10 = 4191, times 10 is 41910, times trunc(log10(100)) = 2 is
  // 83820.
  const float b = static_cast<float>(base);
  int64_t hp = SaturatingAdd(SaturatingAdd(TruncLong(std::pow(b, 1.8f)), SaturatingMul(2, base)), 10);
  if (!isBoss) return hp;
  hp = SaturatingMul(hp, base < 20 ? 5 : 10);
  // The logarithm of 0 is minus infinity, so stage 0 must skip this step.
  if (base != 0) {
    const int64_t c = TruncLong(std::log10(b));
    if (c + 1 > 2) hp = SaturatingMul(hp, c);
  }
  return hp;
}

float DrawEnemyDifficultyFactor(Random& rng, int64_t base, bool isBoss, bool isMugen, bool isJuel, bool isTakara) {
  if (base <= 100) return 1;
  if (isBoss) {
    float f = isJuel ? 2.5f : 1.0f;
    // The factors multiply: a gem boss in the endless dungeon gets 2.5 times a whole number, for
    // example 2.5 * 3 = 7.5.
    if (isMugen) f *= std::trunc(rng.Range(2.0f, 5.0f));
    return f;
  }
  if (isTakara) return 2;
  // A draw of 2 or more ends here, so about eight in ten ordinary enemies keep factor 1. Only the
  // rest make the second draw.
  if (std::trunc(rng.Range(0.0f, 10.0f)) > 1) return 1;
  return rng.Range(1.1f, 1.36f);
}

EnemyHp ApplyEnemyDifficulty(int64_t baseHp, float f) {
  const int64_t hpMax = rules::CastLong(f * static_cast<float>(baseHp));
  // Computed back from the whole-number hpMax, so it can differ slightly from f. A base of 0 would
  // divide by zero and gives 1 instead.
  const float difficulty = baseHp != 0 ? static_cast<float>(hpMax) / static_cast<float>(baseHp) : 1.0f;
  return {hpMax, difficulty};
}

int64_t GetGensuiHp(int64_t bossGensui, int64_t hpMax) {
  if (bossGensui <= 0) return 0;
  // The cap applies before the percentage: 80 counts as 50, so 1000 hit points lose 500.
  const float p = static_cast<float>(std::min<int64_t>(bossGensui, 50));
  return rules::CastLong(p / 100.0f * static_cast<float>(hpMax));
}

// ---- Goal stages ------------------------------------------------------------------------

std::array<int64_t, 2> rules::checkClearRewardStage(int64_t stageNo, bool isSave, int32_t& searchStart,
                                                    const std::function<bool(int64_t goal)>& isRewarded,
                                                    const std::function<void(int64_t goal)>& markRewarded) {
  constexpr int32_t last = static_cast<int32_t>(_clearRewardStageArray.size()) - 1;
  std::array<int64_t, 2> result = {0, _clearRewardStageArray[0]};
  // The caller keeps this index between calls, so it is forced into the array before it is used.
  searchStart = std::clamp(searchStart, 0, last);
  // A stage below the goal where the search stands (the stage before a retired boss, a stage
  // set by the debug tools) searches from the first goal again; otherwise the next goal would
  // read as the first one, 100.
  if (stageNo < _clearRewardStageArray[searchStart]) searchStart = 0;
  for (int32_t i = searchStart; i <= last; ++i) {
    const int64_t g = _clearRewardStageArray[i];
    // The last entry serves only as a next goal: stopping there keeps i + 1 inside the array.
    if (stageNo < g || i == last) break;
    if (isSave && !isRewarded(g)) {
      result[0] = g;
      markRewarded(g);
    }
    result[1] = _clearRewardStageArray[i + 1];
    // Left on the goal just reached, not the one after it. The next call then passes this goal
    // again and can still report the goal that follows.
    searchStart = i;
  }
  return result;
}

// ---- Coins and gems ---------------------------------------------------------------------

int64_t rules::GetSelectStageCoin(int64_t stageNo, bool isBoss, int64_t winCoinRate) {
  int64_t v = SaturatingAdd(SaturatingMul(3, stageNo), 10);
  if (isBoss) v = SaturatingMul(25, v);
  if (winCoinRate >= 1) v = AddPer(v, winCoinRate);
  return v;
}

int64_t GetDefeatCoin(int64_t stageNo, bool isBoss, float enemyDifficulty, int64_t winCoinRate) {
  int64_t coin = rules::GetSelectStageCoin(stageNo, isBoss, winCoinRate);
  if (enemyDifficulty > 0) {
    // The bonus starts from the ordinary coin even for a boss, so the factor 25 stays out of it.
    // Stage 10 boss, difficulty 1, no shop bonus: 1000 + 1 * 40 * 2 = 1080.
    const float ordinary = static_cast<float>(rules::GetSelectStageCoin(stageNo, false, winCoinRate));
    coin = SaturatingAdd(coin, rules::CastLong(enemyDifficulty * ordinary * (isBoss ? 2.0f : 1.0f)));
  }
  return coin;
}

int64_t GetHitCoin(float coinAtkRate, int64_t stageCoin) {
  return rules::CastLong(coinAtkRate * static_cast<float>(stageCoin));
}

int64_t AddCoinBalance(int64_t coin, int64_t add) { return SaturatingAdd(coin, add); }

// Below 0 only in a damaged or edited save: it is shown and spent as none.
int64_t GetGemBalance(int64_t gem, int64_t gem2) { return std::max<int64_t>(0, SaturatingAdd(gem, gem2)); }

int64_t GetBoostItemGems(int64_t boostItem1) { return boostItem1 > 0 ? 2 : 1; }

// ---- Tap power, evasion and damage ------------------------------------------------------

int64_t rules::GetTapPow(int64_t lv0, bool isTeam, int64_t tapEvoPer) {
  const float lv = static_cast<float>(lv0);
  const float x = std::pow(lv, 1.01f) * (lv + 1.0f) * 0.51f;
  // The condition groups as (lv0 <= 0 || isTeam) ? 1 : 4. Level 10 gives 57 + 4 = 61, or 58 for a
  // team member.
  int64_t power = SaturatingAdd(TruncLong(x), lv0 <= 0 || isTeam ? 1 : 4);
  if (tapEvoPer >= 1) power = AddPer(power, tapEvoPer);
  return power;
}

int64_t rules::GetDmgSuperAtk(int64_t lv, int64_t tapPow, int64_t skillDmgRate) {
  // Level 30 gives a rate of 60, so tap power 100 makes 6000 before the skill bonus.
  const float rate = static_cast<float>(lv) / 3.0f + 50.0f;
  return AddPer(CastLong(rate * static_cast<float>(tapPow)), skillDmgRate);
}

int64_t rules::GetAutoTapCount(int64_t lv) { return SaturatingAdd(lv, 5); }

float rules::GetKaihiRate(bool isBoss, int64_t stageNo, bool isMugen, int64_t enemyBossKaihiLv, int64_t hitRate) {
  if (!isBoss) return 0;
  float r = 0;
  if (stageNo >= 1000) {
    int64_t d = SaturatingSub(enemyBossKaihiLv, hitRate);
    if (isMugen) d = SaturatingMul(2, d);
    // A hit rate above the evasion level would go negative, so it counts as 0. Level 50 against
    // hit rate 20 gives 0.3, or 0.6 in the endless dungeon.
    r = static_cast<float>(std::max<int64_t>(d, 0)) / 100.0f;
  }
  return std::min(r, kMaxKaihiRate);
}

// GetKaihiRate caps with this same constant, so a capped rate compares equal despite being a
// float.
bool rules::isMaxKaihiRate(float lastBossKaihiRate) { return lastBossKaihiRate >= kMaxKaihiRate; }

int32_t GetKaihiPercent(float kaihiRate) { return static_cast<int32_t>(std::nearbyint(kaihiRate * 100.0f)); }

HitResult ComputeHit(Random& rng, const HitRequest& request, const HitModifiers& m) {
  // All three values are drawn even for hits that cannot be critical, so the number of draws here
  // does not depend on the request.
  const float r1 = rng.Range(0.0f, 1.0f);
  const float r2 = rng.Range(0.0f, 1.0f);
  const int32_t c = rng.Range(0, 100);
  const bool isAutoOrDecay = request.isAuto || request.isGensui;
  HitResult hit{};
  hit.isCritical = !isAutoOrDecay && (r1 < m.criticalRate || m.criticalAddRate > r2 || c < m.shopCriticalRate);

  int64_t damage = request.dmg0 != 0 ? request.dmg0 : m.tapPow;
  if (!isAutoOrDecay && m.atkRate > 1) damage = TruncLong(m.atkRate * static_cast<float>(damage));
  if (!request.isGensui && m.isBoss) {
    // The two bonuses compound: 100 with 50 and then 20 percent becomes 150, then 180.
    if (m.isMugen) damage = rules::AddPer(damage, m.warpDmgRate);
    damage = rules::AddPer(damage, m.bossDmgRate);
  }

  const float k = request.isGensui || request.isSuper || request.isHicyuu ? 0.0f : m.kaihiRate;
  // A rate of 0 still uses up a draw but can never evade; only decay skips the draw. Evasion is
  // tested first, so an evaded hit may still have isCritical set.
  if (!request.isGensui && rng.Range(0.0f, 1.0f) < k) {
    hit.outcome = HitOutcome::Evaded;
    damage = 0;
  } else if (request.isSuper) {
    hit.outcome = HitOutcome::Super;
  } else if (hit.isCritical) {
    hit.outcome = HitOutcome::Critical;
    // The extra 100 is what doubles the damage: with criticalDmgRate 50, 100 becomes 250.
    if (damage != 0) damage = rules::AddPer(damage, SaturatingAdd(m.criticalDmgRate, 100));
  } else {
    hit.outcome = HitOutcome::Normal;
  }
  hit.damage = damage;
  return hit;
}

// Only the lower end is limited: 30 with -50 gives 0, while healing past the enemy's maximum is
// not cut here.
int64_t ApplyHpChange(int64_t hp, int64_t add) { return std::max<int64_t>(SaturatingAdd(hp, add), 0); }

}  // namespace qv
