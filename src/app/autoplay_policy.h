// The habits of the autoplayer's simulated players: how often and how long they open the game,
// how fast they tap, how much of their coins one purchase may take, and which offers they take.
// Data only; the decisions that read a policy are app/autoplay_rules.h, the player is
// app/autoplay.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

struct AutoplayPolicy {
  std::string name;
  int sessionsPerDay = 2;
  double sessionSeconds = 300;  // one stretch of play, from opening the game to leaving it
  double tapsPerSecond = 3;     // steady tapping rate at the enemy; 0: never taps at it
  // Human pauses: after a run of tapping lasting pauseEvery ± 50 % seconds the player rests
  // for pauseSeconds ± 50 %.
  double pauseEvery = 25;
  double pauseSeconds = 3;
  // A purchase may take at most this share of the coins held (1: everything).
  double budgetShare = 0.5;
  bool takesContinue = true;  // spends a gem on the continue offer when holding one
  bool watchesVideos = true;  // doubles the return reward by its video
  bool drawsShop = true;      // spends gems in the shop, keeping one for a continue
  bool usesSkills = true;     // fires the skill buttons when ready
  bool skipsStages = true;    // uses the skip button once it is open (from stage 110)
};

// The built-in policies: "active" (3 × 20 min a day, 6 taps/s), "casual" (2 × 5 min a day,
// 3 taps/s, comes back for the return reward) and "idle" (opens the game twice a day and taps
// nothing at the enemy).
std::optional<AutoplayPolicy> FindAutoplayPolicy(std::string_view name);
// "active, casual, idle", for messages.
std::string AutoplayPolicyNames();

}  // namespace qv
