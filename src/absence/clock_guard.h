// The clock guard's arithmetic, free of the controller: how long the player was away, from the
// device clock the player may set and the time since boot that nobody can.
//
// The stamp a stretch away is counted from is never earlier than a device time the game has
// seen, so a clock set back and forward again cannot pay the same stretch twice. A wall clock
// that was once far ahead would hold every later stamp at that mark, so an absence whose both
// ends were read within one boot of the device also counts for what both clocks agree on: the
// time that really passed, however the wall clock was set.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/time/clock.h"

namespace qv {

// The clocks read at one moment.
struct ClockReading {
  int64_t deviceSec = 0;     // the device clock, Unix s
  int64_t sinceBootSec = 0;  // time since the device booted, s
  std::string boot;          // which boot; empty: unknown, compares with nothing
};

inline ClockReading ReadClocks(const DeviceClock& clock) {
  return {static_cast<int64_t>(clock.Now()), static_cast<int64_t>(std::floor(clock.SinceBoot())), clock.BootId()};
}

// Seconds away from `stamp` (guarded) to `nowTime`: the guarded stretch, or the stretch both
// clocks agree on between `start` (read when the stamp was made) and `end` (read now) when that
// is longer. Negative when the clock shows a time before the stamp and nothing confirms more.
inline int64_t AwaySeconds(int64_t stamp, int64_t nowTime, const ClockReading& start, const ClockReading& end) {
  int64_t away = nowTime - stamp;
  const bool oneBoot = !start.boot.empty() && start.boot == end.boot;
  if (oneBoot && end.deviceSec >= start.deviceSec && end.sinceBootSec >= start.sinceBootSec)
    away = std::max(away, std::min(end.deviceSec - start.deviceSec, end.sinceBootSec - start.sinceBootSec));
  return away;
}

}  // namespace qv
