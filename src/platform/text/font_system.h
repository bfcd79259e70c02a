// Fonts and text layout: loads the Japanese text font (regular and bold) and the colour emoji
// font, lays out rich text (rich_text.h) into positioned glyph and icon quads, and rasterises the
// glyphs it needs into a shared atlas (glyph_atlas.h). It draws nothing: the renderer uploads the
// atlas pages and draws the quads; icons (<sprite=N>) are the renderer's pictures.
//
// Each character comes from the text font when the font has it and from the emoji font
// otherwise (or when it asks for emoji presentation); spaces always come from the text font.
// Runs of one font are shaped with HarfBuzz. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/text/glyph_atlas.h"
#include "platform/text/rich_text.h"

namespace qv::text {

// dest is in the text box's units, y up, origin at the box's lower-left corner. uv maps onto
// dest corner for corner, (dest.x, dest.y) <-> (uv.x, uv.y) and (dest.x + w, dest.y + h) <->
// (uv.x + uv.w, uv.y + uv.h), in normalised page coordinates with v = 0 at the page's row 0; so
// uv.h is negative. color is straight alpha; the texel is premultiplied, draw texel * (rgb * a, a).
// Text glyphs are white coverage tinted by color; colour glyphs carry white with the text's alpha.
struct GlyphQuad {
  Rect dest;
  Rect uv;
  Color color;
  bool isColorGlyph = false;
  int page = 0;
};

// An inline icon: an em square (the font size at the tag) resting slightly below the baseline.
// color is white with the text's alpha: icons are not tinted by <color>.
struct SpriteQuad {
  Rect dest;
  int sprite = 0;
  Color color;
};

struct Layout {
  std::vector<GlyphQuad> glyphs;
  std::vector<SpriteQuad> sprites;
  Vec2 size;          // the laid-out block: widest line by top of first to bottom of last line
  int lineCount = 0;  // 0 for empty text
};

struct FontFile {
  std::string path;
  int face = 0;  // index inside a collection (.ttc)
};
// Candidates per role, first loadable wins. Defaults: Noto Sans CJK JP, then M+ 1; Noto Color Emoji.
struct FontFiles {
  std::vector<FontFile> regular, bold, emoji;
  static FontFiles Default();
};

class FontSystem {
 public:
  // Null with the reason when no text font can be loaded. A missing bold font is replaced by
  // emboldened regular glyphs, a missing emoji font by the text font's placeholder glyph.
  static std::unique_ptr<FontSystem> Create(std::string* why);
  static std::unique_ptr<FontSystem> Create(const FontFiles& files, std::string* why);
  ~FontSystem();
  FontSystem(const FontSystem&) = delete;
  FontSystem& operator=(const FontSystem&) = delete;

  // Wraps at box.x when style.wrap (and box.x > 0), aligns each line in box.x and the block in
  // box.y. pixelsPerUnit is how many screen pixels one text unit covers: glyphs are rasterised
  // for that scale. Results are cached by all arguments.
  Layout LayoutText(std::string_view rich, const Style& style, Vec2 box, float pixelsPerUnit = 1);

  const std::vector<AtlasPage>& Pages() const;
  void ClearDirty();
  // Bumped when a full atlas is wiped to make room; quads from earlier layouts are then stale.
  uint64_t Generation() const;

 private:
  struct Impl;
  explicit FontSystem(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> m;
};

}  // namespace qv::text
