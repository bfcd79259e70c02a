// Column-major 4x4 matrices for the renderer (the layout GL uniforms take), built from the
// engine's placement (position, rotation, scale) and the camera's matrices.
// World space is the engine's: x right, y up, z forward; the camera's view matrix turns it
// into GL eye space (looking down -z).
#pragma once

#include "platform/math.h"

namespace qv {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]

  static Mat4 Identity() { return {}; }
  // Translation * rotation * scale: what Transform::TransformPoint does.
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  // Pixels (origin lower-left, y up) to clip space, for the UI.
  static Mat4 Ortho2D(float width, float height);
  Mat4 operator*(const Mat4& o) const;
  float& At(int row, int col) { return m[col * 4 + row]; }
  float At(int row, int col) const { return m[col * 4 + row]; }
  // The homogeneous result of m * (p, 1).
  void MulPoint(Vec3 p, float out[4]) const;
};

// Rotation * inverse scale as a 3x3 column-major matrix: turns object-space normals into
// world space (unnormalised) also under non-uniform scale.
void NormalMatrix(Quat r, Vec3 s, float out[9]);

}  // namespace qv
