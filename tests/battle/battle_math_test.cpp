/*
 * Pins down the arithmetic of a battle: hit points, goal stages, coins, tap power, evasion and
 * damage. Fixed inputs are checked against exact results, and inputs near the ends of int64 must
 * stop at a limit instead of wrapping. Functions that roll dice draw from the Random passed in, so
 * a twin generator with the same seed shows how many draws were used: if both give the same next
 * value, both have advanced equally. Seeds are fixed, so a run repeats exactly. The goal-stage
 * check also needs memory between calls, which RewardStore keeps for it.
 */
#include "battle/battle_math.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/numbers.h"
#include "platform/time/random.h"

namespace qv {
namespace {

// ---- Enemy hit points -------------------------------------------------------------------

struct BaseHpCase {
  int64_t stage;
  bool isBoss;
  int64_t hp;
};

TEST(EnemyBaseHp, MatchesTheDesignedValues) {
  const BaseHpCase cases[] = {
      {1, false, 13},    {9, false, 80},    {10, true, 465},    {19, true, 1240},   {20, true, 2690},
      {50, true, 12530}, {99, false, 4117}, {100, true, 83820}, {101, false, 4265}, {1000, true, 7595940},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetEnemyBaseHp(c.stage, c.isBoss), c.hp) << "stage " << c.stage;
  }
}

// Both previous values start at 0, so a result that wrapped to a negative number fails at once,
// and one that wrapped to a smaller positive number fails against the stage before.
TEST(EnemyBaseHp, SaturatesInsteadOfWrappingAtHugeStages) {
  int64_t previousBoss = 0, previousZako = 0;
  // The bound keeps stage *= 10 itself from overflowing: the last stage tried is 10^17, and the
  // step to 10^18 still fits. Adding 1 below gives an ordinary stage next to each boss stage.
  for (int64_t stage = 10; stage > 0 && stage <= kInt64Max / 10; stage *= 10) {
    const int64_t boss = GetEnemyBaseHp(stage, true);
    const int64_t zako = GetEnemyBaseHp(stage + 1, false);
    EXPECT_GE(boss, previousBoss) << "stage " << stage;
    EXPECT_GE(zako, previousZako) << "stage " << stage + 1;
    previousBoss = boss;
    previousZako = zako;
  }
  EXPECT_EQ(GetEnemyBaseHp(100000000000LL, true), kInt64Max);
  EXPECT_EQ(GetEnemyBaseHp(kInt64Max, false), kInt64Max);
}

// All three flags are on, yet the factor stays 1 at stage 100. The equal next values prove that no
// random number was used up on the way.
TEST(EnemyDifficulty, NoDrawUpToStage100) {
  for (bool isBoss : {false, true}) {
    Random rng(7), twin(7);
    EXPECT_EQ(DrawEnemyDifficultyFactor(rng, 100, isBoss, true, true, true), 1.0f);
    EXPECT_EQ(rng.NextU64(), twin.NextU64());
  }
}

TEST(EnemyDifficulty, FixedFactorsAbove100) {
  Random rng(3), twin(3);
  EXPECT_EQ(DrawEnemyDifficultyFactor(rng, 101, false, false, false, true), 2.0f);
  EXPECT_EQ(DrawEnemyDifficultyFactor(rng, 200, true, false, true, false), 2.5f);
  EXPECT_EQ(DrawEnemyDifficultyFactor(rng, 200, true, false, false, false), 1.0f);
  EXPECT_EQ(rng.NextU64(), twin.NextU64()) << "fixed factors draw nothing";

  // 4265 hit points at factor 2 make 8530, and the factor is reported back as enemyDifficulty.
  const EnemyHp treasure = ApplyEnemyDifficulty(GetEnemyBaseHp(101, false), 2.0f);
  EXPECT_EQ(treasure.hpMax, 8530);
  EXPECT_EQ(treasure.enemyDifficulty, 2.0f);
  const EnemyHp bearGirl = ApplyEnemyDifficulty(GetEnemyBaseHp(10, true), 1.0f);
  EXPECT_EQ(bearGirl.hpMax, 465);
  EXPECT_EQ(bearGirl.enemyDifficulty, 1.0f);
}

// Stage 101 with no flag set gives either exactly 1 or a factor from 1.1 to 1.36. Over 300 seeds
// both kinds have to turn up, otherwise the range checks could pass without ever running.
TEST(EnemyDifficulty, DrawnFactorsStayInTheirRanges) {
  bool sawPlain = false, sawHarder = false;
  std::map<float, int> dungeonFactors;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    Random rng(seed);
    const float f = DrawEnemyDifficultyFactor(rng, 101, false, false, false, false);
    if (f == 1.0f) {
      sawPlain = true;
    } else {
      sawHarder = true;
      EXPECT_GE(f, 1.1f);
      EXPECT_LE(f, 1.36f);
      const EnemyHp hp = ApplyEnemyDifficulty(4265, f);
      // Hit points are never rounded below the factor: 1.1 x 4265 is 4691.5, so 4691 would fail
      // and 4692 passes.
      EXPECT_GE(static_cast<float>(hp.hpMax), f * 4265.0f);
      EXPECT_GT(hp.enemyDifficulty, 1.0f);
    }
    // This second draw continues the same generator. Counting by exact float key works because the
    // allowed factors are whole numbers, which a float holds exactly.
    ++dungeonFactors[DrawEnemyDifficultyFactor(rng, 1500, true, true, false, false)];
  }
  EXPECT_TRUE(sawPlain);
  EXPECT_TRUE(sawHarder);
  for (const auto& [f, n] : dungeonFactors) {
    EXPECT_TRUE(f == 2.0f || f == 3.0f || f == 4.0f || f == 5.0f) << f;
  }
  // 3 and 5 are allowed but not required; 2 and 4 must each have been drawn at least once.
  EXPECT_TRUE(dungeonFactors.count(2.0f) && dungeonFactors.count(4.0f));
}

