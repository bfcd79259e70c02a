// Whether a ranking upload could have come from the game's own rules, or must be kept off the
// public boards. The bound, from the rules of play:
//   - "maxClearStage" rises only when an enemy is defeated. After an ordinary defeat the next
//     enemy comes 2 s later (3 s after a boss); a stage jump removes the enemy, shows the boss
//     warning for 0.8 s, and a hit lands 0.5 s after the tap. So no two clears are less than
//     1.3 s apart; the bound uses 1 s per clear to stay clear of rounding in server seconds.
//   - One clear raises "maxClearStage" by at most a gem jump: the jump takes a positive 32-bit
//     number of stages (at most 2,147,483,647) from the current stage, which is at most one
//     above the highest stage cleared, and is raised to the next boss stage (at most 9 more):
//     2,147,483,657 stages per clear.
//   - Offline play earns coins only; it moves no stage, so time away adds nothing beyond the
//     real time itself.
//   - "todaysProgress" is the current stage minus the day's first stage (at least 1), so it is
//     never more than "maxClearStage" + 1.
// The time is measured on the server's clock only, never taken from what a client reports: since
// the player's last accepted upload, or for a player's first accepted upload since the server
// first saw that player (its first snapshot or upload; 0 s when the upload is the first sight).
// Coins are not bounded yet: the coin board shows what the game sends.
#pragma once

#include <cstdint>
#include <string>

namespace qv::server {

inline constexpr int64_t kMaxStageRisePerClear = 2'147'483'647LL + 10;
inline constexpr int64_t kMinSecondsPerClear = 1;

struct ScoreBaseline {
  int64_t stage = -1;     // "maxClearStage" of the last accepted upload; -1: none yet
  int64_t at = 0;         // server Unix seconds of that upload
  int64_t firstSeen = 0;  // server Unix seconds of the server's first sight of the player
};

struct Verdict {
  bool flagged = false;
  std::string reason;  // why, for the flagged_uploads table; empty when accepted
};

// The largest rise of "maxClearStage" the rules allow in `seconds` of real time (saturating).
int64_t AllowedStageRise(int64_t seconds);

Verdict JudgeRankingUpload(const ScoreBaseline& base, int64_t maxClearStage, int64_t dayProgress, int64_t now);

}  // namespace qv::server
