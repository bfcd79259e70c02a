// Rich-text markup of the game's labels: turns a tagged string into styled spans. Pure (no fonts);
// layout and glyphs live in font_system.h.
//
// Tags (names case-insensitive, values may be quoted):
//   <size=N> </size>           absolute size in the text's units, clamped to [kMinSize, kMaxSize]
//   <color=#RGB|#RGBA|#RRGGBB|#RRGGBBAA|name> </color>
//                              replaces the colour; its alpha multiplies the base colour's alpha so
//                              fading a label fades tagged text too
//   <sprite=N>                 inline icon (0 gem, 1 coin, 3 golden egg), sized like a glyph
//   <line-height=P%> </line-height>
//                              a line ending inside it is followed by the next baseline at P% of
//                              the natural line height of the size in effect there
//   <align="left"|"center"|"right"> </align>   alignment of the lines that start inside it
//   <b> </b>
// Every kind nests as its own stack. Closing tags that match nothing, or that are unknown
// (</font>), are dropped; an unknown or malformed opening tag stays in the text as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace qv::text {

inline constexpr float kMinSize = 1;
inline constexpr float kMaxSize = 512;

struct Style {
  float fontSize = 36;
  Color color = Color::White();
  enum class Align { Left, Center, Right } align = Align::Center;
  enum class VAlign { Top, Middle, Bottom } valign = VAlign::Middle;
  float lineSpacing = 1;  // multiplies the distance between baselines
  float lineGap = 0;      // then added to it, in layout units (negative: closer; never below 0)
  bool wrap = true;
  bool bold = false;
};

// A run of text with one set of attributes, or one icon (sprite >= 0, utf8 empty).
// "\n" inside utf8 is a line break; utf8 is passed through unvalidated.
struct Span {
  std::string utf8;
  float size = 36;
  Color color = Color::White();
  bool bold = false;
  int sprite = -1;
  Style::Align align = Style::Align::Center;
  float lineHeight = 0;  // fraction of the natural line height (1.3 for 130%); 0 = natural
};

// Adjacent text with equal attributes is merged into one span.
std::vector<Span> ParseRichText(std::string_view rich, const Style& base);

}  // namespace qv::text
