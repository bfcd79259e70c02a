/*
 * Turns levels, prices and balances into the autoplayer's buying, fighting, skipping and shop
 * choices. Most of it rests on one estimate, average damage per second: upgrades are valued by how
 * much they raise it, and the drink, boss retry and skip rules compare such a figure with a boss's
 * hit points. The functions keep no state between calls, so the caller must pass current readings
 * each time. A choice function returns nothing when no option qualifies.
 */
#include "app/autoplay_rules.h"

#include <algorithm>
#include <limits>

#include "battle/battle_math.h"
#include "growth/mugen_math.h"
#include "growth/skill_math.h"
#include "growth/team_math.h"

namespace qv {

namespace {

// Share of time a timed skill of button b runs when fired as soon as it is ready: 30 s of run,
// then the cool-down counted from the run's end.
double RunShare(int b) {
  // Button b belongs to skill row b + 1, so callers pass one less than the row. A cool-down of 270
  // s would give 30 / 300 = 0.1.
  const double cool = static_cast<double>(_skillLimitArray[static_cast<size_t>(b)]);
  return kSkillRunSec / (cool + kSkillRunSec);
}

// Shop items each policy wants, best first. Coins and drinks are consumables, the transfer
// item does nothing, and the bomb, skip and continue bonuses only matter to players who use them.
std::vector<int> ShopWishList(const AutoplayPolicy& p) {
  // A player who never taps gets this fixed list; the policy flags below are not consulted for it.
  if (p.tapsPerSecond <= 0) return {3, 5, 4, 12, 13, 9};
  std::vector<int> wish = {2, 3, 4, 12, 9, 13, 7, 8, 5, 14};
  if (p.usesSkills) wish.push_back(6);
  if (p.takesContinue) wish.push_back(11);
  if (p.skipsStages) wish.push_back(10);
  return wish;
}

}  // namespace

// The stored number is one above the level, so 2 means level 1. The clamp makes an absent 0 count
// as level 0 instead of -1.
int64_t TapPowerOf(const GrowthLevels& g) {
  return rules::GetTapPow(std::max<int64_t>(g.skill[0] - 1, 0), false, g.tapPowRate);
}

double EffectiveDps(const GrowthLevels& g, double tapsPerSecond, bool usesSkills) {
  const double tapPow = static_cast<double>(TapPowerOf(g));
  double team = static_cast<double>(rules::GetTotalTeamDPS(g.chara, true, g.teamPowRate));
  // Double damage on a critical hit.
  double tapFactor = 1 + kBaseCriticalRate;
  double extra = 0;
  if (usesSkills) {
    const auto& s = g.skill;
    if (s[1] > 0)  // the bomb, once per cool-down
      extra += static_cast<double>(rules::GetDmgSuperAtk(s[1], TapPowerOf(g), g.skillDmgRate)) /
               static_cast<double>(_skillLimitArray[0]);
    // These taps come on top of the player's own, so they count even at tapsPerSecond 0; tapFactor
    // is not applied to them.
    if (s[2] > 0) extra += static_cast<double>(rules::GetAutoTapCount(s[2])) * tapPow * RunShare(1);
    // Averages a temporary multiplier over time: a factor of 3 running a tenth of the time gives 1
    // + 2 × 0.1 = 1.2.
    if (s[3] > 0) tapFactor *= 1 + (rules::GetPowUpSkill(s[3]) - 1) * RunShare(2);
    if (s[4] > 0) {
      // The skill's value is in percentage points, and the total chance is capped at 1.
      const double rate = std::min(1.0, kBaseCriticalRate + static_cast<double>(rules::GetCriticalUpSkill(s[4])) / 100);
      tapFactor += (rate - kBaseCriticalRate) * RunShare(3);
    }
    if (s[5] > 0) team *= 1 + (rules::GetAutoSpeedUpSkill(s[5]) - 1) * RunShare(4);
  }
  return team + tapPow * tapsPerSecond * tapFactor + extra;
}

// Each offer raises one level in a fresh copy and takes the difference from the present estimate.
// A level the estimate does not count gets gain 0, which ChooseUpgrade rejects.
std::vector<UpgradeOffer> UpgradeOffers(const GrowthLevels& g, double tapsPerSecond, bool usesSkills) {
  const double now = EffectiveDps(g, tapsPerSecond, usesSkills);
  std::vector<UpgradeOffer> out;
  for (int i = 0; i < _teamLen; ++i) {
    GrowthLevels next = g;
    ++next.chara[static_cast<size_t>(i)];
    out.push_back({UpgradeKind::Team, i, rules::GetTeamPrice(i, g.chara[static_cast<size_t>(i)]),
                   EffectiveDps(next, tapsPerSecond, usesSkills) - now});
  }
  for (int i = 0; i < kSkillLen; ++i) {
    GrowthLevels next = g;
    ++next.skill[static_cast<size_t>(i)];
    out.push_back({i == 0 ? UpgradeKind::TapPower : UpgradeKind::Skill, i,
                   rules::GetSkillPrice(i, g.skill[static_cast<size_t>(i)]),
                   EffectiveDps(next, tapsPerSecond, usesSkills) - now});
  }
  return out;
}

std::optional<UpgradeOffer> ChooseUpgrade(const std::vector<UpgradeOffer>& offers, int64_t coins, double budgetShare) {
  const double budget = static_cast<double>(coins) * std::clamp(budgetShare, 0.0, 1.0);
  std::optional<UpgradeOffer> best;
  double bestRatio = 0;
  for (const UpgradeOffer& o : offers) {
    // Rejecting prices of zero or less also protects the division below. With 1000 coins and a
    // share of 0.5, a price of 500 passes and 501 does not.
    if (o.price <= 0 || o.price > coins || static_cast<double>(o.price) > budget || !(o.gain > 0)) continue;
    const double ratio = o.gain / static_cast<double>(o.price);
    if (!best || ratio > bestRatio || (ratio == bestRatio && o.price < best->price)) {
      best = o;
      bestRatio = ratio;
    }
  }
  return best;
}

bool TakesContinue(const AutoplayPolicy& policy, int64_t gems) { return policy.takesContinue && gems >= 1; }

bool OpensTreasure(const AutoplayPolicy& policy, int64_t eggs, bool inBoss) {
  return policy.watchesVideos && eggs > 0 && !inBoss;
}

bool TakesDrink(const AutoplayPolicy& policy, int64_t drinks, const BossFight& fight) {
  // Doubling avoids integer halving: with 5 skills acquired, 3 cooling is enough and 2 is not.
  if (!policy.usesSkills || drinks <= 0 || fight.acquired <= 0 || 2 * fight.cooling < fight.acquired) return false;
  return fight.hpLeft > fight.dps * std::max(0.0, fight.secondsLeft);
}

bool RetriesBoss(const BossLoss& loss, double dpsNow, double gameTimeNow) {
  // Tested first, so the wait ends even when the loss record is unusable or no damage was dealt.
  if (gameTimeNow - loss.gameTimeAt >= kBossRetryAfterSec) return true;
  if (loss.hpMax <= 0 || loss.dpsAtLoss <= 0) return false;
  const double dealt = static_cast<double>(loss.hpMax - loss.hpLeft) / static_cast<double>(loss.hpMax);
  if (dealt <= 0) return false;
  // With 800 of 1000 hit points dealt at 50 per second, the player needs 50 / 0.8 × 1.1 = 68.75.
  return dpsNow >= loss.dpsAtLoss / dealt * 1.1;
}

int64_t SkipBossHp(int64_t stage, int64_t bossGensui) {
  // The factor goes in before the decay, because the decay is computed from the multiplied hit
  // points.
  const int64_t hp = SaturatingMul(GetEnemyBaseHp(stage, true), 4);
  return hp - GetGensuiHp(bossGensui, hp);
}

std::optional<int> ChooseSkip(int64_t stageNo, int64_t coins, double budgetShare, int64_t stageCoin, double dps,
                              double limitSec, int64_t bossGensui) {
  if (!isMugenOpen(0, stageNo)) return std::nullopt;
  const double budget = static_cast<double>(coins) * std::clamp(budgetShare, 0.0, 1.0);
  // Rows 2..6 jump by 300 down to 20 stages: the first that qualifies is the longest.
  for (int id = 2; id <= kMugenRowLen; ++id) {
    const int64_t price = rules::GetMugenPrice(id, stageCoin);
    // A jump that is too dear only passes the turn to the next, shorter one.
    if (price <= 0 || price > coins || static_cast<double>(price) > budget) continue;
    const int64_t target = GetMugenTargetStage(stageNo, _mugenStages[static_cast<size_t>(id - 1)]);
    if (dps * limitSec >= static_cast<double>(SkipBossHp(target, bossGensui))) return id;
  }
  return std::nullopt;
}

int64_t ShopGemReserve(const AutoplayPolicy& policy) { return policy.takesContinue ? 1 : 0; }

std::optional<int> ChooseShopItem(const AutoplayPolicy& policy, const ShopView& shop, int64_t gems) {
  // With a reserve of 1, a single gem buys nothing and two gems allow a draw.
  if (!policy.drawsShop || gems - ShopGemReserve(policy) < 1) return std::nullopt;
  std::optional<int> best;
  for (int i : ShopWishList(policy)) {
    const auto k = static_cast<size_t>(i);
    if (shop.locked[k] || shop.capped[k]) continue;
    // The strict comparison keeps the earlier wish on ties, so draws rotate: counts 1, 0, 0 pick
    // the second item.
    if (!best || shop.draws[k] < shop.draws[static_cast<size_t>(*best)]) best = i;
  }
  return best;
}

}  // namespace qv
