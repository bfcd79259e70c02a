/*
 * Converts a quaternion back to Euler degrees wrapped into [0, 360), and blends two rotations
 * along the shorter arc.
 */
#include "platform/math.h"

#include <algorithm>

namespace qv {

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0;  // keep 359.99997 from showing up for 0
  return r;
}

Vec3 Quat::ToEuler() const {
  // Inverse of FromEuler's Y * X * Z order.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push this past 1, where asin gives NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Only the combined Y and Z turn can be recovered here: Euler (90, 30, 10) comes back as (90,
  // 20, 0).
  if (std::fabs(sinX) > 0.99999f) {  // gimbal lock: fold Z into Y
    ex = std::copysign(90.0f, sinX);
    ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg * -1.0f;
    ez = 0;
  } else {
    ex = std::asin(sinX) * kRad2Deg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
  }
  return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation, so flipping b avoids the long way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near-equal rotations make sin(th) almost zero, so blend linearly and renormalise.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace qv
