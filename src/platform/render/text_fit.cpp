#include "platform/render/text_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"

namespace qv {

text::Style StyleOf(const Text& t, bool bold) {
  text::Style s;
  s.fontSize = t.fontSize;
  // Alpha is applied per quad: fading a label then reuses its cached layout.
  s.color = {t.color.r, t.color.g, t.color.b, 1};
  s.align = t.align == Text::Align::Left    ? text::Style::Align::Left
            : t.align == Text::Align::Right ? text::Style::Align::Right
                                            : text::Style::Align::Center;
  s.valign = t.valign == Text::VAlign::Top      ? text::Style::VAlign::Top
             : t.valign == Text::VAlign::Bottom ? text::Style::VAlign::Bottom
                                                : text::Style::VAlign::Middle;
  // The label's spacing is in hundredths of its own font size, added to each line's natural
  // distance: a line in a smaller <size> keeps its height and moves up by the same amount.
  s.lineGap = t.lineSpacing / 100 * t.fontSize;
  s.wrap = t.wrap;
  s.bold = bold;
  return s;
}

float QuantisedScale(float ppu) {
  if (!(ppu > 0)) return 1;
  return std::exp2(std::round(std::log2(ppu) * 4) / 4);
}

FittedText FitText(text::FontSystem& fonts, const Text& txt, float ppu) {
  FittedText f;
  const Vec2 size = txt.transform().RectSize();
  const text::Style style = StyleOf(txt);
  f.layout = fonts.LayoutText(txt.text, style, size, QuantisedScale(ppu));
  // Best fit: lay the text out in a box enlarged by 1/k and draw it scaled by k, so that it wraps
  // and aligns as in a bigger box and fills the real one.
  for (int i = 0; txt.bestFit && i < 4 && size.x > 0 && size.y > 0; ++i) {
    float over = std::max(f.layout.size.x * f.scale / size.x, f.layout.size.y * f.scale / size.y);
    if (over <= 1.001f) break;
    f.scale /= over;
    f.layout = fonts.LayoutText(txt.text, style, size * (1 / f.scale), QuantisedScale(ppu * f.scale));
  }
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto add = [&](const Rect& d) {
    if (d.w <= 0 || d.h <= 0) return;
    float ax = d.x * f.scale, ay = d.y * f.scale, bx = (d.x + d.w) * f.scale, by = (d.y + d.h) * f.scale;
    if (!any) {
      x0 = ax, y0 = ay, x1 = bx, y1 = by;
      any = true;
      return;
    }
    x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
  };
  for (const text::GlyphQuad& g : f.layout.glyphs) add(g.dest);
  for (const text::SpriteQuad& s : f.layout.sprites) add(s.dest);
  if (any) f.ink = {x0, y0, x1 - x0, y1 - y0};
  return f;
}

}  // namespace qv
