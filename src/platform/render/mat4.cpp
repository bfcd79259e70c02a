/*
 * Builds column-major matrices from a placement by rotating the three scaled axes, and multiplies
 * them with column vectors, so in a * b the right factor acts first.
 */
#include "platform/render/mat4.h"

namespace qv {

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Mat4 o;
  Vec3 cols[3] = {r.Rotate({s.x, 0, 0}), r.Rotate({0, s.y, 0}), r.Rotate({0, 0, s.z})};
  for (int c = 0; c < 3; ++c) {
    o.m[c * 4 + 0] = cols[c].x;
    o.m[c * 4 + 1] = cols[c].y;
    o.m[c * 4 + 2] = cols[c].z;
    o.m[c * 4 + 3] = 0;
  }
  o.m[12] = t.x;
  o.m[13] = t.y;
  o.m[14] = t.z;
  o.m[15] = 1;
  return o;
}

Mat4 Mat4::Ortho2D(float width, float height) {
  Mat4 o;
  // A zero or negative size gives a zero scale instead of a division by zero. At width 800, x =
  // 800 maps to 2 - 1 = 1.
  o.m[0] = width > 0 ? 2 / width : 0;
  o.m[5] = height > 0 ? 2 / height : 0;
  o.m[12] = -1;
  o.m[13] = -1;
  return o;
}

Mat4 Mat4::operator*(const Mat4& b) const {
  Mat4 o;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += At(r, k) * b.At(k, c);
      o.At(r, c) = s;
    }
  return o;
}

void Mat4::MulPoint(Vec3 p, float out[4]) const {
  for (int r = 0; r < 4; ++r) out[r] = At(r, 0) * p.x + At(r, 1) * p.y + At(r, 2) * p.z + At(r, 3);
}

void NormalMatrix(Quat r, Vec3 s, float out[9]) {
  // An axis flattened to scale 0 gives a zero column rather than infinities.
  auto inv = [](float v) { return v != 0 ? 1 / v : 0.0f; };
  Vec3 cols[3] = {r.Rotate({inv(s.x), 0, 0}), r.Rotate({0, inv(s.y), 0}), r.Rotate({0, 0, inv(s.z)})};
  for (int c = 0; c < 3; ++c) {
    out[c * 3 + 0] = cols[c].x;
    out[c * 3 + 1] = cols[c].y;
    out[c * 3 + 2] = cols[c].z;
  }
}

}  // namespace qv
