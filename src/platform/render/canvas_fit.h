// How a reference canvas (750 x 1334 for the game) sits on the screen: scaled uniformly to fit
// and centred, leaving bars on the long side for other aspects. Input routing maps pointer
// positions back the same way, so what is drawn under a point is what a tap there hits.
// Screen and canvas points are y up with the origin lower-left.
#pragma once

#include <algorithm>

#include "platform/math.h"
#include "platform/render/camera.h"

namespace qv {

// The reference canvas every screen-overlay UI of the game is laid out on (portrait).
inline constexpr Vec2 kReferenceCanvas{750, 1334};

struct CanvasFit {
  float scale = 1;  // screen pixels per canvas unit
  Vec2 offset;      // screen position of the canvas origin

  static CanvasFit Of(Vec2 screen, Vec2 reference) {
    if (reference.x <= 0 || reference.y <= 0) return {};
    float s = std::min(screen.x / reference.x, screen.y / reference.y);
    return {s, {(screen.x - reference.x * s) * 0.5f, (screen.y - reference.y * s) * 0.5f}};
  }
  // The reference canvas on the current output (Camera::ScreenSize).
  static CanvasFit OfScreen() { return Of(Camera::ScreenSize(), kReferenceCanvas); }
  Vec2 ToScreen(Vec2 canvas) const { return offset + canvas * scale; }
  Vec2 ToCanvas(Vec2 screen) const { return scale > 0 ? (screen - offset) * (1 / scale) : Vec2{}; }
  Rect RectToScreen(const Rect& r) const {
    return {offset.x + r.x * scale, offset.y + r.y * scale, r.w * scale, r.h * scale};
  }
};

}  // namespace qv
