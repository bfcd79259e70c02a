// Easing curves: map the linear progress of a tween (0..1) to the eased progress.
//
// The usual families (sine, quad, cubic, quart, quint, expo, circ, back, elastic, bounce) in
// their In, Out and InOut forms, plus the flash family. Every curve gives 0 at 0 and 1 at 1,
// except the flash curves with an even flash count, which return to 0. Back and elastic curves
// leave 0..1 on the way (overshoot). Single precision. No state, no allocation.
#pragma once

#include <cstdint>

namespace qv {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

// Default of the shared curve parameter: the overshoot of the back curves and the amplitude of
// the elastic ones (about 10 % overshoot for OutBack).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Eased progress for linear progress t (clamped to 0..1).
// overshootOrAmplitude: back curves' overshoot; elastic curves' amplitude (below 1 counts as 1);
//   flash curves' number of flashes (truncated, at least 1: the default gives one flash).
// period: elastic curves' period as a fraction of the duration (0 = 0.3, InOut 0.45);
//   not used by the other curves.
float EaseValue(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0);

}  // namespace qv
