/*
 * Looks up the lowest accepted value of a stored integer by exact key name in a small constant
 * table.
 */
#include "core/save_ranges.h"

#include <array>
#include <utility>

namespace qv {

std::optional<int64_t> StoredIntFloor(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, int64_t>, 12> kFloors = {{
      {"stageNo", 1},
      {"todayStart", 1},  // a "stageNo" of the past
      {"maxClearStage", 0},
      {"defeatedEnemy", 0},
      {"SkipClass", 0},
      {"realBossStage", 0},
      {"allClearBossStage", 0},
      {"tapCount", 0},
      {"bootCount", 0},
      {"totalPlayTime", 0},
      {"playDayCount", 0},
      {"totalTakaraCount", 0},
  }};
  for (const auto& [name, floor] : kFloors)
    if (name == key) return floor;
  // No value, rather than 0, tells the caller to leave the number alone, so negatives under
  // unlisted keys survive.
  return std::nullopt;
}

}  // namespace qv
