/*
 * Computes eased progress by clamping t and evaluating one formula picked by the enum. The bounce
 * curves are all mirrored or halved from OutBounce, the elastic ones take amplitude and phase from
 * ElasticShift, and the flash ones differ only in the shape passed to FlashValue. Curves whose
 * formula misses 0 or 1 at the ends return t there instead.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kTwoPi = 6.28318530717958647692f;

// Four parabolas that meet at height 1. Since n is d squared, the first reaches 1 at t = 1/d; the
// second is centred on 1.5/d, dips to 0.75 and is back at 1 at 2/d, because n * (0.5/d)^2 = 0.25.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Shared part of the elastic curves: the decaying sine of amplitude a and period p, phase-shifted
// so that the curve meets its end point exactly.
float ElasticShift(float& a, float p) {
  // The raised amplitude goes back through the reference, as the caller multiplies by it. Below 1
  // the asin would have no result; p / 4 is what the formula gives for a = 1.
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  return p / kTwoPi * std::asin(1 / a);
}

float InOutPow(float t, float n) { return t < 0.5f ? std::pow(2 * t, n) / 2 : 1 - std::pow(2 - 2 * t, n) / 2; }

// One flash is a full pass 0 -> 1; each further flash turns back (1 -> 0, 0 -> 1, ...).
// `shape` is the curve of each pass: 0 linear, 1 in, 2 out, 3 in-out (quadratic).
float FlashValue(float t, float count, int shape) {
  const int n = std::max(1, static_cast<int>(count));
  const float s = t * static_cast<float>(n);
  // At t = 1, s equals n; the min keeps the last pass with f = 1 instead of opening another. With
  // 2 flashes, t = 0.75 gives s = 1.5, k = 1, f = 0.5, and t = 1 ends on 0.
  const int k = std::min(static_cast<int>(s), n - 1);
  const float f = s - static_cast<float>(k);
  float g = f;
  switch (shape) {
    case 1: g = f * f; break;
    case 2: g = f * (2 - f); break;
    case 3: g = f < 0.5f ? 2 * f * f : 1 - 2 * (1 - f) * (1 - f); break;
    default: break;
  }
  return (k % 2 == 0) ? g : 1 - g;
}

}  // namespace

float EaseValue(Ease ease, float t, float a, float p) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -(std::cos(kPiF * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = 1 - t;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = 1 - t;
      return 1 - u * u * u * u * u;
    }
    case Ease::InOutQuint: return InOutPow(t, 5);
    // The formula gives 2^-10, about 0.001, at t = 0, so the start is special-cased to be exact.
    case Ease::InExpo: return t == 0 ? 0 : std::exp2(10 * (t - 1));
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt((2 - t) * t);
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
    case Ease::InElastic: {
      if (t == 0 || t == 1) return t;
      // Replaced before the shift is computed, because the period is also a divisor below.
      if (p == 0) p = 0.3f;
      float s = ElasticShift(a, p);
      t -= 1;
      return -(a * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0 || t == 1) return t;
      if (p == 0) p = 0.3f;
      float s = ElasticShift(a, p);
      return a * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      if (t == 0 || t == 1) return t;
      if (p == 0) p = 0.45f;
      float s = ElasticShift(a, p);
      // Runs the two halves over -1..0 and 0..1. At the middle both give 0.5, since a times the
      // sine of the shift is 1, so the curve has no jump.
      t = 2 * t - 1;
      if (t < 0) return -0.5f * a * std::exp2(10 * t) * std::sin((t - s) * kTwoPi / p);
      return 0.5f * a * std::exp2(-10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
    }
    case Ease::InBack: return t * t * ((a + 1) * t - a);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((a + 1) * u + a) + 1;
    }
    case Ease::InOutBack: {
      // The overshoot is enlarged because each half is drawn at half height. Both halves give 0.5
      // at u = 1 whatever s is.
      float s = a * 1.525f;
      float u = 2 * t;
      if (u < 1) return u * u * ((s + 1) * u - s) / 2;
      u -= 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash: return FlashValue(t, a, 0);
    case Ease::InFlash: return FlashValue(t, a, 1);
    case Ease::OutFlash: return FlashValue(t, a, 2);
    case Ease::InOutFlash: return FlashValue(t, a, 3);
  }
  // Reached only with a value outside the enumerators; the clamped progress then acts as linear.
  return t;
}

}  // namespace qv
