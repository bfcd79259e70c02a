// The range the game's arithmetic accepts for each stored integer: a stage is 1 or more (stage 0
// would be a boss, a negative one an enemy with no hit points), a count, amount, level, bonus or
// time is 0 or more, a flag is 0 or 1. A stored value outside it (a damaged or edited save) is
// read as the nearest end. Keys not listed (none of the catalogue's integers) are read as stored.
// Pure; no store access.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

struct StoredIntRange {
  int64_t min;
  int64_t max;
};

std::optional<StoredIntRange> StoredIntRangeOf(std::string_view key);
// The keys with a range of their own (composed keys such as "skillLv" + i are not listed).
std::vector<std::string_view> StoredIntKeys();

// `stored` brought into the key's range, if it has one.
inline int64_t StoredIntInRange(std::string_view key, int64_t stored) {
  const std::optional<StoredIntRange> r = StoredIntRangeOf(key);
  if (!r) return stored;
  return stored < r->min ? r->min : stored > r->max ? r->max : stored;
}

}  // namespace qv
