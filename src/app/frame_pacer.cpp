#include "app/frame_pacer.h"

#include <thread>

namespace qv {

FramePacer::FramePacer(double framesPerSecond, std::function<Time()> now, std::function<void(Time)> sleepUntil)
    : m_period(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (framesPerSecond > 0 ? framesPerSecond : 60.0)))),
      m_now(std::move(now)),
      m_sleepUntil(std::move(sleepUntil)) {}

void FramePacer::DefaultSleep(Time until) { std::this_thread::sleep_until(until); }

void FramePacer::Wait() {
  Time now = m_now();
  if (!m_started) {
    m_started = true;
    m_next = now + m_period;
  } else {
    m_next += m_period;
    // Overran: the next frame starts at once and the schedule counts from it.
    if (now > m_next) m_next = now;
  }
  if (m_next > now) m_sleepUntil(m_next);
}

}  // namespace qv