// 2.5 times the largest int64 does not fit, so the hit points stay at the limit and the reported
// difficulty must still be above 0.
TEST(EnemyDifficulty, SaturatedHitPointsStayPositive) {
  const EnemyHp hp = ApplyEnemyDifficulty(kInt64Max, 2.5f);
  EXPECT_EQ(hp.hpMax, kInt64Max);
  EXPECT_GT(hp.enemyDifficulty, 0.0f);
}

TEST(GensuiHp, PercentOfMaxCappedAtHalf) {
  EXPECT_EQ(GetGensuiHp(80, 83820), 41910);
  EXPECT_EQ(GetGensuiHp(50, 83820), 41910);
  EXPECT_EQ(GetGensuiHp(20, 1000), 200);
  EXPECT_EQ(GetGensuiHp(1, 465), 5);  // 4.65 rounds up
  EXPECT_EQ(GetGensuiHp(0, 1000), 0);
  EXPECT_EQ(GetGensuiHp(-5, 1000), 0);
}

// ---- Goal stages ------------------------------------------------------------------------

// The "rewardStage" + goal keys of one installation.
class RewardStore {
 public:
  // The two callbacks answer whether a goal was already rewarded and record a new one. searchStart
  // is updated by the call, so successive checks on one store build on each other.
  std::array<int64_t, 2> Check(int64_t stageNo, bool isSave) {
    return rules::checkClearRewardStage(
        stageNo, isSave, searchStart, [this](int64_t g) { return rewarded.count(g) != 0; },
        [this](int64_t g) {
          rewarded[g] = 1;
          marks.push_back(g);
        });
  }
  int32_t searchStart = 0;
  std::map<int64_t, int> rewarded;
  // Goals in the order they were marked. A goal marked twice would show here as a repeat, while
  // the map above would hide it.
  std::vector<int64_t> marks;
};

