/*
 * Expands one seed into four state words and draws all numbers from them, so a sequence depends on
 * the number and order of calls. Value and both ranges draw through NextU64; an empty integer
 * range consumes nothing, while a rejected draw consumes another.
 */
#include "platform/time/random.h"

namespace qv {

static uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

static inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Random::Seed(uint64_t seed) {
  // SplitMix mixes a different counter value for each word without collisions, so at most one word
  // is zero; an all-zero state would yield zeros forever.
  for (auto& s : m_s) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
  uint64_t result = Rotl(m_s[1] * 5, 7) * 9;
  uint64_t t = m_s[1] << 17;
  m_s[2] ^= m_s[0];
  m_s[3] ^= m_s[1];
  m_s[1] ^= m_s[2];
  m_s[0] ^= m_s[3];
  m_s[2] ^= t;
  m_s[3] = Rotl(m_s[3], 45);
  return result;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift with rejection: unbiased for every span.
  __uint128_t m = static_cast<__uint128_t>(NextU64()) * span;
  uint64_t low = static_cast<uint64_t>(m);
  if (low < span) {
    // The subtraction wraps to 2^64 - span, so this is 2^64 mod span: for span 6 it is 4, and low
    // parts 0 to 3 are redrawn.
    uint64_t threshold = (0 - span) % span;
    while (low < threshold) {
      m = static_cast<__uint128_t>(NextU64()) * span;
      low = static_cast<uint64_t>(m);
    }
  }
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(m >> 64));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps so that both 0 and 1 are reachable.
  return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  float t = Value();
  float r = minInclusive + (maxInclusive - minInclusive) * t;
  // Guard rounding so that the result never leaves the closed range.
  if (minInclusive <= maxInclusive) {
    if (r < minInclusive) r = minInclusive;
    if (r > maxInclusive) r = maxInclusive;
  }
  return r;
}

}  // namespace qv
