// Integer/float conversions shared by every formula of the game: percentage bonuses on 64-bit
// amounts and the float-to-integer ceiling. Pure functions; no state, no formatting.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qv {

inline constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

namespace rules {
// Smallest integer not less than f (ceiling), as int64. Out-of-range values saturate
// instead of invoking undefined behaviour (NaN reads as 0).
inline int64_t CastLong(float f) {
  float c = std::ceil(f);
  if (!(c == c)) return 0;
  if (c >= 9.2233720368547758e18f) return kInt64Max;
  if (c <= -9.2233720368547758e18f) return kInt64Min;
  return static_cast<int64_t>(c);
}
}  // namespace rules

// Truncation toward zero of a single-precision value into int64, saturating like CastLong.
inline int64_t TruncLong(float f) {
  if (!(f == f)) return 0;
  if (f >= 9.2233720368547758e18f) return kInt64Max;
  if (f <= -9.2233720368547758e18f) return kInt64Min;
  return static_cast<int64_t>(f);
}

namespace rules {
// num raised by per percent, rounded up, computed in single precision; saturates at the
// largest int64 (also when the 64-bit product num * per itself would overflow).
inline int64_t AddPer(int64_t num, int64_t per) {
  if (per < 1) return num;
  int64_t prod;
  float fprod;
  if (__builtin_mul_overflow(num, per, &prod)) {
    fprod = static_cast<float>(num) * static_cast<float>(per);
  } else {
    fprod = static_cast<float>(prod);
  }
  float x = std::ceil(fprod / 100.0f + static_cast<float>(num));
  int64_t r = CastLong(x);
  if (num >= 0 && r < num) return kInt64Max;  // only a non-negative amount can overflow upwards
  return r;
}
}  // namespace rules

// a + b saturating at the int64 limits instead of wrapping.
inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? kInt64Max : kInt64Min;
  return r;
}

// a * b saturating at the int64 limits instead of wrapping.
inline int64_t SaturatingMul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? kInt64Min : kInt64Max;
  return r;
}

// a - b saturating at the int64 limits instead of wrapping.
inline int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kInt64Max : kInt64Min;
  return r;
}

}  // namespace qv
