/*
 * Pins down the easing function through its results: end points and clamping, values at chosen
 * times, symmetry, range and the effect of the optional parameter. The end-point test sweeps a
 * shared table of curves, while the others name the curves they cover, because symmetry and
 * staying within 0 to 1 do not hold for all of them. The tests share nothing but that constant
 * table, so their order does not matter.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

// Kept by hand: a curve added to the enum is not swept until it is listed here too.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,  Ease::Flash,   Ease::InFlash,  Ease::OutFlash,   Ease::InOutFlash,
};

// The flash curves pass only because the parameter is left at its default; an even flash count
// would end them on 0.
TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneAndClampsItsInput) {
  for (Ease e : kAll) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-6f);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-6f);
    EXPECT_EQ(EaseValue(e, -0.5f), EaseValue(e, 0));
    EXPECT_EQ(EaseValue(e, 7), EaseValue(e, 1));
  }
}

TEST(TweenEase, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Examples: InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, OutExpo at 0.5 is 1 - 2^-5 = 0.96875,
  // and InBounce at 0.5 is 1 minus the OutBounce value, 1 - 0.765625.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},    {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutElastic, 0.5f, 0.978372f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(TweenEase, InOutCurvesAreSymmetricAboutTheMiddle) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack,
                 Ease::InOutBounce}) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(EaseValue(e, 0.5f), 0.5f, 1e-5f);
    // Mirrored times must add up to 1: InOutQuad gives 0.02 at 0.1 and 0.98 at 0.9.
    for (float t : {0.1f, 0.2f, 0.35f}) EXPECT_NEAR(EaseValue(e, t) + EaseValue(e, 1 - t), 1, 1e-5f);
  }
  EXPECT_NEAR(EaseValue(Ease::InOutElastic, 0.5f), 0.5f, 1e-5f);  // its two halves differ
}

TEST(TweenEase, BackAndElasticOvershootOthersStayInRange) {
  auto extremes = [](Ease e) {
    // Starting from the normal range means that a curve which never leaves it reports exactly {0,
    // 1}.
    float lo = 0, hi = 1;
    for (int i = 0; i <= 1000; ++i) {
      float v = EaseValue(e, static_cast<float>(i) / 1000);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return std::pair{lo, hi};
  };
  EXPECT_NEAR(extremes(Ease::OutBack).second, 1.1f, 0.005f);  // the usual 10 % overshoot
  EXPECT_LT(extremes(Ease::InBack).first, -0.09f);
  EXPECT_GT(extremes(Ease::OutElastic).second, 1.1f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.5f, 3), EaseValue(Ease::OutBack, 0.5f));  // parameter used
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutExpo, Ease::OutBounce, Ease::InOutSine,
                 Ease::OutCirc, Ease::InOutFlash}) {
    auto [lo, hi] = extremes(e);
    EXPECT_GE(lo, 0) << static_cast<int>(e);
    EXPECT_LE(hi, 1) << static_cast<int>(e);
  }
}

TEST(TweenEase, FlashCountDecidesWhereItEnds) {
  // An odd number of flashes ends on the end value, an even number back on the start.
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutFlash, 0.5f, 2), 1);
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutFlash, 1, 2), 0);
  EXPECT_FLOAT_EQ(EaseValue(Ease::Flash, 1, 3), 1);
  // Four flashes split the time into quarters that rise and fall in turn: 1 at 0.25, 0 at 0.5, 1
  // at 0.75 and 0 at the end.
  EXPECT_FLOAT_EQ(EaseValue(Ease::Flash, 0.25f, 4), 1);
  EXPECT_FLOAT_EQ(EaseValue(Ease::Flash, 0.5f, 4), 0);
  // The default parameter gives a single in-out pass.
  EXPECT_FLOAT_EQ(EaseValue(Ease::InOutFlash, 0.25f), EaseValue(Ease::InOutQuad, 0.25f));
}

}  // namespace
}  // namespace qv
