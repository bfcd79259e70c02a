// Arithmetic of time away, free of the controller: the return reward and the texts of the
// coin reminders.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// Six-minute units away, at most 255, times one ordinary enemy's coins, in single precision
// and truncated toward zero (6 minutes earn one enemy; the amount stops growing at 25.5 h).
inline int64_t ResumeBonusCoin(int64_t diffSec, int64_t stageCoin) {
  float units = static_cast<float>(diffSec) / 360.0f;
  if (units > 255.0f) units = 255.0f;
  if (units < 0.0f) units = 0.0f;
  float coins = units * static_cast<float>(stageCoin);
  // 2^63 is not representable as int64: saturate above it.
  if (coins >= 9.2233720368547758e18f) return INT64_MAX;
  return static_cast<int64_t>(coins);
}

// The second part of a reminder from 3 hours on: the counter counts only those reminders.
std::string NotificationSecondPart(int counter, bool isE, const std::string& stageStr, const std::string& goalStr);

}  // namespace qv
