// Per-client request limit: a token bucket per remote address, refilled at `perSecond` up to
// `burst`. A client over its limit is answered 429 until its bucket refills. Clients idle long
// enough to have a full bucket are forgotten, so the table stays small.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qv::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  // perSecond 0 turns the limit off.
  RateLimiter(double perSecond, double burst) : m_rate(perSecond), m_burst(burst) {}

  bool Allow(const std::string& client, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  void Sweep(Clock::time_point now);

  double m_rate, m_burst;
  std::mutex m_mutex;
  std::unordered_map<std::string, Bucket> m_buckets;
  Clock::time_point m_lastSweep{};
};

}  // namespace qv::server
