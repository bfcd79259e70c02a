// SpriteSource: turns sprite names into something drawable this frame. Shapes and icons are
// rasterised into the sprite atlas once per name (icons at their definition's pixel size; the
// icon font is opened at the first icon, and without it icons draw their stand-in shape); emoji come from the font
// system's glyph atlas (looked up again whenever that atlas was wiped); words are laid out by the caller. Without
// fonts, emoji fall back to their stand-in shape and words to nothing. A name's definition is read when the name is
// first drawn: register sprites before that.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/draw_list.h"
#include "platform/render/icon_raster.h"
#include "platform/render/sprite_atlas.h"
#include "platform/render/sprite_registry.h"

namespace qv {

namespace text {
class FontSystem;
}

struct SpriteImage {
  TexRef tex;
  Rect uv;                            // maps onto the drawn rect corner for corner; h may be negative (glyph pages)
  float aspect = 1;                   // width / height
  float border = 0, borderUnits = 0;  // nine-slice, as in SpriteDef
  // The picture inside its nine-slice borders (the whole picture for the white block) is this
  // one straight-alpha colour, so that part can be drawn as a flat quad.
  bool uniformCentre = false;
  Color centre;
};

class SpriteSource {
 public:
  enum class Kind {
    Plain,  // no definition: the white block (a rectangle of the image's colour)
    Image,  // a picture in `image`
    Word,   // `def->text` to be laid out into the rect
    Nothing
  };
  struct Resolved {
    Kind kind = Kind::Plain;
    SpriteImage image;
    const SpriteDef* def = nullptr;
  };

  SpriteSource(const SpriteRegistry& registry, text::FontSystem* fonts);
  ~SpriteSource();

  Resolved Resolve(std::string_view name);
  SpriteImage White() const;
  const SpriteAtlas& Atlas() const { return m_atlas; }
  SpriteAtlas& Atlas() { return m_atlas; }

 private:
  SpriteImage Shape(std::string_view name, const SpriteDef& def);
  SpriteImage Icon(std::string_view name, const SpriteDef& def);
  SpriteImage Place(std::string_view name, const SpriteDef& def, int size, const std::vector<uint8_t>& pixels);
  bool Emoji(std::string_view name, const SpriteDef& def, SpriteImage* out);

  const SpriteRegistry& m_registry;
  text::FontSystem* m_fonts;
  std::unique_ptr<IconRaster> m_icons;
  bool m_iconsTried = false;
  SpriteAtlas m_atlas;
  std::map<std::string, SpriteImage, std::less<>> m_shapes;
  std::map<std::string, SpriteImage, std::less<>> m_emoji;  // valid for m_emojiGeneration
  uint64_t m_emojiGeneration = 0;
};

}  // namespace qv
