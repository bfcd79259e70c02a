/*
 * Bounds how far a player's highest stage and coins may rise in a given time, and judges an upload
 * against those bounds. JudgeRankingUpload tests today's progress, the stage rise and the coin
 * rise in that order, and the first failure sets the reason. Both bounds saturate at the int64
 * maximum instead of overflowing.
 */
#include "server/plausibility.h"

#include <algorithm>
#include <limits>

namespace qv::server {

int64_t AllowedStageRise(int64_t seconds) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (seconds < 0) seconds = 0;  // a clock step back gives no extra time, and takes none
  int64_t clears = seconds / kMinSecondsPerClear;
  if (clears >= kMax / kMaxStageRisePerClear - 1) return kMax;
  return (clears + 1) * kMaxStageRisePerClear;  // +1: a clear may land right at the start
}

int64_t AllowedCoinRise(int64_t maxClearStage, int64_t seconds) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (seconds < 0) seconds = 0;
  int64_t stage = std::max<int64_t>(maxClearStage, 0);
  // A boss of the stage after the highest cleared: 25 × (3 × (stage + 1) + 10).
  if (stage > (kMax / kCoinRateHeadroom / 25 - 13) / 3) return kMax;
  // The check above keeps this product in range; stage 0 gives 25 × 13 × 1,000,000 = 325,000,000
  // coins a second.
  int64_t perSecond = 25 * (3 * (stage + 1) + 10) * kCoinRateHeadroom;
  if (seconds >= kMax / perSecond - 1) return kMax;
  return (seconds + 1) * perSecond;
}

Verdict JudgeRankingUpload(const ScoreBaseline& base, int64_t maxClearStage, int64_t dayProgress, int64_t maxCoin,
                           int64_t now) {
  Verdict v;
  // The first test keeps maxClearStage + 1 from overflowing.
  if (maxClearStage < std::numeric_limits<int64_t>::max() && dayProgress > maxClearStage + 1) {
    v.flagged = true;
    v.reason =
        "today's progress " + std::to_string(dayProgress) + " above highest stage " + std::to_string(maxClearStage);
    return v;
  }
  // Before any accepted upload (stage -1) the rise counts from stage 0 and the time from
  // firstSeen.
  int64_t from = base.stage >= 0 ? base.stage : 0;
  int64_t seconds = now - (base.stage >= 0 ? base.at : base.firstSeen);
  std::string in = " in " + std::to_string(seconds < 0 ? 0 : seconds) + " s, allowed ";
  if (maxClearStage > from) {
    int64_t rise = maxClearStage - from;
    int64_t allowed = AllowedStageRise(seconds);
    if (rise > allowed) {
      v.flagged = true;
      v.reason = "stage rise " + std::to_string(rise) + in + std::to_string(allowed);
      return v;
    }
  }
  if (maxCoin > base.coin) {
    int64_t rise = maxCoin - std::max<int64_t>(base.coin, 0);
    // The higher stage counts, so reporting a stage below the baseline does not shrink the
    // allowance.
    int64_t allowed = AllowedCoinRise(std::max(maxClearStage, base.stage), seconds);
    if (rise > allowed) {
      v.flagged = true;
      v.reason = "coin rise " + std::to_string(rise) + in + std::to_string(allowed);
    }
  }
  return v;
}

}  // namespace qv::server
