// The one seeded uniform random generator of the game. Integer ranges exclude the upper bound,
// float ranges include both bounds. Deterministic for a given seed on every platform
// (xoshiro256** seeded through splitmix64), so driver scripts with --seed replay exactly.
#pragma once

#include <cstdint>

namespace qv {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t NextU64();
  // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Uniform in [minInclusive, maxInclusive] (both bounds reachable).
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1].
  float Value();

 private:
  uint64_t m_s[4];
};

}  // namespace qv
