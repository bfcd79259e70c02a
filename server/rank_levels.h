// Exact ranks on big boards without counting rows. For every board the store keeps, beside the
// score rows, how many public scores fall under each prefix of the score's bits: level 0 groups
// scores by their top bits (score >> 56), each further level by 8 more bits, level 7 by the whole
// score. The number of public scores above s is then the sum, over the 8 levels, of the counts
// of the prefixes that share s's prefix one level up and are greater than s's prefix at this
// level: at most 255 count rows per level, whatever the size of the board. A score change
// touches only the levels where the old and the new prefix differ.
// Scores are never negative (the server refuses negative uploads), so 63 bits suffice.
#pragma once

#include <cstdint>

namespace qv::server {

inline constexpr int kRankLevels = 8;

// Bits dropped from a score to get its prefix at `level` (0 … kRankLevels − 1).
constexpr int RankShift(int level) { return 56 - 8 * level; }
constexpr int64_t RankPrefix(int64_t score, int level) { return score >> RankShift(level); }

// The prefixes at `level` that count as "above" `score`: (low, high], both inclusive bounds of
// the same parent one level up.
struct PrefixRange {
  int64_t low;   // exclusive
  int64_t high;  // inclusive
};
constexpr PrefixRange RankAboveRange(int64_t score, int level) {
  int64_t p = RankPrefix(score, level);
  return {p, p | 0xFF};
}

}  // namespace qv::server
