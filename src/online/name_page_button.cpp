// The name page's OK picture: a 108 × 61 green pill with a white "OK", drawn with signed
// distances (anti-aliased by one pixel) and encoded once.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "online/protocol.h"
#include "online/web_pages.h"

namespace qv {

namespace {

constexpr int kW = 108, kH = 61;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Distance from p to the segment a-b.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float t = Clamp01((wx * vx + wy * vy) / (vx * vx + vy * vy));
  float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

// Coverage of the pill (rounded rectangle with radius r) at pixel centre (x, y).
float Pill(float x, float y, float inset) {
  float r = kH / 2.0f - inset;
  float cx = std::clamp(x, r + inset, kW - r - inset), cy = kH / 2.0f;
  float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
  return Clamp01(0.5f - d);
}

// Coverage of the letters "OK" (stroke width 6 px).
float Letters(float x, float y) {
  const float half = 3.0f;
  // O: an ellipse ring centred at (38, 30.5).
  float ex = (x - 38) / 13.0f, ey = (y - 30.5f) / 16.0f;
  float ring = std::abs(std::sqrt(ex * ex + ey * ey) - 1.0f) * 14.0f;
  float d = ring;
  // K: a stem and two arms.
  d = std::min(d, SegmentDistance(x, y, 62, 14.5f, 62, 46.5f));
  d = std::min(d, SegmentDistance(x, y, 64, 31, 80, 14.5f));
  d = std::min(d, SegmentDistance(x, y, 66, 28, 81, 46.5f));
  return Clamp01(half + 0.5f - d);
}

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string DrawPng() {
  std::string rgba(static_cast<size_t>(kW * kH * 4), '\0');
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float outer = Pill(px, py, 0), inner = Pill(px, py, 3);
      float t = py / kH;  // light top, deeper bottom
      float r = 0.18f + 0.12f * (1 - t), g = 0.62f + 0.2f * (1 - t), b = 0.24f + 0.1f * (1 - t);
      // A darker rim around the face.
      float rr = r * (0.55f + 0.45f * inner), gg = g * (0.55f + 0.45f * inner), bb = b * (0.55f + 0.45f * inner);
      float l = Letters(px, py) * inner;
      rr = rr * (1 - l) + l, gg = gg * (1 - l) + l, bb = bb * (1 - l) + l;
      uint8_t* p = reinterpret_cast<uint8_t*>(rgba.data()) + (y * kW + x) * 4;
      p[0] = static_cast<uint8_t>(std::lround(Clamp01(rr) * 255));
      p[1] = static_cast<uint8_t>(std::lround(Clamp01(gg) * 255));
      p[2] = static_cast<uint8_t>(std::lround(Clamp01(bb) * 255));
      p[3] = static_cast<uint8_t>(std::lround(outer * 255));
    }
  std::string png;
  stbi_write_png_to_func(AppendBytes, &png, kW, kH, 4, rgba.data(), kW * 4);
  return png;
}

}  // namespace

const std::string& NamePageOkButtonBase64() {
  static const std::string encoded = protocol::Base64Encode(DrawPng());
  return encoded;
}

}  // namespace qv
