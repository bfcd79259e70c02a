// Camera component: a perspective view of the layers in its culling mask, with a background
// colour, and the conversions between world and screen points that game code uses
// (screen points are pixels of the output, y up, origin lower-left, z = distance in front).
// Drawing is the renderer's; the math here works the same with or without a window.
#pragma once

#include <cstdint>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

class Camera final : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f, farClip = 1000;
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  bool clearColor = true;  // false: keep what earlier cameras drew (depth only)
  float depth = 0;         // draw order among cameras, lower first
  // The part of the output the camera draws into (0..1 of the screen, y up); the picture is
  // the full-screen one, clipped, so nothing moves when the clip changes.
  Rect viewportClip{0, 0, 1, 1};

  bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
  // Output size in pixels; set by the backend each frame (headless: the reference canvas).
  static void SetScreenSize(int w, int h);
  static Vec2 ScreenSize();

  Vec3 WorldToScreenPoint(Vec3 world) const;
  // p.z is the distance in front of the camera along its forward axis.
  Vec3 ScreenToWorldPoint(Vec3 p) const;
  // Column-major 4x4 view and projection matrices for the renderer.
  void ViewMatrix(float out[16]) const;
  void ProjectionMatrix(float aspect, float out[16]) const;
};

}  // namespace qv