using Pair = std::array<int64_t, 2>;

// The pair is the goal paid by this call, or 0, followed by the next goal. Reaching 100 pays 100
// and names 1000; asking again at 100 pays 0.
TEST(ClearRewardStage, PaysEachGoalOnce) {
  RewardStore store;
  EXPECT_EQ(store.Check(99, true), (Pair{0, 100}));
  EXPECT_EQ(store.Check(100, true), (Pair{100, 1000}));
  EXPECT_EQ(store.Check(100, true), (Pair{0, 1000}));
  EXPECT_EQ(store.Check(1000, true), (Pair{1000, 5000}));
  EXPECT_EQ(store.marks, (std::vector<int64_t>{100, 1000}));
}

// Going straight to 1500 passes two goals: both are marked, but only the higher, 1000, is returned
// as paid. searchStart ends on 1, the place of 1000 counted from 0.
TEST(ClearRewardStage, JumpMarksEveryPassedGoal) {
  RewardStore store;
  EXPECT_EQ(store.Check(1500, true), (Pair{1000, 5000}));
  EXPECT_EQ(store.marks, (std::vector<int64_t>{100, 1000}));
  EXPECT_EQ(store.searchStart, 1);
}

TEST(ClearRewardStage, WithoutSaveOnlyTellsTheNextGoal) {
  RewardStore store;
  EXPECT_EQ(store.Check(1500, false), (Pair{0, 5000}));
  EXPECT_TRUE(store.marks.empty());
  RewardStore fresh;
  EXPECT_EQ(fresh.Check(1, false), (Pair{0, 100}));
}

// The first jump marks 29 goals, and even the largest stage number adds no 30th: 10^16 is still
// named as next and is never paid.
TEST(ClearRewardStage, LastGoalIsOnlyEverTheNext) {
  RewardStore store;
  EXPECT_EQ(store.Check(5000000000000000LL, true), (Pair{5000000000000000LL, 10000000000000000LL}));
  EXPECT_EQ(store.marks.size(), 29u);
  EXPECT_EQ(store.Check(kInt64Max, true), (Pair{0, 10000000000000000LL}));
  EXPECT_EQ(store.marks.size(), 29u);
}

// -4 behaves like a start at the first goal. 99 is pulled back to 29, the last index, and is
// written back even though this call does not save.
TEST(ClearRewardStage, OutOfRangeSearchStartIsClamped) {
  RewardStore store;
  store.searchStart = -4;
  EXPECT_EQ(store.Check(100, true), (Pair{100, 1000}));
  store.searchStart = 99;
  EXPECT_EQ(store.Check(kInt64Max, false), (Pair{0, 100}));
  EXPECT_EQ(store.searchStart, 29);
}

// ---- Coins and gems ---------------------------------------------------------------------

TEST(StageCoin, OrdinaryBossAndShopBonus) {
  struct Case {
    int64_t stage;
    bool isBoss;
    int64_t rate;
    int64_t coin;
  };
  // The ordinary rows fit 3 x stage + 10 before the bonus: stage 1001 gives 3013, and 15% more is
  // 3464.95, rounded up to 3465. A negative rate pays the same as 0.
  const Case cases[] = {
      {1, false, 0, 13},   {10, true, 0, 1000}, {10, true, 10, 1100},
      {10, false, 10, 44}, {1, false, -5, 13},  {1001, false, 15, 3465},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules::GetSelectStageCoin(c.stage, c.isBoss, c.rate), c.coin)
        << c.stage << (c.isBoss ? " boss " : " ") << c.rate << "%";
  }
  // Three times this stage still just fits in int64; the 10 added to it is what crosses the limit.
  EXPECT_EQ(rules::GetSelectStageCoin(kInt64Max / 3, false, 0), kInt64Max);
  EXPECT_EQ(rules::GetSelectStageCoin(kInt64Max / 50, true, 0), kInt64Max);
  EXPECT_EQ(rules::GetSelectStageCoin(kInt64Max / 50, true, 10), kInt64Max);
}

