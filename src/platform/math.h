// Small value types of the engine layer: vectors, quaternions, colours and rectangles.
// Single precision throughout, as the game's formulas are. No matrices here (render/ owns them).
#pragma once

#include <cmath>
#include <cstdint>

namespace qv {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Component-wise product, not a dot product: (2, 3) * (4, 5) is (8, 15).
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  // Exact float comparison with no tolerance.
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  // A vector no longer than 1e-12 gives zero rather than a division by almost nothing, so callers
  // must expect a zero result.
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // X cross Y is Z, and swapping the arguments flips the sign.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // t is not clamped; values outside 0 to 1 extrapolate beyond a or b.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

// Rotation quaternion. Euler angles are in degrees and applied Z, then X, then Y
// (the convention of the game's original engine), so FromEuler/ToEuler round-trip within
// the principal range.
struct Quat {
  // The default is the identity rotation, not an all-zero quaternion.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat Identity() { return {}; }
  // a * b turns by b first and then by a; the product does not commute, so operand order matters.
  constexpr Quat operator*(Quat b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Needs a unit quaternion. A 90 degree turn about Y has y = w = 0.707; for v = (0, 0, 1) t is
  // (1.414, 0, 0), and the sum gives (1, 0, 0).
  Vec3 Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
  // Uses half the angle, as quaternions need: 90 degrees about Y gives (0, 0.707, 0, 0.707). The
  // axis need not have unit length.
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // The rightmost factor acts first, which gives the Z, X, Y order; ToEuler's formulas depend on
  // it, so change both together.
  static Quat FromEuler(Vec3 deg) {
    return AngleAxis(deg.y, {0, 1, 0}) * AngleAxis(deg.x, {1, 0, 0}) * AngleAxis(deg.z, {0, 0, 1});
  }
  Vec3 ToEuler() const;  // degrees, each in [0, 360)
  // An all-zero quaternion has no direction and becomes the identity.
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    return l > 0 ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  static Quat Slerp(Quat a, Quat b, float t);
};

struct Color {
  // Defaults to transparent black, while the three-argument constructor gives an opaque colour.
  float r = 0, g = 0, b = 0, a = 0;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
  }
};

// Axis-aligned rectangle; y grows upwards (canvas space).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // All four edges count as inside, so a point on the shared border of two touching rectangles is
  // in both. A negative width or height contains nothing.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 Min() const { return {x, y}; }
  constexpr Vec2 Size() const { return {w, h}; }
};

}  // namespace qv
