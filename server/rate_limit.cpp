/*
 * Gives each client a bucket of tokens that refills with time and pays one token per allowed
 * request, all under one mutex.
 */
#include "server/rate_limit.h"

#include <algorithm>

namespace qv::server {

bool RateLimiter::Allow(const std::string& client, Clock::time_point now) {
  // Also keeps Sweep from dividing by a zero rate.
  if (m_rate <= 0) return true;
  std::lock_guard lock(m_mutex);
  if (now - m_lastSweep > std::chrono::seconds(60)) Sweep(now);
  auto [it, fresh] = m_buckets.try_emplace(client, Bucket{m_burst, now});
  Bucket& b = it->second;
  if (!fresh) {
    double elapsed = std::chrono::duration<double>(now - b.last).count();
    b.tokens = std::min(m_burst, b.tokens + std::max(0.0, elapsed) * m_rate);
    b.last = now;
  }
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

// Called with m_mutex held. A bucket idle past the refill time would be full, the same as a new
// one: burst 20 at 5 per second takes 4 s.
void RateLimiter::Sweep(Clock::time_point now) {
  m_lastSweep = now;
  double full = m_burst / m_rate;  // seconds for an empty bucket to refill
  std::erase_if(m_buckets,
                [&](const auto& kv) { return std::chrono::duration<double>(now - kv.second.last).count() > full; });
}

}  // namespace qv::server