// The difficulty bonus is taken from the coin after the shop rate. An ordinary enemy adds factor x
// coin, 2 x 313 = 626 at stage 101. A boss at factor 1 adds 8%: 80 on 1000, or 88 on 1100 once the
// shop's 10% is in. Factor 0 adds nothing.
TEST(DefeatCoin, AddsTheDifficultyBonus) {
  EXPECT_EQ(GetDefeatCoin(1, false, 1.0f, 0), 26);
  EXPECT_EQ(GetDefeatCoin(10, true, 1.0f, 0), 1080);
  EXPECT_EQ(GetDefeatCoin(101, false, 2.0f, 0), 313 + 626);
  EXPECT_EQ(GetDefeatCoin(10, true, 0.0f, 0), 1000);
  EXPECT_EQ(GetDefeatCoin(10, true, 1.0f, 10), 1100 + 88);
  EXPECT_EQ(GetDefeatCoin(kInt64Max / 50, true, 2.5f, 0), kInt64Max);
}

TEST(Coins, PerHitBalanceAndGems) {
  EXPECT_EQ(GetHitCoin(0.5f, 13), 7);
  EXPECT_EQ(GetHitCoin(0.0f, 13), 0);
  EXPECT_EQ(AddCoinBalance(100, -30), 70);
  EXPECT_EQ(AddCoinBalance(kInt64Max - 5, 10), kInt64Max);
  EXPECT_EQ(AddCoinBalance(kInt64Min + 5, -10), kInt64Min);
  EXPECT_EQ(GetGemBalance(2 - 5, 10), 7);
  EXPECT_EQ(GetGemBalance(kInt64Max, 1), kInt64Max);
  EXPECT_EQ(GetBoostItemGems(3), 2);
  EXPECT_EQ(GetBoostItemGems(0), 1);
}

// ---- Tap power, evasion and damage ------------------------------------------------------

TEST(TapPow, ByStoredSkillLevel) {
  const std::pair<int64_t, int64_t> cases[] = {{1, 1},   {2, 5},    {3, 7},     {5, 14},
                                               {10, 50}, {20, 203}, {50, 1303}, {100, 5290}};
  // The table lists the stored level, which starts at 1, while GetTapPow takes one less, so stored
  // level 10 is passed as 9.
  for (const auto& [skillLv0, power] : cases) {
    EXPECT_EQ(rules::GetTapPow(skillLv0 - 1, false, 0), power) << "skillLv0 " << skillLv0;
  }
}

TEST(TapPow, TeamMembersAndShopBonus) {
  EXPECT_EQ(rules::GetTapPow(1, true, 0), 2);
  EXPECT_EQ(rules::GetTapPow(9, true, 0), 47);
  EXPECT_EQ(rules::GetTapPow(9, false, 10), 55);
  EXPECT_EQ(rules::GetTapPow(-1, false, 0), 1);
  EXPECT_GT(rules::GetTapPow(100000000000LL, false, 0), 0);
}

TEST(SuperAttack, RateFromLevelThenSkillBonus) {
  EXPECT_EQ(rules::GetDmgSuperAtk(0, 7, 0), 350);
  EXPECT_EQ(rules::GetDmgSuperAtk(3, 7, 0), 357);
  EXPECT_EQ(rules::GetDmgSuperAtk(1, 7, 0), 353);  // 50.33 x 7 rounds up
  // The skill bonus works on the already rounded 353: 10% more is 388.3, rounded up to 389. From
  // the unrounded 352.33 it would come to 388.
  EXPECT_EQ(rules::GetDmgSuperAtk(1, 7, 10), 389);
  EXPECT_EQ(rules::GetDmgSuperAtk(0, kInt64Max, 0), kInt64Max);
  EXPECT_EQ(rules::GetAutoTapCount(0), 5);
  EXPECT_EQ(rules::GetAutoTapCount(11), 16);
}

