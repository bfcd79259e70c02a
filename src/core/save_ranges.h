// The lowest value the game's arithmetic accepts for a stored integer: a stage is 1 or more
// (stage 0 would be a boss, a negative one an enemy with no hit points), a count or sum is 0 or
// more. A stored value below it (a damaged or edited save) is read as that lowest value. Keys not
// listed are read as stored. Pure; no store access.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

std::optional<int64_t> StoredIntFloor(std::string_view key);

// `stored` raised to the key's floor, if it has one.
inline int64_t StoredIntInRange(std::string_view key, int64_t stored) {
  const std::optional<int64_t> floor = StoredIntFloor(key);
  return floor && stored < *floor ? *floor : stored;
}

}  // namespace qv
