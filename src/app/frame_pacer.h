// FramePacer: holds a loop to a fixed frame rate by sleeping until each frame is due, whether
// or not the display's vsync already blocks (when it does, the frame is simply already due).
// Deadlines advance by whole periods from the first frame, so the average rate is exact even
// though each sleep wakes a little late; a frame that overruns its deadline (a stall, a slow
// machine) starts the schedule again from now instead of rushing later frames to catch up.
// The clock and the sleep are injectable so tests step time without sleeping.
#pragma once

#include <chrono>
#include <functional>

namespace qv {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;

  explicit FramePacer(double framesPerSecond, std::function<Time()> now = Clock::now,
                      std::function<void(Time)> sleepUntil = DefaultSleep);

  // Call once per frame, after presenting: sleeps until the next frame is due.
  void Wait();
  // When the next frame is due (the end of the current sleep).
  Time NextDeadline() const { return m_next; }
  Clock::duration Period() const { return m_period; }

  static void DefaultSleep(Time until);

 private:
  Clock::duration m_period;
  std::function<Time()> m_now;
  std::function<void(Time)> m_sleepUntil;
  Time m_next{};
  bool m_started = false;
};

}  // namespace qv
