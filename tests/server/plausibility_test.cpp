// The score check's bound, from the game's rules (server/plausibility.h).
#include "server/plausibility.h"

#include <gtest/gtest.h>

#include <limits>

namespace qv::server {
namespace {

TEST(Plausibility, BoundGrowsOneGemJumpPerSecond) {
  EXPECT_EQ(AllowedStageRise(0), kMaxStageRisePerClear);
  EXPECT_EQ(AllowedStageRise(-30), kMaxStageRisePerClear);  // clock stepped back
  EXPECT_EQ(AllowedStageRise(10), 11 * kMaxStageRisePerClear);
  EXPECT_EQ(AllowedStageRise(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max());
}

TEST(Plausibility, Verdicts) {
  const int64_t now = 1'766'500'000, jump = kMaxStageRisePerClear;
  struct Case {
    const char* what;
    ScoreBaseline base;
    int64_t stage, today;
    bool flagged;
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
       false},
  };
  for (const Case& c : cases) {
    Verdict v = JudgeRankingUpload(c.base, c.stage, c.today, now);
    EXPECT_EQ(v.flagged, c.flagged) << c.what << " " << v.reason;
    EXPECT_EQ(v.reason.empty(), !c.flagged) << c.what;
  }
}

}  // namespace
}  // namespace qv::server
