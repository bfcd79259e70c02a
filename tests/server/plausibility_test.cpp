// The score check's bound, from the game's rules (server/plausibility.h).
#include "server/plausibility.h"

#include <gtest/gtest.h>

#include <limits>

namespace qv::server {
namespace {

// Pins both sides of the bound on how far a stage score may rise. AllowedStageRise gives one jump
// plus one per elapsed second, treats negative time as zero and stops at the int64 maximum instead
// of wrapping. JudgeRankingUpload is then tried at that bound and one above it.
TEST(Plausibility, BoundGrowsOneGemJumpPerSecond) {
  EXPECT_EQ(AllowedStageRise(0), kMaxStageRisePerClear);
  EXPECT_EQ(AllowedStageRise(-30), kMaxStageRisePerClear);  // clock stepped back
  EXPECT_EQ(AllowedStageRise(10), 11 * kMaxStageRisePerClear);
  EXPECT_EQ(AllowedStageRise(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max());
}

TEST(Plausibility, CoinBoundGrowsWithTheStageAndTheTime) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(AllowedCoinRise(0, 0), 25 * 13 * kCoinRateHeadroom);  // a boss of stage 1, one second
  EXPECT_EQ(AllowedCoinRise(-1, -30), 25 * 13 * kCoinRateHeadroom);
  EXPECT_EQ(AllowedCoinRise(99, 59), 60 * 25 * 310 * kCoinRateHeadroom);
  EXPECT_EQ(AllowedCoinRise(kMax, 0), kMax);
  EXPECT_EQ(AllowedCoinRise(100, kMax), kMax);
}

TEST(Plausibility, Verdicts) {
  const int64_t now = 1'766'500'000, jump = kMaxStageRisePerClear;
  struct Case {
    const char* what;
    ScoreBaseline base;
    int64_t stage, today;
    bool flagged;
    int64_t coin = 0;
  } cases[] = {
      {"first upload at first sight, ordinary", {-1, 0, now}, 120, 30, false},
      {"first upload at first sight, one gem jump", {-1, 0, now}, jump, 0, false},
      {"first upload at first sight, beyond one jump", {-1, 0, now}, jump + 1, 0, true},
      {"first upload, the time since first sight counts", {-1, 0, now - 5}, 6 * jump, 0, false},
      {"first upload, beyond the time since first sight", {-1, 0, now - 5}, 6 * jump + 1, 0, true},
      {"rise within the time since the last upload", {1000, now - 10, 0}, 1000 + 11 * jump, 0, false},
      {"rise beyond it", {1000, now - 10, 0}, 1000 + 11 * jump + 1, 0, true},
      {"a lower score (a new device) is no rise", {5'000'000, now - 1, 0}, 10, 0, false},
      {"today's progress one above the highest stage", {-1, 0, now}, 100, 101, false},
      {"today's progress beyond it", {-1, 0, now}, 100, 102, true},
      {"largest scores do not overflow",
       {std::numeric_limits<int64_t>::max() - 1, now, 0},
       std::numeric_limits<int64_t>::max(),
       std::numeric_limits<int64_t>::max(),
       false,
       std::numeric_limits<int64_t>::max()},
      // Stage 10 at first sight: a boss of stage 11 is worth 25 × 43 coins.
      {"coins within a second of boss values at first sight", {-1, 0, now}, 10, 0, false, 1075 * kCoinRateHeadroom},
      {"coins beyond them", {-1, 0, now}, 10, 0, true, 1075 * kCoinRateHeadroom + 1},
      {"the int64 maximum of coins at stage 1", {-1, 0, now}, 1, 0, true, std::numeric_limits<int64_t>::max()},
      {"coins rise from the public coin row over the time since the last upload",
       {10, now - 9, 0, 5'000},
       10,
       0,
       false,
       5'000 + 10 * 1075 * kCoinRateHeadroom},
      {"beyond that rise", {10, now - 9, 0, 5'000}, 10, 0, true, 5'000 + 10 * 1075 * kCoinRateHeadroom + 1},
      {"the stage claimed in the same upload sets the coin rate",
       {-1, 0, now},
       1000,
       0,
       false,
       25 * (3 * 1001 + 10) * kCoinRateHeadroom},
      {"fewer coins than on the board (a new device) is no rise", {10, now, 0, 1'000'000'000'000}, 10, 0, false, 7},
  };
  for (const Case& c : cases) {
    Verdict v = JudgeRankingUpload(c.base, c.stage, c.today, c.coin, now);
    EXPECT_EQ(v.flagged, c.flagged) << c.what << " " << v.reason;
    EXPECT_EQ(v.reason.empty(), !c.flagged) << c.what;
  }
}

}  // namespace
}  // namespace qv::server
