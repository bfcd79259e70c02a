// Line breaking and line placement over measured items, free of fonts so the rules can be tested
// with made-up widths. The font system turns shaped clusters and icons into items, breaks them
// into lines here, places the lines in the box and then emits quads.
//
// Units are the text box's; y grows upwards and the box's lower-left corner is the origin.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/text/rich_text.h"

namespace qv::text {

// One unbreakable piece of a paragraph: a grapheme cluster, an icon, a space or a hard break.
struct LineItem {
  enum class Kind : uint8_t { Visible, Space, Newline } kind = Kind::Visible;
  float advance = 0;
  float ascent = 0, descent = 0;  // extent above and below the baseline, both >= 0
  float lineAdvance = 0;          // baseline distance to the next line when a line ends here; 0 = automatic
  bool breakBefore = false;       // a soft break may go right before this item
  bool breakWithin = false;       // a fallback break right before it, for a phrase longer than its line
  Style::Align align = Style::Align::Center;
};

struct Line {
  int begin = 0, end = 0;  // items [begin, end); the newline item of a hard break is not included
  float width = 0;         // trailing spaces hang outside it
  float ascent = 0, descent = 0;
  float lineAdvance = 0;  // of the item that ended the line
  Style::Align align = Style::Align::Center;
  float x = 0, baseline = 0;  // set by PlaceLines: left edge of the line's ink run, baseline height
};

// Greedy breaking: an item that would end past maxWidth moves, with everything after the last
// break chance, to a new line; with no such chance on the line, after the last fallback chance
// (breakWithin); with neither, the word runs over the line. Spaces never overflow. maxWidth <= 0: hard breaks
// only. An empty line (between two "\n", or after a final "\n") takes its height from the "\n".
std::vector<Line> BreakLines(const std::vector<LineItem>& items, float maxWidth);

// Sets each line's x (by its alignment in box.x) and baseline (the block aligned vertically in
// box.y). Baselines are (descent above + ascent below) apart, or the line's lineAdvance when set,
// times lineSpacing. Returns the block's size: widest line, top of the first line to the bottom
// of the last.
Vec2 PlaceLines(std::vector<Line>& lines, float lineSpacing, Style::VAlign valign, Vec2 box, float lineGap = 0);

}  // namespace qv::text
