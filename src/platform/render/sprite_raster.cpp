/*
 * Paints a sprite definition by evaluating signed distances at each pixel centre. The small
 * functions build and combine distance functions, Layers turns a shape into a bottom-to-top list
 * of them with colours, and RasterizeShape converts distance to coverage and blends the layers in
 * that order. The closures hold copies of their inputs, so they stay valid after the functions
 * that built them return.
 */
#include "platform/render/sprite_raster.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace qv {
namespace {

// Shapes are described on [-1, 1]^2, y up, as signed distances (negative inside).
using Sdf = std::function<float(Vec2)>;

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Sdf Circle(Vec2 c, float r) {
  return [=](Vec2 p) { return Len(p - c) - r; };
}

// `half` is the full half-size, rounding included. For half 0.9 and r 0.08, the point (1, 0) gives
// q = (0.18, -0.82) and a distance of 0.18 - 0.08 = 0.1, just the gap to the side.
Sdf RoundBox(Vec2 half, float r) {
  return [=](Vec2 p) {
    Vec2 q{std::fabs(p.x) - half.x + r, std::fabs(p.y) - half.y + r};
    Vec2 o{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Len(o) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}

// Takes the nearest edge for the distance and flips the sign at edge crossings, so concave
// outlines and either winding work. Neighbouring points must differ, as the edge length is a
// divisor.
Sdf Polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](Vec2 p) {
    float d = 1e9f, s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      Vec2 e = v[j] - v[i], w = p - v[i];
      // Clamping keeps the nearest point on the edge itself rather than on its endless line.
      float t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
      Vec2 b = w - e * t;
      d = std::min(d, b.x * b.x + b.y * b.y);
      // An edge flips the sign when it spans p's height and passes on one given side of p; an odd
      // number of flips means inside.
      bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Shift(Sdf a, Vec2 by) {
  return [=](Vec2 p) { return a(p - by); };
}

// The band reaches halfWidth to both sides of the edge: the ring's circle of 0.8 with 0.14 covers
// radii 0.66 to 0.94.
Sdf Outline(Sdf a, float halfWidth) {
  return [=](Vec2 p) { return std::fabs(a(p)) - halfWidth; };
}

// Starts at the top and alternates outer and inner points; five points make ten vertices, 36
// degrees apart.
std::vector<Vec2> StarPoints(int points, float outer, float inner) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = kPi / 2 + kPi * static_cast<float>(i) / points, r = i % 2 ? inner : outer;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

// An egg: an ellipse that narrows towards the top.
Sdf Egg(Vec2 c, float rx, float ry) {
  return [=](Vec2 p) {
    Vec2 q = p - c;
    // The half-width runs from 1.2 rx at the bottom to 0.8 rx at the top, so rx 0.7 goes from 0.84
    // to 0.56.
    float w = rx * (1 - 0.2f * std::clamp(q.y / ry, -1.0f, 1.0f));
    // Scaling by the smaller radius turns the ratio into a rough distance, close enough near the
    // edge for anti-aliasing.
    return (Len({q.x / w, q.y / ry}) - 1) * std::min(w, ry);
  };
}

struct Layer {
  Sdf sdf;
  Color color;     // straight alpha
  float soft = 0;  // > 0: a radial glow of this radius instead of a hard edge
};

Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }

// Later layers cover earlier ones, so the order within a list matters. Highlights in plain white
// ignore the fill and accent.
std::vector<Layer> Layers(const SpriteDef& d) {
  using S = SpriteDef::Shape;
  const Color f = d.fill, a = d.accent, white{1, 1, 1, 1};
  switch (d.shape) {
    case S::RoundedRect: {
      // A panel: a soft drop shadow below, the body, and a faint darker rim, so that panels and
      // buttons stand off the background at any tint. Drawn for nine-slicing: the straight runs
      // are uniform, the corners live inside the slice border.
      Sdf body = Shift(RoundBox({0.88f, 0.86f}, 0.64f), {0, 0.05f});
      return {{Shift(RoundBox({0.96f, 0.94f}, 0.72f), {0, -0.05f}), {0, 0, 0, 0.3f * f.a}, 0.12f},
              {body, f},
              {Outline(body, 0.014f), {f.r * 0.55f, f.g * 0.55f, f.b * 0.55f, 0.35f * f.a}}};
    }
    case S::Square: return {{RoundBox({0.9f, 0.9f}, 0.08f), f}};
    case S::Circle: return {{Circle({0, 0}, 0.96f), f}};
    case S::Ring: return {{Outline(Circle({0, 0}, 0.8f), 0.14f), f}};
    case S::Soft: return {{Circle({0, 0}, 1), f, 1}};
    // The stretched length is no true distance, but as a glow it only has to fall from the centre
    // to the rim.
    case S::Ray: return {{[](Vec2 p) { return Len({p.x / 0.28f, p.y}) - 1; }, f, 1}};
    case S::Star: return {{Polygon(StarPoints(5, 0.97f, 0.42f)), f}};
    case S::Spark:
      return {{Circle({0, 0}, 0.7f), {f.r, f.g, f.b, f.a * 0.6f}, 0.7f}, {Polygon(StarPoints(4, 0.98f, 0.16f)), f}};
    case S::Heart:
      return {{Union(Union(Circle({-0.45f, 0.32f}, 0.5f), Circle({0.45f, 0.32f}, 0.5f)),
                     Polygon({{-0.93f, 0.18f}, {0.93f, 0.18f}, {0, -0.93f}})),
               f},
              {Circle({-0.5f, 0.45f}, 0.15f), {1, 1, 1, 0.55f}}};
    case S::Gem:
      // The body comes first; the accent top, the blended middle facet and the glint each lie over
      // it.
      return {{Polygon({{-0.52f, 0.62f}, {0.52f, 0.62f}, {0.96f, 0.16f}, {0, -0.96f}, {-0.96f, 0.16f}}), f},
              {Polygon({{-0.52f, 0.62f}, {0.52f, 0.62f}, {0.96f, 0.16f}, {-0.96f, 0.16f}}), a},
              {Polygon({{-0.34f, 0.16f}, {0.34f, 0.16f}, {0, -0.72f}}), Mix(f, a, 0.45f)},
              {Polygon({{-0.4f, 0.52f}, {-0.12f, 0.52f}, {-0.3f, 0.24f}, {-0.58f, 0.24f}}), {1, 1, 1, 0.8f}}};
    case S::Coin:
      return {{Circle({0, 0}, 0.96f), a},
              {Circle({0, 0}, 0.8f), f},
              {Outline(Circle({0, 0}, 0.64f), 0.035f), {a.r, a.g, a.b, 0.7f}},
              {RoundBox({0.12f, 0.36f}, 0.08f), a},
              {Circle({-0.36f, 0.4f}, 0.15f), {1, 1, 1, 0.6f}}};
    case S::Egg:
      return {{Egg({0, -0.04f}, 0.7f, 0.92f), f},
              {Egg({0.1f, -0.18f}, 0.52f, 0.7f), Mix(f, white, 0.25f)},
              {Egg({-0.3f, 0.38f}, 0.12f, 0.2f), a}};
    case S::Triangle: return {{Polygon({{-0.95f, -0.82f}, {0.95f, -0.82f}, {0, 0.92f}}), f}};
    case S::Diamond: return {{Polygon({{0, 0.98f}, {0.72f, 0}, {0, -0.98f}, {-0.72f, 0}}), f}};
  }
  return {};
}

// Clamps first, so colour components above 1 saturate instead of wrapping.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

void RasterizeShape(const SpriteDef& def, int size, std::vector<uint8_t>* rgba) {
  // The buffer follows the clamped size, so a caller asking for 2 gets 4 x 4 pixels.
  size = std::clamp(size, 4, 1024);
  rgba->assign(static_cast<size_t>(size) * size * 4, 0);
  const std::vector<Layer> layers = Layers(def);
  const float pixel = 2.0f / size;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples pixel centres: at size 128 a pixel is 0.0156 wide and the first centre lies at
      // -0.992.
      Vec2 p{(x + 0.5f) * pixel - 1, (y + 0.5f) * pixel - 1};
      float r = 0, g = 0, b = 0, a = 0;  // premultiplied
      for (const Layer& l : layers) {
        float d = l.sdf(p), cover;
        if (l.soft > 0) {
          float t = std::clamp(-d / l.soft, 0.0f, 1.0f);
          // Squaring softens the fade: with a glow of radius 1, halfway out the coverage is 0.25.
          cover = t * t;
        } else {
          // The edge ramps over one pixel: 0.5 on the outline, 1 half a pixel inside, 0 half a
          // pixel outside.
          cover = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
        }
        // Premultiplied "over": a half-transparent layer on an opaque one gives alpha 0.5 + 1 *
        // 0.5 = 1.
        float sa = l.color.a * cover;
        r = l.color.r * sa + r * (1 - sa);
        g = l.color.g * sa + g * (1 - sa);
        b = l.color.b * sa + b * (1 - sa);
        a = sa + a * (1 - sa);
      }
      uint8_t* o = rgba->data() + (static_cast<size_t>(y) * size + x) * 4;
      o[0] = ToByte(r);
      o[1] = ToByte(g);
      o[2] = ToByte(b);
      o[3] = ToByte(a);
    }
}

}  // namespace qv
