#include "growth/shop_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/numbers.h"

namespace qv {
namespace {

TEST(ShopData, CappedItemsCarryTheirCapInTheSubTitle) {
  auto en = MakeShopData(true);
  auto jp = MakeShopData(false);
  EXPECT_EQ(en[12]._sub_title, "<size=13>(Max+25Sec)</size>");
  EXPECT_EQ(jp[12]._sub_title, "<size=13>(最大+25秒)</size>");
  EXPECT_EQ(en[13]._sub_title, "<size=13>(Max-50%)</size>");
  EXPECT_EQ(jp[13]._sub_title, "<size=13>(最大-50%)</size>");
  for (int i = 0; i < kShopLen; ++i) {
    if (i != 12 && i != 13) {
      EXPECT_EQ(en[i]._sub_title, "") << i;
    }
    EXPECT_EQ(en[i]._key, jp[i]._key) << i;  // save keys never depend on the language
  }
  EXPECT_EQ(en[12]._range, "+1~10Sec");
  EXPECT_EQ(jp[12]._range, "+1~10秒");
  EXPECT_EQ(en[15]._title, "Transfer school(Reincarnation)");
  EXPECT_EQ(jp[15]._title, "転校（転生）");
}

TEST(ShopUnlock, DaysAndLocks) {
  const std::pair<int, int> days[] = {{0, -1}, {1, -1}, {2, 1}, {5, 4}, {14, 13}, {15, 14}};
  for (auto [i, day] : days) EXPECT_EQ(rules::GetUnlockDay(i), day) << i;

  struct Case {
    int day;
    int64_t flag;
    int64_t progress;
    bool locked;
  };
  const Case cases[] = {
      {4, 0, 3, true},    // play day 3, item 5 still locked
      {4, 1, 3, false},   // bought once while locked: open for good
      {4, 0, 4, false},   // the day reached
      {-1, 0, 0, false},  // the first two items never lock
      {1, 0, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::isLockShop(c.day, c.flag, c.progress), c.locked)
        << "day " << c.day << " flag " << c.flag << " progress " << c.progress;
}

TEST(ShopPrice, ReincarnationCostsThreeGems) {
  EXPECT_EQ(GetShopGemPrice(15), 3);
  EXPECT_EQ(GetShopGemPrice(0), 1);
  EXPECT_EQ(GetShopGemPrice(12), 1);
}

TEST(GachaRare, ThresholdsOfTheUniformDraw) {
  const std::pair<float, int> cases[] = {{0.0f, 5},  {0.999f, 5}, {1.0f, 4},  {5.999f, 4}, {6.0f, 3},  {20.99f, 3},
                                         {21.0f, 2}, {45.99f, 2}, {46.0f, 1}, {99.9f, 1},  {100.0f, 1}};
  for (auto [r, stars] : cases) EXPECT_EQ(GetGachaRareNo(r), stars) << r;
}

// Each rarity's count is binomial; 5 standard deviations keep a correct draw from failing while
// a share off by a fraction of a percent point is caught at this sample size.
TEST(GachaRare, SharesOfManyDraws) {
  Random rng(20240601);
  const int n = 400000;
  int counts[6] = {};
  for (int k = 0; k < n; ++k) ++counts[DrawGachaRareNo(rng)];
  EXPECT_EQ(counts[0], 0);
  for (int stars = 1; stars <= 5; ++stars) {
    double p = kGachaShares[stars - 1] / 100.0;
    double sd = std::sqrt(n * p * (1 - p));
    EXPECT_NEAR(counts[stars], n * p, 5 * sd) << stars << " stars";
  }
}

TEST(ShopGain, CapCorrection) {
  struct Case {
    const char* key;
    int64_t stored;
    int64_t amount;
    int64_t added;
    bool corrected;
  };
  const Case cases[] = {
      {"bossTimeAdd", 24, 3, 1, true},       {"bossTimeAdd", 20, 5, 5, false},        {"bossTimeAdd", 22, 5, 3, true},
      {"bossTimeAdd", 30, 1, 0, true},       {"bossGensui", 45, 10, 5, true},         {"bossGensui", 0, 10, 10, false},
      {"tapPowRate", 1000, 255, 255, false}, {"bossTimeAdd", kInt64Max, 10, 0, true},
  };
  for (const Case& c : cases) {
    ShopGain g = GetShopGain(c.key, c.stored, c.amount);
    EXPECT_EQ(g.added, c.added) << c.key << " at " << c.stored;
    EXPECT_EQ(g.isCorrected, c.corrected) << c.key << " at " << c.stored;
  }
}

TEST(ShopGain, ClearedAtTheCap) {
  EXPECT_TRUE(isShopCleared("bossTimeAdd", 25));
  EXPECT_FALSE(isShopCleared("bossTimeAdd", 24));
  EXPECT_TRUE(isShopCleared("bossGensui", 50));
  EXPECT_FALSE(isShopCleared("hitRate", 1'000'000));
}

// Whatever rarity comes up at stored 24 seconds, the total lands on 25 and the drawn amount is
// still the item's amount for that rarity.
TEST(GachaDraw, BossTimeNearItsCap) {
  const ShopData item = MakeShopData(true)[12];
  Random rng(7);
  for (int k = 0; k < 200; ++k) {
    GachaDraw d = DrawGacha(item, 24, rng);
    ASSERT_GE(d.stars, 1);
    ASSERT_LE(d.stars, 5);
    EXPECT_EQ(d.amount, item._rateArray[d.stars - 1]);
    EXPECT_EQ(d.gain.added, 1);
    EXPECT_EQ(d.gain.isCorrected, d.amount > 1);
  }
}

TEST(GachaCoin, StageCoinTimesAmountSaturates) {
  EXPECT_EQ(GetGachaCoin(1234, 300), 370200);
  EXPECT_EQ(GetGachaCoin(kInt64Max / 100, 300), kInt64Max);
}

}  // namespace
}  // namespace qv
