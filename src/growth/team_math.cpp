/*
 * Builds the team's numbers as a chain: damage per second divides the damage per hit by the
 * member's interval, the team total sums those values, and a price is a multiple of the damage per
 * hit one level up.
 */
#include "growth/team_math.h"

#include <algorithm>
#include <cmath>

#include "battle/battle_math.h"

namespace qv {

namespace {

bool IsTeamIndex(int i) { return i >= 0 && i < _teamLen; }

}  // namespace

int64_t rules::GetCharaPow(int i, int64_t lv, int64_t teamPowRate) {
  if (!IsTeamIndex(i) || lv <= 0) return 0;
  float b = static_cast<float>(GetTapPow(lv, true, 0));
  float n = static_cast<float>(i + 1);
  float x = std::pow(n, n * 0.66f);
  // The interval multiplied in here is divided out by GetCharaDPS, so apart from rounding it
  // changes the size of a hit, not the damage per second.
  int64_t p = TruncLong((b * 0.5f) * (x * _teamIntervalArray[i]));
  return teamPowRate > 0 ? AddPer(p, teamPowRate) : p;
}

int64_t rules::GetCharaDPS(int i, int64_t lv, int64_t teamPowRate) {
  if (!IsTeamIndex(i)) return 0;
  return CastLong(static_cast<float>(GetCharaPow(i, lv, teamPowRate)) / _teamIntervalArray[i]);
}

int64_t rules::GetTotalTeamDPS(const std::array<int64_t, _teamLen>& levels, bool isBufOn, int64_t teamPowRate) {
  int64_t s = 0;
  // Members are summed at rate 0 because the bonus is applied once, to the sum: rate 50 turns 200
  // into 300.
  for (int i = 0; i < _teamLen; ++i) s = SaturatingAdd(s, GetCharaDPS(i, levels[i], 0));
  if (!isBufOn) return s;
  // A negative rate can only come from a damaged save; it reads as no bonus.
  int64_t percent = SaturatingAdd(std::max<int64_t>(teamPowRate, 0), 100);
  float rate = static_cast<float>(percent) / 100.0f;
  return CastLong(rate * static_cast<float>(s));
}

int64_t rules::GetTeamPrice(int i, int64_t lv) {
  if (!IsTeamIndex(i)) return kInt64Max;
  int64_t pow = GetCharaPow(i, SaturatingAdd(lv, 1), 0);
  return SaturatingAdd(_teamBasePrice[i], SaturatingMul(pow, 2 * i + 8));
}

}  // namespace qv
