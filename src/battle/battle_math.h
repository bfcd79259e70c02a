// The pure arithmetic of the battle: enemy hit points and difficulty, goal stages, coin and gem
// amounts, tap power, evasion and the damage of every kind of hit. No state and no save store:
// callers pass the stored levels and rates in. Amounts are int64 and never wrap: a sum or
// product past the int64 range saturates at its limit. Rates are single precision, as are the
// mixed formulas.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/time/random.h"

namespace qv {

// ---- Enemy hit points -------------------------------------------------------------------

// Base hit points H of the enemy of stage `base`: trunc(base^1.8) + 2 base + 10, a boss x5
// below stage 20 and x10 from it, and a boss from stage 100 on also x trunc(log10(base)).
int64_t GetEnemyBaseHp(int64_t base, bool isBoss);

// Draws the difficulty factor f (1 up to stage 100; above it a gem boss 2.5, an endless-dungeon
// boss x trunc(U(2, 5)), a treasure enemy 2, other ordinary enemies 1 or U(1.1, 1.36)).
// Draws only where a random value enters.
float DrawEnemyDifficultyFactor(Random& rng, int64_t base, bool isBoss, bool isMugen, bool isJuel, bool isTakara);

struct EnemyHp {
  int64_t hpMax;          // _hp_max (and _hp) = CastLong(f * H)
  float enemyDifficulty;  // _enemyDifficulty = hpMax / H
};
EnemyHp ApplyEnemyDifficulty(int64_t baseHp, float f);

// Boss hit points removed at the start of the fight: "bossGensui" percent, at most 50, of hpMax.
int64_t GetGensuiHp(int64_t bossGensui, int64_t hpMax);

// ---- Goal stages ------------------------------------------------------------------------

namespace rules {
// [goal newly reached or 0, next goal]. Scans the goals from searchStart (the run's
// _clearRewardStageArray_i, moved forward here) up to the largest one not above stageNo. With
// isSave, every such goal that isRewarded denies is passed to markRewarded, and the largest of
// them is returned first. Callbacks are not called without isSave.
std::array<int64_t, 2> checkClearRewardStage(int64_t stageNo, bool isSave, int32_t& searchStart,
                                             const std::function<bool(int64_t goal)>& isRewarded,
                                             const std::function<void(int64_t goal)>& markRewarded);
}  // namespace rules

// ---- Coins and gems ---------------------------------------------------------------------

namespace rules {
// Coins of one enemy of the stage: 3 s + 10, a boss 25 times that, raised by winCoinRate
// percent (the "winCoinRate" shop bonus) when it is at least 1.
int64_t GetSelectStageCoin(int64_t stageNo, bool isBoss, int64_t winCoinRate);
}  // namespace rules

// Coins paid for a defeat: the stage coin plus the difficulty bonus
// CastLong(enemyDifficulty * ordinary stage coin * (2 for a boss)), the bonus only when the
// difficulty is above 0.
int64_t GetDefeatCoin(int64_t stageNo, bool isBoss, float enemyDifficulty, int64_t winCoinRate);

// Coins paid per hit while the coin skill runs: CastLong(coinAtkRate * stageCoin).
int64_t GetHitCoin(float coinAtkRate, int64_t stageCoin);

// The coin balance after adding `add` (which may be negative).
int64_t AddCoinBalance(int64_t coin, int64_t add);

// The gem balance: counter "gem" (may be negative) plus counter "gem2", saturating, and never
// below 0 (a negative sum is a damaged or edited save).
int64_t GetGemBalance(int64_t gem, int64_t gem2);

// Gems of one video reward: 2 when a golden egg is held (and used up), else 1.
int64_t GetBoostItemGems(int64_t boostItem1);

// ---- Tap power, evasion and damage ------------------------------------------------------

namespace rules {
// Tap power at level lv0 (the stored "skillLv0" minus 1): trunc(lv0^1.01 (lv0 + 1) 0.51) plus
// 1 at level 0 or for a team member, else plus 4; then raised by tapEvoPer percent (the
// "tapPowRate" bonus; pass 0 for the unbuffed power) when it is at least 1.
int64_t GetTapPow(int64_t lv0, bool isTeam, int64_t tapEvoPer);

// Super attack damage: CastLong((lv / 3 + 50) * tapPow), raised by skillDmgRate percent
// (pass 0 for the uncorrected damage).
int64_t GetDmgSuperAtk(int64_t lv, int64_t tapPow, int64_t skillDmgRate);

// Taps of the automatic-tap skill at level lv.
int64_t GetAutoTapCount(int64_t lv);
}  // namespace rules

inline constexpr float kMaxKaihiRate = 0.8f;           // highest evasion rate (_MAX_KAIHI_RATE)
inline constexpr float kBaseCriticalRate = 0.015625f;  // _criticalRate from start-up

namespace rules {
// Evasion rate of the current enemy (stageNo: the dungeon stage while isMugen): 0 for ordinary
// enemies and below stage 1000; else ("enemyBossKaihiLv" - "hitRate") percent, doubled in the
// endless dungeon, within [0, 0.8].
float GetKaihiRate(bool isBoss, int64_t stageNo, bool isMugen, int64_t enemyBossKaihiLv, int64_t hitRate);
// True once the last boss evasion rate has reached the highest rate.
bool isMaxKaihiRate(float lastBossKaihiRate);
}  // namespace rules
// The evasion rate as the whole percent shown on a parried hit (halves round to even).
int32_t GetKaihiPercent(float kaihiRate);

// What kind of hit DamageEnemy is resolving.
struct HitRequest {
  int64_t dmg0 = 0;       // 0: the tap power
  bool isAuto = false;    // team attack, super attack: never critical
  bool isSuper = false;   // super attack: never evaded
  bool isGensui = false;  // boss decay: no bonuses, never critical, never evaded (no draw)
  bool isHicyuu = false;  // continue strike: never evaded
};

// The controller's current rates and the shop's stored bonuses.
struct HitModifiers {
  int64_t tapPow = 1;                      // GetTapPow(lv, false, "tapPowRate"), used when dmg0 is 0
  float criticalRate = kBaseCriticalRate;  // _criticalRate
  float criticalAddRate = 0;               // _criticalAddRate (skill)
  int64_t shopCriticalRate = 0;            // "criticalRate", percent
  int64_t criticalDmgRate = 0;             // "criticalDmgRate", percent on top of double damage
  float atkRate = 1;                       // _atkRate (skill)
  bool isBoss = false;
  bool isMugen = false;
  int64_t warpDmgRate = 0;  // "warpDmgRate", bosses of the endless dungeon
  int64_t bossDmgRate = 0;  // "bossDmgRate", every boss
  float kaihiRate = 0;      // _nowEnemyKaihiRate
};

enum class HitOutcome { Normal, Critical, Super, Evaded };

struct HitResult {
  bool isCritical;  // the critical test (picks the projectile), before evasion
  HitOutcome outcome;
  int64_t damage;  // 0 when evaded
};

// Decides one hit: draws U(0, 1), U(0, 1) and an integer 0..99 for the critical test, then,
// unless it is decay damage, one U(0, 1) for evasion; computes the damage with the skill and
// shop bonuses. A critical hit does AddPer(damage, criticalDmgRate + 100).
HitResult ComputeHit(Random& rng, const HitRequest& request, const HitModifiers& modifiers);

// Hit points after a change: never below 0.
int64_t ApplyHpChange(int64_t hp, int64_t add);

}  // namespace qv
