#include "app/autoplay_policy.h"

#include <array>

namespace qv {

namespace {

std::array<AutoplayPolicy, 3> Policies() {
  AutoplayPolicy active;
  active.name = "active";
  active.sessionsPerDay = 3;
  active.sessionSeconds = 20 * 60;
  active.tapsPerSecond = 6;
  active.pauseEvery = 40;
  active.pauseSeconds = 2;
  active.budgetShare = 0.8;

  AutoplayPolicy casual;
  casual.name = "casual";
  casual.sessionsPerDay = 2;
  casual.sessionSeconds = 5 * 60;
  casual.tapsPerSecond = 3;
  casual.budgetShare = 0.5;

  // Opens the game for what a return needs: the reward, the notices, the purchases.
  AutoplayPolicy idle;
  idle.name = "idle";
  idle.sessionsPerDay = 2;
  idle.sessionSeconds = 90;
  idle.tapsPerSecond = 0;
  idle.budgetShare = 1;
  idle.takesContinue = false;
  idle.watchesVideos = false;
  idle.usesSkills = false;
  return {active, casual, idle};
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
