// How a label is laid out where it is drawn: its style from the component, best fit (shrinking
// the whole text until it fits its rect), and the block the glyphs cover. The renderer draws
// from this, and layout checks measure with it, so both see the same text.
#pragma once

#include "platform/math.h"
#include "platform/text/font_system.h"

namespace qv {

class Text;

struct FittedText {
  text::Layout layout;
  float scale = 1;  // best fit's shrink factor (1: as laid out)
  // What the glyphs and icons cover, in the label's rect coordinates (origin at the rect's
  // bottom-left corner, y up). Empty for an empty label.
  Rect ink;
};

// Rich-text style of a label.
text::Style StyleOf(const Text& t, bool bold = false);
// Glyphs are rasterised for a quantised scale (steps of 2^(1/4)), so that a label being scaled
// by a tween reuses a few rasterisations instead of making new ones every frame.
float QuantisedScale(float pixelsPerUnit);
FittedText FitText(text::FontSystem& fonts, const Text& t, float pixelsPerUnit);

}  // namespace qv
