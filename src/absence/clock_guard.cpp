// The clock guard: stamps of time away that a clock set back cannot make earlier, how long an
// absence lasted by both clocks, and the server's word that a mark seen was never real.
#include "absence/clock_guard.h"

#include <algorithm>

#include "battle/com.h"
#include "platform/log.h"

namespace qv {

int64_t Com::GetSeenUnixTime() {
  int64_t now = GetUnixTime();
  int64_t seen = LoadLocalInt(_latestDeviceSec_str, 0);
  if (now > seen) {
    SaveLocalInt(_latestDeviceSec_str, now);
    return now;
  }
  return seen;
}

void Com::StampSuspendStart(int64_t at) {
  SaveBatch batch(*this);  // the stamp and the clocks that confirm it, together
  const ClockReading clocks = ReadClocks(engine().clock);
  SaveLocalInt(_suspendStartSec_str, std::max(at, GetSeenUnixTime()));
  SaveLocalInt(_suspendDeviceSec_str, std::max<int64_t>(clocks.deviceSec, 0));
  SaveLocalInt(_suspendSinceBootSec_str, clocks.sinceBootSec);
  SaveLocal(_suspendBoot_str, clocks.boot);
}

int64_t Com::GetAwaySec(int64_t stamp, int64_t nowTime) {
  ClockReading start{LoadLocalInt(_suspendDeviceSec_str, 0), LoadLocalInt(_suspendSinceBootSec_str, 0),
                     LoadLocal(_suspendBoot_str)};
  return AwaySeconds(stamp, nowTime, start, ReadClocks(engine().clock));
}

void Com::CheckClockGuard() {
  // A few minutes of difference are a clock that runs a little fast, not a mark to doubt.
  constexpr int64_t kSlackSec = 120;
  if (GetUnixTime() + kSlackSec >= LoadLocalInt(_latestDeviceSec_str, 0)) return;
  AskServerTime([this](std::optional<int64_t> serverTime) {
    const int64_t seen = LoadLocalInt(_latestDeviceSec_str, 0);
    if (!serverTime || *serverTime + kSlackSec >= seen) return;
    // The mark lies ahead of the real time: the device clock was once set forward and set right
    // again. The stretch up to the mark was paid at most once, while the clock showed it; from
    // now on time away counts from the present again.
    const int64_t now = std::max(*serverTime, GetUnixTime());
    LogLine("clock guard: the server's time " + std::to_string(*serverTime) + " shows the latest device time seen (" +
            std::to_string(seen) + ") was never reached; counting from " + std::to_string(now));
    SaveBatch batch(*this);
    SaveLocalInt(_latestDeviceSec_str, now);
    // A stamp beyond the present counts from the present.
    if (LoadLocalInt(_suspendStartSec_str, 0) > now) StampSuspendStart(now);
  });
}

}  // namespace qv
