// SpriteRegistry: what a sprite name draws. The game has no bought pictures; every sprite is a
// shape drawn by code (rounded panels, coins, gems, eggs, stars, particles), an icon (a vector
// glyph of the icon font in the house style, icon_raster.h), a colour emoji glyph, or a word set
// in the UI font. The built-in catalogue holds the game's icons ("icon/<name>"). Names resolve in this order:
// registered definitions, the built-in catalogue, then the family rules "emoji/<text>" (that emoji) and "logo/<word>"
// (the word in capitals). Any other name has no definition: the image draws as a plain
// rectangle of its colour, never an error.
//
// Rich-text "<sprite=N>" icons: 0 gem, 1 coin, 3 golden egg.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace qv {

struct SpriteDef {
  enum class Kind {
    Shape,  // rasterised by code into the sprite atlas
    Emoji,  // one colour glyph of the emoji font; `shape` stands in when no font is available
    Word,   // `text` laid out in bold to fill the rect; without a font nothing, as for all text
    Icon    // `codepoint` of the icon font in `fill`, outlined in `accent` (alpha 0: a dark shade
            // of `fill`); `shape` stands in when the icon font is missing
  };
  enum class Shape {
    RoundedRect,
    Square,
    Circle,
    Ring,
    Soft,
    Ray,
    Star,
    Spark,
    Heart,
    Gem,
    Coin,
    Egg,
    Triangle,
    Diamond
  };

  Kind kind = Kind::Shape;
  Shape shape = Shape::RoundedRect;
  Color fill = Color::White();
  Color accent{1, 1, 1, 0};  // rim, facets or shine, by shape
  int pixels = 128;          // raster size of a shape (square)
  // Nine-slice for Image::Type::Sliced: the border as a fraction of the sprite (0..0.5) and
  // its drawn size in canvas units. 0: the sprite stretches whole.
  float border = 0, borderUnits = 0;
  std::string text;        // Emoji and Word
  char32_t codepoint = 0;  // Icon
  int turns = 0;           // Icon: quarter turns counter-clockwise
};

class SpriteRegistry {
 public:
  SpriteRegistry();

  void Register(std::string name, SpriteDef def);
  // The definition of `name`, or null (draw a plain rectangle). The pointer stays valid for the
  // registry's life (a later Register of the same name changes what it points to).
  const SpriteDef* Find(std::string_view name) const;
  // The sprite name of a rich-text "<sprite=N>" icon; empty for unknown indices.
  static std::string_view RichTextSpriteName(int index);

 private:
  std::map<std::string, SpriteDef, std::less<>> m_defs;
  mutable std::map<std::string, SpriteDef, std::less<>> m_family;  // family-rule results
};

}  // namespace qv
