#include "server/plausibility.h"

#include <limits>

namespace qv::server {

int64_t AllowedStageRise(int64_t seconds) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  if (seconds < 0) seconds = 0;  // a clock step back gives no extra time, and takes none
  int64_t clears = seconds / kMinSecondsPerClear;
  if (clears >= kMax / kMaxStageRisePerClear - 1) return kMax;
  return (clears + 1) * kMaxStageRisePerClear;  // +1: a clear may land right at the start
}

Verdict JudgeRankingUpload(const ScoreBaseline& base, int64_t maxClearStage, int64_t dayProgress, int64_t now) {
  Verdict v;
  if (maxClearStage < std::numeric_limits<int64_t>::max() && dayProgress > maxClearStage + 1) {
    v.flagged = true;
    v.reason =
        "today's progress " + std::to_string(dayProgress) + " above highest stage " + std::to_string(maxClearStage);
    return v;
  }
  int64_t from = base.stage >= 0 ? base.stage : 0;
  int64_t seconds = now - (base.stage >= 0 ? base.at : base.firstSeen);
  if (maxClearStage <= from) return v;
  int64_t rise = maxClearStage - from;
  int64_t allowed = AllowedStageRise(seconds);
  if (rise > allowed) {
    v.flagged = true;
    v.reason = "stage rise " + std::to_string(rise) + " in " + std::to_string(seconds < 0 ? 0 : seconds) +
               " s, allowed " + std::to_string(allowed);
  }
  return v;
}

}  // namespace qv::server
