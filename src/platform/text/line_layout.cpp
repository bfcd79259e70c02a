#include "platform/text/line_layout.h"

#include <algorithm>

namespace qv::text {

std::vector<Line> BreakLines(const std::vector<LineItem>& items, float maxWidth) {
  std::vector<Line> lines;
  const int n = static_cast<int>(items.size());
  int start = 0, lastBreak = -1, lastWithin = -1;
  float x = 0;

  // Closes the line [start, end); `ender` is the item whose line settings apply after it.
  auto finish = [&](int end, const LineItem& ender) {
    Line line;
    line.begin = start;
    line.end = end;
    line.lineAdvance = ender.lineAdvance;
    line.align = start < end ? items[start].align : ender.align;
    float pen = 0;
    for (int i = start; i < end; ++i) {
      const LineItem& it = items[i];
      pen += it.advance;
      if (it.kind != LineItem::Kind::Space) line.width = pen;
      line.ascent = std::max(line.ascent, it.ascent);
      line.descent = std::max(line.descent, it.descent);
    }
    if (start == end) {
      line.ascent = ender.ascent;
      line.descent = ender.descent;
    }
    lines.push_back(line);
  };

  for (int i = 0; i < n; ++i) {
    const LineItem& it = items[i];
    if (it.kind == LineItem::Kind::Newline) {
      finish(i, it);
      start = i + 1;
      lastBreak = lastWithin = -1;
      x = 0;
      continue;
    }
    if (i > start && it.breakBefore) lastBreak = i;
    if (i > start && (it.breakWithin || it.breakBefore)) lastWithin = i;
    // A word with no chance inside it runs over the line (best fit then shrinks the label) and
    // the line breaks at the next opportunity after it.
    const int chance = lastBreak > start ? lastBreak : lastWithin;
    if (maxWidth > 0 && it.kind == LineItem::Kind::Visible && chance > start && x + it.advance > maxWidth) {
      const int cut = chance;
      finish(cut, items[cut - 1]);
      start = cut;
      // The chances left in (cut, i): fallback ones only, since cut was the last phrase chance
      // or there was none on the line.
      lastBreak = lastWithin = -1;
      x = 0;
      for (int k = cut; k < i; ++k) {
        if (k > cut && items[k].breakWithin) lastWithin = k;
        x += items[k].advance;
      }
    }
    x += it.advance;
  }
  if (n > 0) finish(n, items[n - 1]);  // after a final "\n" this is an empty line
  return lines;
}

Vec2 PlaceLines(std::vector<Line>& lines, float lineSpacing, Style::VAlign valign, Vec2 box, float lineGap) {
  if (lines.empty()) return {};
  std::vector<float> gaps(lines.size() - 1);
  float height = lines.front().ascent + lines.back().descent, width = 0;
  for (size_t k = 0; k + 1 < lines.size(); ++k) {
    const Line& l = lines[k];
    gaps[k] =
        std::max(0.0f, (l.lineAdvance > 0 ? l.lineAdvance : l.descent + lines[k + 1].ascent) * lineSpacing + lineGap);
    height += gaps[k];
  }
  float top = valign == Style::VAlign::Top ? box.y : valign == Style::VAlign::Middle ? (box.y + height) / 2 : height;
  float baseline = top - lines.front().ascent;
  for (size_t k = 0; k < lines.size(); ++k) {
    Line& l = lines[k];
    width = std::max(width, l.width);
    l.baseline = baseline;
    l.x = l.align == Style::Align::Left ? 0 : l.align == Style::Align::Center ? (box.x - l.width) / 2 : box.x - l.width;
    if (k < gaps.size()) baseline -= gaps[k];
  }
  return {width, height};
}

}  // namespace qv::text
