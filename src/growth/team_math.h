// Team arithmetic: each member's damage per hit and per second, the team total, level prices
// and the buy-one / buy-max purchase (shared with the skill rows). Pure functions of levels
// and shop rates (the caller reads them from the save store); no state, no scene, no save
// access. Amounts saturate at the largest int64 instead of wrapping.
#pragma once

#include <array>
#include <cstdint>

#include "core/numbers.h"
#include "data/team_table.h"

namespace qv {

namespace rules {
// Damage per hit of member i (0..5) at level lv; 0 when lv ≤ 0 or i is out of range. Built on
// the team variant of the tap power (GetTapPow, battle/battle_math.h) as base power.
// teamPowRate is the shop's team power percent; pass 0 for the unbuffed value.
int64_t GetCharaPow(int i, int64_t lv, int64_t teamPowRate);

// Damage per second: GetCharaPow / the member's interval, rounded up.
int64_t GetCharaDPS(int i, int64_t lv, int64_t teamPowRate);

// Sum of the six unbuffed DPS values; with isBufOn the sum is scaled by (rate + 100) / 100.
int64_t GetTotalTeamDPS(const std::array<int64_t, _teamLen>& levels, bool isBufOn, int64_t teamPowRate);

// Coin price of the level after lv (lv 0: the price of acquiring the member).
// Out-of-range i reads as unaffordable (largest int64).
int64_t GetTeamPrice(int i, int64_t lv);
}  // namespace rules

// Most levels one press of the buy-max button buys.
inline constexpr int64_t kMaxBuyLevels = 10001;

// Levels bought by one press and their summed price. levels 0 means the first level is not
// affordable and nothing may change.
struct LevelPurchase {
  int64_t levels = 0;
  int64_t cost = 0;
};

// One press on a row at stored level `level` with `coins`: one level, or with isAll as many as
// the coins pay for (at most kMaxBuyLevels). price(lv) is the price of the level after lv.
// A sum that would leave the int64 range counts as unaffordable.
template <class PriceFn>
LevelPurchase BuyLevels(int64_t level, int64_t coins, bool isAll, PriceFn price) {
  int64_t a = price(level);
  if (coins < a) return {};
  int64_t n = 1;
  while (isAll && n < kMaxBuyLevels) {
    int64_t h;
    if (__builtin_add_overflow(a, price(SaturatingAdd(level, n)), &h) || coins < h) break;
    ++n;
    a = h;
  }
  return {n, a};
}

inline LevelPurchase GetTeamPurchase(int i, int64_t level, int64_t coins, bool isAll) {
  return BuyLevels(level, coins, isAll, [i](int64_t lv) { return rules::GetTeamPrice(i, lv); });
}

}  // namespace qv