TEST(KaihiRate, BossesFromStage1000Only) {
  struct Case {
    bool isBoss;
    int64_t stage;
    bool isMugen;
    int64_t kaihiLv, hitRate;
    float rate;
  };
  // Level minus hit rate is read as percent, 30 - 10 giving 0.2, and isMugen doubles it to 0.4.
  // The result stays between 0 and 0.8. In the last row the plain subtraction would overflow
  // int64.
  const Case cases[] = {
      {true, 1500, false, 30, 10, 0.2f},  {true, 1500, true, 30, 10, 0.4f},
      {true, 1500, false, 30, 40, 0.0f},  {true, 1500, false, 500, 0, 0.8f},
      {true, 1500, true, 50, 10, 0.8f},   {true, 999, false, 30, 10, 0.0f},
      {false, 1500, false, 30, 10, 0.0f}, {true, 1000, true, kInt64Max, kInt64Min, 0.8f},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(rules::GetKaihiRate(c.isBoss, c.stage, c.isMugen, c.kaihiLv, c.hitRate), c.rate)
        << c.stage << " lv " << c.kaihiLv << " hit " << c.hitRate;
  }
  EXPECT_TRUE(rules::isMaxKaihiRate(0.8f));
  EXPECT_FALSE(rules::isMaxKaihiRate(0.79f));
}

TEST(KaihiRate, ShownPercentRoundsHalfToEven) {
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties: one goes down to 12, the
  // other up to 38.
  const std::pair<float, int32_t> cases[] = {{0.2f, 20}, {0.125f, 12}, {0.375f, 38}, {0.8f, 80}};
  for (const auto& [rate, percent] : cases) EXPECT_EQ(GetKaihiPercent(rate), percent) << rate;
}

HitModifiers NoLuck() {
  HitModifiers m;
  m.criticalRate = 0;  // r1 < 0 never holds
  return m;
}

// An empty request takes its damage from tapPow: 7 x atkRate 2 = 14. A critical hit doubles that,
// and criticalDmgRate 50 adds half of the 14 again: 28 + 7 = 35.
TEST(ComputeHit, SkillRateAndCriticalBonus) {
  HitModifiers m = NoLuck();
  m.tapPow = 7;
  m.atkRate = 2;
  Random rng(11);
  HitResult normal = ComputeHit(rng, {}, m);
  EXPECT_EQ(normal.outcome, HitOutcome::Normal);
  EXPECT_FALSE(normal.isCritical);
  EXPECT_EQ(normal.damage, 14);

  m.criticalRate = 2;  // every r1 is below
  m.criticalDmgRate = 50;
  HitResult critical = ComputeHit(rng, {}, m);
  EXPECT_EQ(critical.outcome, HitOutcome::Critical);
  EXPECT_EQ(critical.damage, 35);

  m = NoLuck();
  m.tapPow = 7;
  m.shopCriticalRate = 100;  // every integer draw 0..99 is below
  EXPECT_EQ(ComputeHit(rng, {}, m).damage, 14);
  m.shopCriticalRate = 0;
  m.criticalAddRate = 1.5f;
  EXPECT_EQ(ComputeHit(rng, {}, m).outcome, HitOutcome::Critical);
}

// Both critical rates are high enough to succeed on any draw and atkRate would make 21, so a plain
// 7 shows that these hits ignore all three.
TEST(ComputeHit, AutoAndDecayHitsAreNeverCriticalNorSkillBoosted) {
  HitModifiers m;
  m.criticalRate = 2;
  m.shopCriticalRate = 100;
  m.atkRate = 3;
  for (const HitRequest& r : {HitRequest{7, true}, HitRequest{7, false, false, true}}) {
    Random rng(5);
    const HitResult hit = ComputeHit(rng, r, m);
    EXPECT_FALSE(hit.isCritical);
    EXPECT_EQ(hit.outcome, HitOutcome::Normal);
    EXPECT_EQ(hit.damage, 7);
  }
}

