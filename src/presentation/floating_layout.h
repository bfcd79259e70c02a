// Where a floating text goes so that it reads: the block its rich text covers (estimated from
// its spans, without fonts: the game runs headless too), the path it takes while it rises, and
// the start offset that keeps a new text's whole path off the live ones' paths and inside its
// bounds (the screen, or the row it belongs to). Pure arithmetic; the controller's floating text
// operation applies it (presentation/floating_text.cpp).
#pragma once

#include <span>
#include <string_view>

#include "platform/math.h"
#include "platform/scene/component.h"

namespace qv {

// Width and height the glyphs of `rich` cover, in the label's own units, for a base size and the
// label's line spacing (hundredths of the size, added between lines), and which side of its box
// they keep to (-1 left, 0 centred, 1 right: the first line's alignment). Slightly generous: the
// layout keeps texts apart by these boxes.
struct InkEstimate {
  Vec2 size;
  int side = 0;
};
InkEstimate EstimateInk(std::string_view rich, float fontSize, float lineSpacing, bool alignLeft = false);

// One text's rise: its box (world units, centre c0 at time t0) moves up by `rise` over `sec`
// seconds, out-quad, as the floating text tween moves it.
struct FloatingPath {
  Vec2 c0, half;
  float rise = 0, sec = 1;
  double t0 = 0;
  Vec2 CentreAt(double t) const;
  bool LiveAt(double t) const { return t >= t0 && t <= t0 + sec; }
};

// Two texts that have at most this share of the smaller in common still count as apart.
inline constexpr float kFloatingFreeShare = 0.12f;

// The share of the smaller box that two boxes (centre, half size) have in common, 0 to 1.
float OverlapShare(Vec2 ca, Vec2 ha, Vec2 cb, Vec2 hb);

// The largest share of the smaller box that two paths have in common while both are live,
// sampled over `a`'s life.
float PathsMeet(const FloatingPath& a, const FloatingPath& b);

// The offset to add to `mine`'s start so that, over its life, it covers no live path by more
// than a small share and stays inside `bounds` (world units, x, y lower-left). Tries the start
// itself first, then staggered places beside and below it, nearest first; when every place
// meets something, the one that meets least. A text wider or taller than its bounds is left
// centred in them on that axis (the caller shrinks it first). `beside` tries places beside first (damage numbers, which
// stagger across the battle view); otherwise a row below comes first, so that a notice stays by the button it belongs
// to.
Vec2 PlaceFloating(const FloatingPath& mine, std::span<const FloatingPath> live, Rect bounds, bool beside = true);

// The path a floating text was given, kept on its object so that later texts can keep off it.
class FloatingTextPath final : public ComponentOf<FloatingTextPath> {
 public:
  FloatingPath path;
};

}  // namespace qv
