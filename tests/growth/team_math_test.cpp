/*
 * Checks the team's power, damage per second, prices and purchases against exact numbers and at
 * the ends of the int64 range. Expected purchase costs are summed from GetTeamPrice level by
 * level, so the price rule and the buying loop must agree. The last test compares two sources of a
 * member's kind.
 */
#include "growth/team_math.h"

#include <gtest/gtest.h>

#include "growth/chara_data.h"

namespace qv {
namespace {

TEST(CharaPow, LevelOneWithoutBonus) {
  struct Case {
    int i;
    int64_t pow;
    int64_t dps;
  };
  // Member 0 gives 1 for both values, so only member 5 (4342 a shot, 1207 a second) would show the
  // two being mixed up.
  const Case cases[] = {{0, 1, 1}, {5, 4342, 1207}};
  for (const Case& c : cases) {
    EXPECT_EQ(rules::GetCharaPow(c.i, 1, 0), c.pow) << "member " << c.i;
    EXPECT_EQ(rules::GetCharaDPS(c.i, 1, 0), c.dps) << "member " << c.i;
  }
}

TEST(CharaPow, NotAcquiredOrUnknownMemberIsZero) {
  // The bonus of 20 is passed on purpose: it must not lift a member without a level above zero.
  for (int64_t lv : {int64_t{0}, int64_t{-3}}) {
    EXPECT_EQ(rules::GetCharaPow(5, lv, 20), 0);
    EXPECT_EQ(rules::GetCharaDPS(5, lv, 20), 0);
  }
  EXPECT_EQ(rules::GetCharaPow(6, 10, 0), 0);
  EXPECT_EQ(rules::GetCharaPow(-1, 10, 0), 0);
}

TEST(CharaPow, TeamPowRateRaisesByPercentRoundingUp) {
  EXPECT_EQ(rules::GetCharaPow(5, 1, 20), 5211);  // 4342 + 868.4, rounded up
  EXPECT_EQ(rules::GetCharaPow(5, 1, 0), 4342);
  // A negative rate counts as no bonus; it never lowers the power.
  EXPECT_EQ(rules::GetCharaPow(5, 1, -10), 4342);
}

TEST(TeamPrice, AcquireAndLevelUp) {
  struct Case {
    int i;
    int64_t lv;
    int64_t price;
  };
  const Case cases[] = {{0, 0, 8}, {0, 1, 16}, {5, 0, 79156}};
  for (const Case& c : cases) EXPECT_EQ(rules::GetTeamPrice(c.i, c.lv), c.price) << "member " << c.i << " lv " << c.lv;
  EXPECT_EQ(rules::GetTeamPrice(6, 0), kInt64Max);
}

TEST(TotalTeamDPS, SumsUnbuffedMembersThenScales) {
  // The members give 1 + 1207 = 1208. Scaling comes after the sum, with one rounding: raising each
  // member by itself would give 2 + 1449 = 1451 instead of 1450.
  const std::array<int64_t, _teamLen> levels = {1, 0, 0, 0, 0, 1};
  EXPECT_EQ(rules::GetTotalTeamDPS(levels, false, 20), 1208);
  EXPECT_EQ(rules::GetTotalTeamDPS(levels, true, 20), 1450);  // 1.2 × 1208 = 1449.6, rounded up
  EXPECT_EQ(rules::GetTotalTeamDPS(levels, true, 0), 1208);
  EXPECT_EQ(rules::GetTotalTeamDPS(levels, true, -500), 1208);
}

// Levels far beyond play must not wrap into negative powers or free levels.
TEST(TeamMath, HugeLevelsSaturate) {
  const int64_t huge = 1'000'000'000'000'000;
  for (int i = 0; i < _teamLen; ++i) {
    // Member 0's base power saturates first and is then halved, so it plateaus below the top.
    int64_t top = i == 0 ? kInt64Max / 2 + 1 : kInt64Max;
    EXPECT_EQ(rules::GetCharaPow(i, huge, 0), top) << i;
    EXPECT_GE(rules::GetCharaPow(i, huge, 255), top) << i;
    // Power must not fall as the level grows, here from 10^12 to 10^15; a wrapped product could.
    EXPECT_GE(rules::GetCharaPow(i, huge, 0), rules::GetCharaPow(i, huge / 1000, 0)) << i;
    EXPECT_EQ(rules::GetTeamPrice(i, huge), kInt64Max) << i;
    EXPECT_GT(rules::GetCharaDPS(i, huge, 0), 0) << i;
  }
  std::array<int64_t, _teamLen> levels;
  levels.fill(huge);
  EXPECT_EQ(rules::GetTotalTeamDPS(levels, false, 0), kInt64Max);
  EXPECT_EQ(rules::GetTotalTeamDPS(levels, true, 255), kInt64Max);
}

TEST(TeamPurchase, BuyMaxSpendsExactlyTheAffordableLevels) {
  struct Case {
    int i;
    int64_t level;
    int64_t k;
  };
  const Case cases[] = {{0, 1, 1}, {0, 1, 7}, {3, 0, 4}, {5, 12, 25}};
  for (const Case& c : cases) {
    int64_t sum = 0;
    // The price at a level is the price of leaving it, so k levels cost the prices from level up
    // to level + k - 1. A start at level 0 includes the acquisition.
    for (int64_t j = 0; j < c.k; ++j) sum += rules::GetTeamPrice(c.i, c.level + j);
    LevelPurchase exact = GetTeamPurchase(c.i, c.level, sum, true);
    EXPECT_EQ(exact.levels, c.k) << "member " << c.i;
    EXPECT_EQ(exact.cost, sum) << "member " << c.i;
    // One coin less must lose exactly the last level; for k = 1 that leaves nothing bought.
    LevelPurchase shortOne = GetTeamPurchase(c.i, c.level, sum - 1, true);
    EXPECT_EQ(shortOne.levels, c.k - 1) << "member " << c.i;
  }
}

TEST(TeamPurchase, SingleLevelAndRefusal) {
  LevelPurchase one = GetTeamPurchase(5, 0, 1'000'000'000, false);
  EXPECT_EQ(one.levels, 1);
  EXPECT_EQ(one.cost, 79156);
  // One coin below 79156. The cost must be 0 as well, not the price that could not be paid.
  LevelPurchase none = GetTeamPurchase(5, 0, 79155, true);
  EXPECT_EQ(none.levels, 0);
  EXPECT_EQ(none.cost, 0);
}

TEST(TeamPurchase, UnlimitedCoinsStopAtTheLevelCap) {
  LevelPurchase p = GetTeamPurchase(0, 1, kInt64Max, true);
  EXPECT_EQ(p.levels, kMaxBuyLevels);
  int64_t sum = 0;
  // This plain sum has no guard of its own, so the member and start level must keep the total
  // within int64.
  for (int64_t j = 0; j < kMaxBuyLevels; ++j) sum += rules::GetTeamPrice(0, 1 + j);
  EXPECT_EQ(p.cost, sum);
}

// Near the top of the range the running sum would wrap; buying stops instead.
TEST(TeamPurchase, SumNeverWrapsAtHighLevels) {
  for (int64_t level = 1'000'000; level <= 1'000'000'000'000; level *= 10) {
    LevelPurchase p = GetTeamPurchase(5, level, kInt64Max, true);
    // Even at level 10^12 one level is still within reach of kInt64Max coins, and a wrapped sum
    // would show as a cost of zero or less.
    EXPECT_GE(p.levels, 1) << level;
    EXPECT_GT(p.cost, 0) << level;
    EXPECT_LE(p.levels, kMaxBuyLevels) << level;
  }
}

// The master's kinds and the by-index rule of the view must agree, or a member would get the
// wrong animation set.
TEST(CharaMaster, KindsAgreeWithTheViewRule) {
  auto master = MakeCharaMaster();
  for (int i = 0; i < _teamLen; ++i) EXPECT_EQ(master[i]._type, GetCharaType(i)) << i;
}

}  // namespace
}  // namespace qv
