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
// "maxCoin", the most coins ever held, rises only by the game's payouts, and every payout is a
// multiple of a stage's coin value: 3 × stage + 10 for an ordinary enemy, 25 times that for a
// boss. A defeat pays the enemy's value plus its difficulty bonus; the coins-per-hit skill pays
// a share of the ordinary value on each hit (at most 60 taps and 20 auto taps a second); a coin
// draw pays 300 ordinary values per gem; the return reward at most 255 ordinary values, doubled
// by a video. The stage is at most one above the highest stage cleared. The multipliers on top
// (the shop's coin percentages, the difficulty factor, the skill's level) have no cap in the
// rules: they grow only through purchases whose prices rise steeply, so the bound grants them a
// fixed headroom: per second, kCoinRateHeadroom boss values of the highest stage the player may
// stand on, measured over the same server time as the stage bound (plus one second). At stage
// 100 that is 7.75 × 10^9 coins a second, a day of it 6.7 × 10^14; the int64 maximum at stage 1
// needs 100,000 years.
#pragma once

#include <cstdint>
#include <string>

namespace qv::server {

inline constexpr int64_t kMaxStageRisePerClear = 2'147'483'647LL + 10;
inline constexpr int64_t kMinSecondsPerClear = 1;
inline constexpr int64_t kCoinRateHeadroom = 1'000'000;

struct ScoreBaseline {
  int64_t stage = -1;     // "maxClearStage" of the last accepted upload; -1: none yet
  int64_t at = 0;         // server Unix seconds of that upload
  int64_t firstSeen = 0;  // server Unix seconds of the server's first sight of the player
  int64_t coin = 0;       // "maxCoin" on the public coin board (0: none, or hidden)
};

struct Verdict {
  bool flagged = false;
  std::string reason;  // why, for the flagged_uploads table; empty when accepted
};

// The largest rise of "maxClearStage" the rules allow in `seconds` of real time (saturating).
int64_t AllowedStageRise(int64_t seconds);
// The largest rise of "maxCoin" allowed in `seconds` for a player whose highest stage cleared
// is `maxClearStage` (saturating).
int64_t AllowedCoinRise(int64_t maxClearStage, int64_t seconds);

Verdict JudgeRankingUpload(const ScoreBaseline& base, int64_t maxClearStage, int64_t dayProgress, int64_t maxCoin,
                           int64_t now);

}  // namespace qv::server
