#include "core/save_ranges.h"

#include <array>
#include <utility>

#include "core/numbers.h"

namespace qv {
namespace {

constexpr StoredIntRange kStage{1, kInt64Max};
constexpr StoredIntRange kCount{0, kInt64Max};  // counts, amounts, levels, bonuses, unix times
constexpr StoredIntRange kFlag{0, 1};

constexpr std::array<std::pair<std::string_view, StoredIntRange>, 54> kKeys = {{
    {"stageNo", kStage},
    {"todayStart", kStage},  // a "stageNo" of the past
    {"mugenInputStage", kStage},
    {"maxClearStage", kCount},
    {"defeatedEnemy", kCount},
    {"SkipClass", kCount},
    {"realBossStage", kCount},
    {"allClearBossStage", kCount},
    {"enemyBossKaihiLv", kCount},
    {"waitBossStage", kCount},  // 0: no boss waiting
    {"tapCount", kCount},
    {"hint_status", kCount},
    {"hint_hitRate", kCount},
    {"continueCount", kCount},
    {"totalTakaraCount", kCount},
    {"boostItem1", kCount},
    {"coin", kCount},
    {"maxCoin", kCount},
    // The first gem counter may go below 0: spending takes from it first and the balance is the
    // sum of both counters (which is never read below 0).
    {"gem", {kInt64Min, kInt64Max}},
    {"gem2", kCount},
    {"drink", kCount},
    {"tapPowRate", kCount},
    {"teamPowRate", kCount},
    {"winCoinRate", kCount},
    {"resumeCoinRate", kCount},
    {"skillDmgRate", kCount},
    {"criticalDmgRate", kCount},
    {"criticalRate", kCount},
    {"bossDmgRate", kCount},
    {"warpDmgRate", kCount},
    {"continueSpDmgRate", kCount},
    {"bossTimeAdd", kCount},
    {"bossGensui", kCount},
    {"hitRate", kCount},
    {"tensei", kCount},
    {"buyCount", kCount},
    {"isUnlockMugen", kCount},  // greater than 0 once unlocked
    {"Dialog_MugenOpen", kCount},
    {"Dialog_HinShop", kCount},
    {"StartMugen", kCount},
    {"bootCount", kCount},
    {"totalPlayTime", kCount},
    {"suspendStartSec", kCount},
    {"latestDeviceSec", kCount},
    {"suspendDeviceSec", kCount},
    {"suspendSinceBootSec", kCount},
    {"isResumeBonuseEnd", kFlag},
    {"playDayCount", kCount},
    {"todaysProgress", kCount},
    {"noticeOff", kFlag},
    {"rewardRequest", kCount},
    {"rewardGet", kCount},
    {"ShowRanking", kCount},
    {"ShowStatus", kCount},
}};

// Composed keys: a prefix followed by a decimal number with no leading zeros.
constexpr std::array<std::pair<std::string_view, StoredIntRange>, 5> kNumbered = {{
    {"skillLv", kCount},
    {"skillLastTime", kCount},
    {"charaLv", kCount},
    {"shopBuy", kCount},
    {"rewardStage", kFlag},
}};

bool IsNumber(std::string_view s) {
  if (s.empty() || (s.size() > 1 && s[0] == '0')) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::vector<std::string_view> StoredIntKeys() {
  std::vector<std::string_view> keys;
  for (const auto& [name, range] : kKeys) keys.push_back(name);
  return keys;
}

std::optional<StoredIntRange> StoredIntRangeOf(std::string_view key) {
  for (const auto& [name, range] : kKeys)
    if (name == key) return range;
  for (const auto& [prefix, range] : kNumbered)
    if (key.starts_with(prefix) && IsNumber(key.substr(prefix.size()))) return range;
  if (key.size() > 7 && key.starts_with("unlock_")) return kFlag;  // + another key
  // "Skill" + i + "Lv": read with default 1 by the scroll-panel price.
  if (key.size() > 7 && key.starts_with("Skill") && key.ends_with("Lv") && IsNumber(key.substr(5, key.size() - 7)))
    return StoredIntRange{1, kInt64Max};
  return std::nullopt;
}

}  // namespace qv
