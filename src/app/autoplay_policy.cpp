#include "app/autoplay_policy.h"

#include <array>

namespace qv {

namespace {

// Fields not named keep the struct's defaults.
std::array<AutoplayPolicy, 3> Policies() {
  return {{
      {.name = "active",
       .sessionsPerDay = 3,
       .sessionSeconds = 20 * 60,
       .tapsPerSecond = 6,
       .pauseEvery = 40,
       .pauseSeconds = 2,
       .budgetShare = 0.8},
      {.name = "casual", .sessionsPerDay = 2, .sessionSeconds = 5 * 60, .tapsPerSecond = 3, .budgetShare = 0.5},
      // Opens the game for what a return needs: the reward, the notices, the purchases.
      {.name = "idle",
       .sessionsPerDay = 2,
       .sessionSeconds = 90,
       .tapsPerSecond = 0,
       .budgetShare = 1,
       .takesContinue = false,
       .watchesVideos = false,
       .usesSkills = false},
  }};
}

}  // namespace

std::optional<AutoplayPolicy> FindAutoplayPolicy(std::string_view name) {
  for (AutoplayPolicy& p : Policies())
    if (p.name == name) return p;
  return std::nullopt;
}

std::string AutoplayPolicyNames() {
  std::string s;
  for (const AutoplayPolicy& p : Policies()) s += (s.empty() ? "" : ", ") + p.name;
  return s;
}

}  // namespace qv
