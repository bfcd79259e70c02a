/*
 * Checks the skill rules against exact numbers, with no game running: prices and purchases,
 * strengths, the auto-tap step and the cool-down. The purchase test builds its expected sum from
 * the price function, and the firing test feeds the stored start time into the readiness check, so
 * in both places two functions must agree with each other.
 */
#include "growth/skill_math.h"

#include <gtest/gtest.h>

#include "battle/battle_math.h"

namespace qv {
namespace {

TEST(SkillPrice, NextLevelAndAcquisition) {
  struct Case {
    int i;
    int64_t lv;
    int64_t price;
  };
  // Level 0 asks for the price of acquiring a row, a higher level for the price of the next one:
  // row 1 costs 111 to get and 188 to go from level 1 to 2.
  const Case cases[] = {{0, 1, 18},   {1, 0, 111},   {2, 0, 341},   {3, 0, 591},
                        {4, 0, 2661}, {5, 0, 10251}, {6, 0, 50361}, {1, 1, 188}};
  for (const Case& c : cases) EXPECT_EQ(rules::GetSkillPrice(c.i, c.lv), c.price) << "row " << c.i << " lv " << c.lv;
}

TEST(SkillPrice, OutOfRangeAndHugeLevelsAreUnaffordable) {
  EXPECT_EQ(rules::GetSkillPrice(7, 0), kInt64Max);
  EXPECT_EQ(rules::GetSkillPrice(-1, 0), kInt64Max);
  EXPECT_EQ(rules::GetSkillPrice(6, int64_t{1} << 40), kInt64Max);
  EXPECT_EQ(rules::GetSkillPrice(6, kInt64Max), kInt64Max);
}

TEST(SkillPurchase, BuyMaxSumsSkillPrices) {
  int64_t sum = rules::GetSkillPrice(0, 1) + rules::GetSkillPrice(0, 2) + rules::GetSkillPrice(0, 3);
  LevelPurchase p = GetSkillPurchase(0, 1, sum, true);
  EXPECT_EQ(p.levels, 3);
  EXPECT_EQ(p.cost, sum);
  // One coin below the 50361 of row 6, so not even a single level is bought.
  EXPECT_EQ(GetSkillPurchase(6, 0, 50360, false).levels, 0);
}

// Fractional strengths must not be computed by integer division.
TEST(SkillEffects, FractionalStrengths) {
  EXPECT_FLOAT_EQ(rules::GetPowUpSkill(1), 2.1f);
  EXPECT_FLOAT_EQ(rules::GetPowUpSkill(0), 2.0f);
  EXPECT_FLOAT_EQ(rules::GetCoinAtkRate(1), 0.05f);
  EXPECT_FLOAT_EQ(rules::GetCoinAtkRate(30), 1.5f);
}

TEST(AutoTap, CappedAtTwentyTapsPerSecondCarryingTheShare) {
  struct Case {
    int64_t taps;
    int64_t pow;
    float interval;
    int64_t stepPow;
  };
  // Level 16 is 21 taps a second: 0.05 s steps and about 1.05 × pow, rounded up in single
  // precision (0.05 / (1/21) is 1.04999995 there).
  const Case cases[] = {
      {21, 100, 0.05f, 105}, {21, 5290, 0.05f, 5555},    {21, 1, 0.05f, 2},   {20, 100, 0.05f, 100},
      {40, 100, 0.05f, 200}, {6, 100, 1.0f / 6.0f, 100}, {0, 100, 1.0f, 100},
  };
  // At 40 taps a 0.05 s step holds two taps, hence 200. 5290 × 1.05 = 5554.5 goes up to 5555, and
  // no taps at all gives a one-second step with the power unchanged.
  for (const Case& c : cases) {
    AutoTapStep s = GetAutoTapStep(c.taps, c.pow);
    EXPECT_FLOAT_EQ(s.interval, c.interval) << c.taps << " taps";
    EXPECT_EQ(s.pow, c.stepPow) << c.taps << " taps, pow " << c.pow;
  }
  EXPECT_EQ(GetAutoTapStep(rules::GetAutoTapCount(16), 100).pow, 105);
}

TEST(SkillCoolDown, ReadyWhenLessThanOneSecondLeft) {
  const int64_t now = 1'700'000'000;
  struct Case {
    int b;
    int64_t lastTime;
    bool ok;
  };
  const Case cases[] = {
      {0, now, false},         {0, now - 599, false},  {0, now - 600, true},
      {5, now - 10799, false}, {5, now - 10800, true}, {3, now - kSkillReadyBackSec, true},
  };
  for (const Case& c : cases) EXPECT_EQ(rules::isSkillTimeOk(c.b, c.lastTime, now), c.ok) << "button " << c.b;
}

// A timed skill cools down from the end of its 30-second run; the bomb from its press.
TEST(SkillCoolDown, FiringStoresTheStartOfTheCoolDown) {
  const int64_t fired = 1'700'000'000;
  for (int b = 0; b < kSkillButtonLen; ++b) {
    int64_t last = GetSkillFireLastTime(b, fired);
    // Button 0 is ready its limit after the press, the others 29 s later than that. Checking the
    // second before as well pins the edge exactly.
    int64_t readyAt = fired + _skillLimitArray[b] + (b == 0 ? 0 : 29);
    EXPECT_FALSE(rules::isSkillTimeOk(b, last, readyAt - 1)) << b;
    EXPECT_TRUE(rules::isSkillTimeOk(b, last, readyAt)) << b;
  }
}

// A damaged start time must not wrap around into "ready" or into a huge negative wait.
TEST(SkillCoolDown, DamagedStartTimesSaturate) {
  const int64_t now = 1'700'000'000;
  // Start plus cool-down would pass the top of int64, so the end stays at the top and the wait is
  // what remains after now.
  EXPECT_EQ(GetSkillCoolDownSec(5, kInt64Max, now), kInt64Max - now);
  EXPECT_FALSE(rules::isSkillTimeOk(5, kInt64Max, now));
  EXPECT_TRUE(rules::isSkillTimeOk(0, kInt64Min, now));
  EXPECT_FALSE(rules::isSkillTimeOk(6, now - 100000, now));
}

}  // namespace
}  // namespace qv
