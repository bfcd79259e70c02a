// The autoplayer's written rules: what it buys (the cheapest gain per coin among team, skills
// and tap power, within a budget share), when it takes a continue, when it challenges a boss
// again, which skip row it buys and which shop item it draws. Pure functions of what the
// screen shows (levels, prices, balances, hit points), priced and powered with the game's own
// arithmetic (growth/, battle/battle_math.h); no scene, no store, no clock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/autoplay_policy.h"
#include "data/shop_table.h"
#include "data/skill_table.h"
#include "data/team_table.h"

namespace qv {

// Levels and shop bonuses as the team and skill panels show them.
struct GrowthLevels {
  std::array<int64_t, _teamLen> chara{};   // "charaLv" + i; 0: not acquired
  std::array<int64_t, kSkillLen> skill{};  // "skillLv" + i; row 0 is the tap power (level + 1)
  int64_t tapPowRate = 0;                  // shop percents
  int64_t teamPowRate = 0;
  int64_t skillDmgRate = 0;
};

enum class UpgradeKind { Team, TapPower, Skill };

struct UpgradeOffer {
  UpgradeKind kind = UpgradeKind::Team;
  int row = 0;        // team member 0..5, or skill row 0..6 (0 = tap power)
  int64_t price = 0;  // coins of the next level
  double gain = 0;    // damage per second it adds (EffectiveDps after − before)
};

// Tap power of the stored "skillLv0" (the level after the row's first is 2), with the shop bonus.
int64_t TapPowerOf(const GrowthLevels& g);

// Damage per second a player with these levels deals on average: the team, taps at
// tapsPerSecond and, when usesSkills, each acquired skill's share over its run and cool-down.
double EffectiveDps(const GrowthLevels& g, double tapsPerSecond, bool usesSkills);

// The next level of every team member and skill row with its price and gain.
std::vector<UpgradeOffer> UpgradeOffers(const GrowthLevels& g, double tapsPerSecond, bool usesSkills);

// The offer to buy now: the most gain per coin among those priced within budgetShare × coins
// and gaining something; ties go to the cheaper, then to the earlier offer. None when nothing
// qualifies.
std::optional<UpgradeOffer> ChooseUpgrade(const std::vector<UpgradeOffer>& offers, int64_t coins, double budgetShare);

// On the continue offer: a gem of either kind is held and the policy spends it.
bool TakesContinue(const AutoplayPolicy& policy, int64_t gems);

// The treasure chest doubles the gems of the video it offers (one golden egg used): opened by a
// player who watches videos, holding an egg, outside a boss fight (its countdown runs on).
bool OpensTreasure(const AutoplayPolicy& policy, int64_t eggs, bool inBoss);

// A boss fight as the player sees it when weighing a drink.
struct BossFight {
  double hpLeft = 0;       // the boss's hit points left
  double dps = 0;          // EffectiveDps with every skill in its usual rhythm
  double secondsLeft = 0;  // of the time limit
  int acquired = 0;        // skill buttons of acquired skills
  int cooling = 0;         // of those, still cooling down
};

// A drink makes every skill ready at once: worth one, in a fight the usual damage will not
// finish in the time left, while at least half the acquired skills cool down, by a player who
// uses skills. (With every skill ready the game keeps the drink: nothing to gain.)
bool TakesDrink(const AutoplayPolicy& policy, int64_t drinks, const BossFight& fight);

// What the player remembers of the last lost fight against the boss that now waits.
struct BossLoss {
  int64_t hpMax = 0;      // the boss's hit points
  int64_t hpLeft = 0;     // left when the time ran out or the player retired
  double dpsAtLoss = 0;   // EffectiveDps then
  double gameTimeAt = 0;  // game seconds then
};

// Farming this long (game seconds) after a loss, the player tries the boss again whatever the
// odds: a few minutes, as people do.
inline constexpr double kBossRetryAfterSec = 180;

// Whether to press the BOSS button now: the damage per second has grown enough to deal what
// was missing last time (with 10 % to spare), or kBossRetryAfterSec have passed.
bool RetriesBoss(const BossLoss& loss, double dpsNow, double gameTimeNow);

// Expected hit points of the boss of `stage` reached by a skip (the dungeon's boss factor drawn
// at its highest, 4) less the shop's decay; what the player weighs a jump against.
int64_t SkipBossHp(int64_t stage, int64_t bossGensui);

// The skip row (id 2..6: +300, +200, +100, +50, +20 stages) to buy from `stageNo`: the longest
// jump priced within budgetShare × coins whose boss the player expects to beat in limitSec.
std::optional<int> ChooseSkip(int64_t stageNo, int64_t coins, double budgetShare, int64_t stageCoin, double dps,
                              double limitSec, int64_t bossGensui);

// What the shop list shows of each item.
struct ShopView {
  std::array<bool, kShopLen> locked{};    // its lock is shown
  std::array<bool, kShopLen> capped{};    // its "Clear" mark is shown
  std::array<int64_t, kShopLen> draws{};  // "shopBuy" + i
};

// Gems kept back from the shop for a continue.
int64_t ShopGemReserve(const AutoplayPolicy& policy);

// The item to draw: the least-drawn open item among those the policy wants, in the order of
// its wish list on ties. None when the gems above the reserve do not pay for one draw.
std::optional<int> ChooseShopItem(const AutoplayPolicy& policy, const ShopView& shop, int64_t gems);

}  // namespace qv
