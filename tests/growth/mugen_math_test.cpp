#include "growth/mugen_math.h"

#include <gtest/gtest.h>

#include "core/numbers.h"

namespace qv {
namespace {

TEST(MugenPrice, RowsPayStageCoinTimesStagesOverFive) {
  struct Case {
    int id;
    int64_t coin;
    int64_t price;
  };
  const Case cases[] = {
      {2, 1000, 60000},
      {3, 1000, 40000},
      {4, 1000, 20000},
      {5, 1000, 10000},
      {6, 1000, 4000},
      {6, 1, 4},
      // The product leaves int64 but the price does not: still exact.
      {2, 100'000'000'000'000'000, 6'000'000'000'000'000'000},
      {2, kInt64Max / 10, kInt64Max},
      // The gem row and unknown rows have no coin price.
      {1, 1000, 0},
      {0, 1000, 0},
      {7, 1000, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::GetMugenPrice(c.id, c.coin), c.price) << "row " << c.id << " coin " << c.coin;
}

TEST(MugenTarget, JumpsLandOnTheNextBossStage) {
  struct Case {
    int64_t stage;
    int64_t jump;
    int64_t target;
  };
  const Case cases[] = {
      {1234, 300, 1540},
      {1230, 20, 1250},
      {1231, 20, 1260},
      {1, 1, 10},
      {kInt64Max - 5, 300, kInt64Max - kInt64Max % 10},
  };
  for (const Case& c : cases) EXPECT_EQ(GetMugenTargetStage(c.stage, c.jump), c.target) << c.stage << " + " << c.jump;
}

// An exact ceiling: single precision would charge one gem too few from 16,779,001 stages and
// one too many from 134,223,000.
TEST(MugenGems, OneGemPerThreeThousandStagesRoundedUp) {
  const std::pair<int64_t, int64_t> cases[] = {
      {3000, 1},
      {3001, 2},
      {1, 1},
      {6000, 2},
      {0, 0},
      {-5, 0},
      {16'779'001, 5594},
      {134'223'000, 44741},
      {2'147'483'647, 715828},
  };
  for (auto [stages, gems] : cases) EXPECT_EQ(GetMugenGemCost(stages), gems) << stages;
}

TEST(MugenGems, LargestJumpForTheGemsHeld) {
  const std::pair<int64_t, int64_t> cases[] = {{0, 3000}, {1, 3000}, {5, 15000}, {kInt64Max, kInt64Max}};
  for (auto [gems, stages] : cases) EXPECT_EQ(GetMugenMaxStage(gems), stages) << gems;
}

TEST(MugenOpen, StageOrGemUnlock) {
  EXPECT_FALSE(isMugenOpen(0, 110));
  EXPECT_TRUE(isMugenOpen(0, 111));
  EXPECT_TRUE(isMugenOpen(1, 1));
}

}  // namespace
}  // namespace qv