// The bonuses compound: 100 becomes 110, and with isMugen set 110 becomes 121, not 120. Without
// isBoss neither applies, even though isMugen is still on.
TEST(ComputeHit, BossBonusesSkipDecayDamage) {
  HitModifiers m = NoLuck();
  m.isBoss = true;
  m.warpDmgRate = 10;
  m.bossDmgRate = 10;
  Random rng(1);
  EXPECT_EQ(ComputeHit(rng, {100}, m).damage, 110);
  m.isMugen = true;
  EXPECT_EQ(ComputeHit(rng, {100}, m).damage, 121);
  EXPECT_EQ(ComputeHit(rng, {100, false, false, true}, m).damage, 100);
  m.isBoss = false;
  EXPECT_EQ(ComputeHit(rng, {100}, m).damage, 100);
}

TEST(ComputeHit, EvasionSparesSuperDecayAndSureHits) {
  HitModifiers m = NoLuck();
  m.kaihiRate = 0.8f;
  bool sawEvaded = false, sawHit = false;
  for (uint64_t seed = 1; seed <= 100; ++seed) {
    Random rng(seed);
    const HitResult tap = ComputeHit(rng, {9}, m);
    if (tap.outcome == HitOutcome::Evaded) {
      sawEvaded = true;
      EXPECT_EQ(tap.damage, 0);
    } else {
      sawHit = true;
      EXPECT_EQ(tap.damage, 9);
    }
    EXPECT_EQ(ComputeHit(rng, {9, true, true}, m).outcome, HitOutcome::Super);
    EXPECT_EQ(ComputeHit(rng, {9, false, false, true}, m).damage, 9);
    EXPECT_EQ(ComputeHit(rng, {9, false, false, false, true}, m).damage, 9);
  }
  EXPECT_TRUE(sawEvaded);
  EXPECT_TRUE(sawHit);
}

// The twin repeats the expected draws by hand: three for the critical roll, then one for evasion.
// A decay hit still uses the critical draws although it can never be critical. Adding, dropping or
// reordering a draw would shift every later result of a seeded run.
TEST(ComputeHit, DrawsInOrderAndNoEvasionDrawForDecay) {
  auto critical3 = [](Random& r) {
    r.Range(0.0f, 1.0f);
    r.Range(0.0f, 1.0f);
    r.Range(0, 100);
  };
  Random rng(42), twin(42);
  ComputeHit(rng, {5, false, false, true}, NoLuck());
  critical3(twin);
  EXPECT_EQ(rng.NextU64(), twin.NextU64());

  Random tapRng(42), tapTwin(42);
  ComputeHit(tapRng, {5}, NoLuck());
  critical3(tapTwin);
  tapTwin.Range(0.0f, 1.0f);
  EXPECT_EQ(tapRng.NextU64(), tapTwin.NextU64());
}

TEST(ComputeHit, CriticalOfTheLargestDamageSaturates) {
  HitModifiers m;
  m.criticalRate = 2;
  m.criticalDmgRate = kInt64Max;
  Random rng(2);
  EXPECT_EQ(ComputeHit(rng, {kInt64Max}, m).damage, kInt64Max);
}

// kInt64Min has no positive counterpart in int64, so the change cannot simply be negated and
// compared with the hit points.
TEST(HpChange, ClampsAtZero) {
  EXPECT_EQ(ApplyHpChange(10, -3), 7);
  EXPECT_EQ(ApplyHpChange(10, -15), 0);
  EXPECT_EQ(ApplyHpChange(10, -kInt64Max), 0);
  EXPECT_EQ(ApplyHpChange(0, kInt64Min), 0);
}

}  // namespace
}  // namespace qv
