#include "platform/render/sprite_source.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/render/sprite_raster.h"
#include "platform/text/font_system.h"

namespace qv {
namespace {
constexpr float kEmojiSize = 96;  // text units (= pixels) the emoji glyph is rasterised at
}

// Both are kept without ownership and must outlive this object. `fonts` may be null.
SpriteSource::SpriteSource(const SpriteRegistry& registry, text::FontSystem* fonts)
    : m_registry(registry), m_fonts(fonts) {}
SpriteSource::~SpriteSource() = default;

SpriteImage SpriteSource::White() const {
  SpriteAtlas::Region w = m_atlas.White();
  return {{TexRef::Source::Atlas, w.page}, w.uv, 1, 0, 0, true, Color::White()};
}

namespace {
// Whether the square picture is one colour between its nine-slice borders, one texel beyond
// them included (bilinear filtering at the centre's edges reads those); its colour if so.
bool UniformCentre(const std::vector<uint8_t>& rgba, int size, float border, Color* out) {
  if (border <= 0 || border >= 0.5f) return false;
  // With a border of 0.42 at 96 pixels, lo is 40 - 1 = 39 and hi is 56 + 1 = 57, so texels 39 to
  // 56 are compared on both axes.
  int lo = std::max(0, static_cast<int>(std::floor(border * size)) - 1);
  int hi = std::min(size, static_cast<int>(std::ceil((1 - border) * size)) + 1);
  if (hi <= lo) return false;
  const uint8_t* first = &rgba[(static_cast<size_t>(lo) * size + lo) * 4];
  for (int y = lo; y < hi; ++y)
    for (int x = lo; x < hi; ++x)
      if (!std::equal(first, first + 4, &rgba[(static_cast<size_t>(y) * size + x) * 4])) return false;
  // The pixels are premultiplied, so colour is divided by alpha to get the straight colour: bytes
  // 64, 64, 64, 128 give 0.5 grey at alpha 0.502. Zero alpha is refused because it would divide by
  // zero.
  float a = first[3] / 255.0f;
  if (a <= 0) return false;
  *out = {first[0] / 255.0f / a, first[1] / 255.0f / a, first[2] / 255.0f / a, a};
  return true;
}
}  // namespace

// `pixels` must hold size x size RGBA texels, since the atlas gets a bare pointer.
SpriteImage SpriteSource::Place(std::string_view name, const SpriteDef& def, int size,
                                const std::vector<uint8_t>& pixels) {
  SpriteAtlas::Region r = m_atlas.Add(size, size, pixels.data());
  SpriteImage img = White();
  if (r.page >= 0) {
    img = {{TexRef::Source::Atlas, r.page}, r.uv, 1, def.border, def.borderUnits, false, {}};
    img.uniformCentre = UniformCentre(pixels, size, def.border, &img.centre);
  } else {
    LogLine("render: sprite \"" + std::string(name) + "\" does not fit the atlas; drawn plain");
  }
  // The white fallback is stored too, so a sprite that did not fit is neither rasterised nor
  // logged again.
  m_shapes.emplace(std::string(name), img);
  return img;
}

SpriteImage SpriteSource::Shape(std::string_view name, const SpriteDef& def) {
  if (auto it = m_shapes.find(name); it != m_shapes.end()) return it->second;
  std::vector<uint8_t> pixels;
  const int size = std::clamp(def.pixels, 4, 1024);  // as RasterizeShape clamps it
  RasterizeShape(def, size, &pixels);
  return Place(name, def, size, pixels);
}

SpriteImage SpriteSource::Icon(std::string_view name, const SpriteDef& def) {
  if (auto it = m_shapes.find(name); it != m_shapes.end()) return it->second;
  if (!m_iconsTried) {
    // Set before opening, so a failed attempt is not repeated for every icon.
    m_iconsTried = true;
    std::string why;
    m_icons = IconRaster::Open(&why);
    if (!m_icons) LogLine("render: " + why + "; icons draw as plain shapes");
  }
  std::vector<uint8_t> pixels;
  const int size = std::clamp(def.pixels, 16, 1024);  // as IconRaster clamps it
  if (m_icons && m_icons->Rasterize(def, size, &pixels)) return Place(name, def, size, pixels);
  // Reached when the font is missing or cannot draw this glyph. The shape is cached under
  // "<name>#shape" and again under the plain name, so the next call returns at the first lookup.
  SpriteDef standIn = def;
  standIn.kind = SpriteDef::Kind::Shape;
  SpriteImage img = Shape(std::string(name) + "#shape", standIn);
  m_shapes.emplace(std::string(name), img);
  return img;
}

bool SpriteSource::Emoji(std::string_view name, const SpriteDef& def, SpriteImage* out) {
  if (!m_fonts) return false;
  if (m_fonts->Generation() != m_emojiGeneration) {
    m_emoji.clear();
    m_emojiGeneration = m_fonts->Generation();
  }
  if (auto it = m_emoji.find(name); it != m_emoji.end()) {
    *out = it->second;
    return out->aspect > 0;
  }
  text::Style style;
  style.fontSize = kEmojiSize;
  style.wrap = false;
  text::Layout layout = m_fonts->LayoutText(def.text, style, {0, 0}, 1);
  SpriteImage img;
  img.aspect = 0;  // remembered as "no colour glyph": the stand-in shape draws
  // The first colour glyph with a height represents the whole text; further glyphs are ignored. A
  // quad 96 wide and 80 high gives an aspect of 1.2.
  for (const text::GlyphQuad& g : layout.glyphs)
    if (g.isColorGlyph && g.dest.h > 0) {
      img = {{TexRef::Source::Glyph, g.page}, g.uv, g.dest.w / g.dest.h, 0, 0, false, {}};
      break;
    }
  // Laying out may have wiped the glyph atlas; then this entry is the only valid one.
  if (m_fonts->Generation() != m_emojiGeneration) {
    m_emoji.clear();
    m_emojiGeneration = m_fonts->Generation();
  }
  m_emoji.emplace(std::string(name), img);
  *out = img;
  return img.aspect > 0;
}

// Starts from the plain white block, so an unknown name returns that with a null `def`.
SpriteSource::Resolved SpriteSource::Resolve(std::string_view name) {
  Resolved r;
  r.image = White();
  if (name.empty()) return r;
  const SpriteDef* def = m_registry.Find(name);
  if (!def) return r;
  r.def = def;
  switch (def->kind) {
    case SpriteDef::Kind::Shape:
      r.kind = Kind::Image;
      r.image = Shape(name, *def);
      break;
    case SpriteDef::Kind::Emoji:
      r.kind = Kind::Image;
      if (!Emoji(name, *def, &r.image)) {
        // The copy leaves the registry's definition untouched, and r.def still points to the emoji
        // definition.
        SpriteDef standIn = *def;
        standIn.kind = SpriteDef::Kind::Shape;
        r.image = Shape(std::string(name) + "#shape", standIn);
      }
      break;
    case SpriteDef::Kind::Icon:
      r.kind = Kind::Image;
      r.image = Icon(name, *def);
      break;
    // The image stays the white block here; the caller lays out def->text instead.
    case SpriteDef::Kind::Word: r.kind = m_fonts ? Kind::Word : Kind::Nothing; break;
  }
  return r;
}

}  // namespace qv
