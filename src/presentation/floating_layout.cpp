/*
 * Estimates the box a rich text covers and searches for a start offset that keeps its rise clear
 * of other rises. PlaceFloating puts a copy of the path at one candidate start after another and
 * scores it with PathsMeet, which samples both paths through CentreAt and compares the boxes with
 * OverlapShare. The only state kept between calls is the two tables of candidate steps, built on
 * first use.
 */
#include "presentation/floating_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/rich_text.h"
#include "platform/text/unicode.h"
#include "platform/tween/ease.h"

namespace qv {

namespace {

// Advance of one character in ems: Latin and digits are narrow, kana, kanji, arrows, symbols and
// emoji full width.
float Advance(char32_t c) {
  if (c == U' ') return 0.3f;
  if (c < 0x80) return c == U'm' || c == U'M' || c == U'W' || c == U'w' ? 0.85f : 0.62f;
  return c >= 0x2000 ? 1.05f : 0.7f;
}

constexpr float kLineHeight = 1.2f;  // ems between baselines

}  // namespace

InkEstimate EstimateInk(std::string_view rich, float fontSize, float lineSpacing, bool alignLeft) {
  text::Style base;
  base.fontSize = fontSize;
  if (alignLeft) base.align = text::Style::Align::Left;
  int side = alignLeft ? -1 : 0;
  bool first = true;
  float width = 0, line = 0, lineSize = 0, height = 0;
  int lines = 0;
  // Closes a line at its largest glyph size; an empty line has none and takes the fallback.
  // Spacing counts from the second line on: two lines of size 20 with lineSpacing 10 give 24 + 26
  // = 50.
  auto endLine = [&](float fallback) {
    float s = lineSize > 0 ? lineSize : fallback;
    height += s * kLineHeight + (lines > 0 ? lineSpacing / 100 * s : 0);
    width = std::max(width, line);
    line = lineSize = 0;
    ++lines;
  };
  float lastSize = fontSize;
  for (const text::Span& sp : text::ParseRichText(rich, base)) {
    lastSize = sp.size;
    if (first) {
      side = sp.align == text::Style::Align::Left ? -1 : sp.align == text::Style::Align::Right ? 1 : 0;
      first = false;
    }
    if (sp.sprite >= 0) {
      line += sp.size * 1.1f;
      lineSize = std::max(lineSize, sp.size);
      continue;
    }
    for (char32_t c : text::DecodeUtf8(sp.utf8)) {
      if (c == U'\n') {
        endLine(sp.size);
        continue;
      }
      if (c == 0x200B) continue;  // zero-width space
      line += Advance(c) * sp.size;
      lineSize = std::max(lineSize, sp.size);
    }
  }
  // A final newline has already closed its line, so it adds no empty one; a wholly empty text
  // still gets the height of one line.
  if (line > 0 || lines == 0) endLine(lastSize);
  return {{width, std::max(height, 0.0f)}, side};
}

Vec2 FloatingPath::CentreAt(double t) const {
  float f = sec > 0 ? static_cast<float>(std::clamp((t - t0) / sec, 0.0, 1.0)) : 1.0f;
  return {c0.x, c0.y + rise * EaseValue(Ease::OutQuad, f)};
}

// Boxes with half sizes (10, 5) and (5, 5), centres 10 apart in x, share 5 x 10 = 50 of the
// smaller area 100, so 0.5.
float OverlapShare(Vec2 ca, Vec2 ha, Vec2 cb, Vec2 hb) {
  float ox = std::min(ca.x + ha.x, cb.x + hb.x) - std::max(ca.x - ha.x, cb.x - hb.x);
  float oy = std::min(ca.y + ha.y, cb.y + hb.y) - std::max(ca.y - ha.y, cb.y - hb.y);
  if (ox <= 0 || oy <= 0) return 0;
  float smaller = std::min(4 * ha.x * ha.y, 4 * hb.x * hb.y);
  return smaller > 0 ? std::min(1.0f, ox * oy / smaller) : 0;
}

float PathsMeet(const FloatingPath& a, const FloatingPath& b) {
  constexpr int kSamples = 7;
  float w = 0;
  for (int k = 0; k < kSamples; ++k) {
    double t = a.t0 + a.sec * k / (kSamples - 1);
    // CentreAt clamps time, so without this test an ended path would still block with its final
    // box.
    if (!b.LiveAt(t)) continue;
    w = std::max(w, OverlapShare(a.CentreAt(t), a.half, b.CentreAt(t), b.half));
  }
  return w;
}

Vec2 PlaceFloating(const FloatingPath& mine, std::span<const FloatingPath> live, Rect bounds, bool beside) {
  // Keeps the whole path inside the bounds: x for the box, y for the start and the end.
  auto clampInside = [&](Vec2 c) {
    float lo = bounds.x + mine.half.x, hi = bounds.x + bounds.w - mine.half.x;
    c.x = lo <= hi ? std::clamp(c.x, lo, hi) : bounds.x + bounds.w / 2;
    // The travel is reserved as well: a rise of 90 lowers the highest allowed start by 90, a
    // negative one lifts the lowest.
    float bottom = std::min(0.0f, mine.rise), top = std::max(0.0f, mine.rise);
    float ylo = bounds.y + mine.half.y - bottom, yhi = bounds.y + bounds.h - mine.half.y - top;
    c.y = ylo <= yhi ? std::clamp(c.y, ylo, yhi) : bounds.y + bounds.h / 2 - (bottom + top) / 2;
    return c;
  };
  // The worst share this path would have with any live one at the same moments.
  auto worst = [&](Vec2 start) {
    FloatingPath p = mine;
    p.c0 = start;
    float w = 0;
    for (const FloatingPath& o : live)
      if ((w = std::max(w, PathsMeet(p, o))) >= 1) break;
    return w;
  };
  // Nearest first, beside (alternating right and left) or below first as asked; half steps
  // between the whole ones when those are taken.
  struct Step {
    float sx, sy;
  };
  auto steps = [](float wx, float wy) {
    std::vector<Step> v;
    for (float sy : {0.0f, -1.0f, 1.0f, -2.0f, 2.0f, -3.0f, -0.5f, 0.5f, -1.5f, 1.5f, -2.5f})
      for (float sx : {0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.0f, -2.0f}) v.push_back({sx, sy});
    // Stable, so steps of equal cost keep the order of the lists above: down before up, right
    // before left.
    std::stable_sort(v.begin(), v.end(), [wx, wy](Step a, Step b) {
      return wx * std::fabs(a.sx) + wy * std::fabs(a.sy) < wx * std::fabs(b.sx) + wy * std::fabs(b.sy);
    });
    return v;
  };
  static const std::vector<Step> kBeside = steps(1, 1.1f), kBelow = steps(1.6f, 1);
  const std::vector<Step>& kSteps = beside ? kBeside : kBelow;
  // A whole step is 5% more than the text's own box, enough to clear a neighbour of the same size.
  const float dx = mine.half.x * 2.1f, dy = mine.half.y * 2.1f;
  Vec2 best = clampInside(mine.c0);
  // Above the largest possible share of 1, so the first candidate is always taken; later ones must
  // be strictly better, which keeps the nearer on a tie.
  float bestShare = 2;
  for (auto [sx, sy] : kSteps) {
    Vec2 c = clampInside({mine.c0.x + sx * dx, mine.c0.y + sy * dy});
    float w = worst(c);
    if (w < bestShare) best = c, bestShare = w;
    if (w <= kFloatingFreeShare) break;
  }
  return {best.x - mine.c0.x, best.y - mine.c0.y};
}

}  // namespace qv
