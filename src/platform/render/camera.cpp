/*
 * Converts between world space, output pixels and GL clip space for a perspective camera. The
 * point conversions take their aspect from one output size shared by all cameras, while
 * ProjectionMatrix takes it from its caller, so the two agree only when both describe the same
 * output.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/scene/transform.h"

namespace qv {
namespace {
Vec2 g_screen{750, 1334};
}

void Camera::SetScreenSize(int w, int h) { g_screen = {static_cast<float>(w), static_cast<float>(h)}; }
Vec2 Camera::ScreenSize() { return g_screen; }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& t = transform();
  Vec3 v = t.Rotation().Inverse().Rotate(world - t.Position());  // camera space, +z forward
  float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  float aspect = g_screen.x / g_screen.y;
  // Avoids dividing by zero for a point level with the camera. The returned z is still the true
  // one; when it is negative the point lies behind and its x and y come out mirrored.
  float z = v.z != 0 ? v.z : 1e-6f;
  float ndcX = v.x / (z * tanHalf * aspect);
  float ndcY = v.y / (z * tanHalf);
  return {(ndcX * 0.5f + 0.5f) * g_screen.x, (ndcY * 0.5f + 0.5f) * g_screen.y, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 p) const {
  const Transform& t = transform();
  float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  float aspect = g_screen.x / g_screen.y;
  // On a 750 wide output, x = 375 gives 0 (the centre) and x = 750 gives 1.
  float ndcX = p.x / g_screen.x * 2 - 1, ndcY = p.y / g_screen.y * 2 - 1;
  Vec3 v{ndcX * p.z * tanHalf * aspect, ndcY * p.z * tanHalf, p.z};
  return t.Position() + t.Rotation().Rotate(v);
}

void Camera::ViewMatrix(float m[16]) const {
  const Transform& t = transform();
  Quat inv = t.Rotation().Inverse();
  // Columns are the world axes seen from the camera; camera space looks down +z while GL's
  // looks down -z, so every z is negated.
  Vec3 c0 = inv.Rotate({1, 0, 0}), c1 = inv.Rotate({0, 1, 0}), c2 = inv.Rotate({0, 0, 1});
  // An unrotated camera at z = -10 gets pos.z = 10, stored as -10: the world origin lies 10 ahead
  // in GL's terms.
  Vec3 pos = inv.Rotate(-t.Position());
  float v[16] = {c0.x, c0.y, -c0.z, 0, c1.x, c1.y, -c1.z, 0, c2.x, c2.y, -c2.z, 0, pos.x, pos.y, -pos.z, 1};
  for (int i = 0; i < 16; ++i) m[i] = v[i];
}

void Camera::ProjectionMatrix(float aspect, float m[16]) const {
  float f = 1.0f / std::tan(fieldOfView * 0.5f * kDeg2Rad);
  float n = nearClip, fa = farClip;
  // The -1 puts the distance ahead into w; depth then runs from -1 at nearClip to 1 at farClip,
  // which must differ.
  float v[16] = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (fa + n) / (n - fa), -1, 0, 0, 2 * fa * n / (n - fa), 0};
  for (int i = 0; i < 16; ++i) m[i] = v[i];
}

}  // namespace qv
