/*
 * Turns one glyph of an icon font into a shaded square icon. Opening sets up a FreeType library,
 * face and stroker that later calls share. Rasterizing turns, scales and centres the glyph's
 * outline in FreeType's 26.6 units, takes one coverage mask of the body and one of the body plus
 * its stroked edge, then blends shadow, rim and body per pixel from those two masks. FreeType
 * works top-down and the output is bottom-up, so the final loop flips the rows.
 */
#include "platform/render/icon_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

namespace qv {

struct IconRaster::Impl {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  FT_Stroker stroker = nullptr;
  // The stroker and face go before the library they were made from. The null checks let a
  // half-finished Open simply return and still release what it had.
  ~Impl() {
    if (stroker) FT_Stroker_Done(stroker);
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

IconRaster::IconRaster(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
IconRaster::~IconRaster() = default;

std::unique_ptr<IconRaster> IconRaster::Open(std::string* why) {
  return Open({"/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf",
               "/usr/share/fonts-materialdesignicons-webfont/fonts/materialdesignicons-webfont.ttf"},
              why);
}

std::unique_ptr<IconRaster> IconRaster::Open(const std::vector<std::string>& files, std::string* why) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->lib) != 0) {
    if (why) *why = "FreeType could not start";
    return nullptr;
  }
  // The first file that opens wins; if none does, face stays null for the check below.
  for (const std::string& f : files)
    if (FT_New_Face(impl->lib, f.c_str(), 0, &impl->face) == 0) break;
  if (!impl->face) {
    if (why) *why = "no icon font (fonts-materialdesignicons-webfont) found";
    return nullptr;
  }
  if (FT_Stroker_New(impl->lib, &impl->stroker) != 0) {
    if (why) *why = "FreeType has no stroker";
    return nullptr;
  }
  // The constructor is private, so make_unique could not reach it.
  return std::unique_ptr<IconRaster>(new IconRaster(std::move(impl)));
}

namespace {

// Coverage of an outline whose coordinates are pixels (26.6) over a size x size square, rows
// top-down as FreeType writes them.
std::vector<uint8_t> Coverage(FT_Library lib, FT_Outline* outline, int size) {
  std::vector<uint8_t> mask(static_cast<size_t>(size) * size, 0);
  FT_Bitmap b{};
  b.rows = static_cast<unsigned>(size);
  b.width = static_cast<unsigned>(size);
  b.pitch = size;
  b.buffer = mask.data();
  b.num_grays = 256;
  b.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Outline_Get_Bitmap(lib, outline, &b);
  return mask;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// Although const, this changes the shared face's size and glyph slot and the stroker, so calls on
// one object must not overlap.
bool IconRaster::Rasterize(const SpriteDef& def, int size, std::vector<uint8_t>* rgba) const {
  size = std::clamp(size, 16, 1024);
  FT_Face face = m_impl->face;
  const FT_UInt index = FT_Get_Char_Index(face, def.codepoint);
  // Index 0 is the font's missing-glyph picture, not an icon.
  if (index == 0) return false;
  // Outlines are loaded at a large em so that their 26.6 coordinates keep full precision.
  if (FT_Set_Pixel_Sizes(face, 0, 512) != 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
  FT_Outline* outline = &face->glyph->outline;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || outline->n_points == 0) return false;

  // Proportions of the house style, as fractions of the icon's size.
  const float border = 0.05f * size;                    // outline half-width
  const float drop = 0.04f * size;                      // shadow offset below
  const float box = size - 2 * (border + drop + 1.5f);  // room for rim and shadow on every side

  // Quarter turns counter-clockwise, then scale the glyph's box to fit `box`, centred.
  FT_Matrix turn{0x10000, 0, 0, 0x10000};
  // The double modulo brings negative turns into 0..3: -1 becomes 3. One step maps (x, y) to (-y,
  // x).
  for (int i = 0; i < ((def.turns % 4) + 4) % 4; ++i) turn = {-turn.yx, -turn.yy, turn.xx, turn.xy};
  FT_Outline_Transform(outline, &turn);
  FT_BBox cb;
  FT_Outline_Get_CBox(outline, &cb);
  const float w = static_cast<float>(cb.xMax - cb.xMin), h = static_cast<float>(cb.yMax - cb.yMin);
  if (w <= 0 || h <= 0) return false;
  // At size 100, box is 79 pixels or 5056 units; a glyph 20224 units on its longer side gets scale
  // 0.25.
  const float scale = box * 64 / std::max(w, h);
  const auto fixed = static_cast<FT_Fixed>(std::lround(scale * 65536));
  FT_Matrix m{fixed, 0, 0, fixed};
  FT_Outline_Transform(outline, &m);
  FT_Outline_Get_CBox(outline, &cb);
  const float cx = (cb.xMin + cb.xMax) / 2.0f, cy = (cb.yMin + cb.yMax) / 2.0f;
  const float half = size * 64 / 2.0f;
  // Raised by half the shadow offset (drop * 64 / 2), so that icon and shadow together sit
  // centred.
  FT_Outline_Translate(outline, static_cast<FT_Pos>(std::lround(half - cx)),
                       static_cast<FT_Pos>(std::lround(half - cy + drop * 32)));
  FT_Outline_Get_CBox(outline, &cb);
  const float top = cb.yMax / 64.0f, bottom = cb.yMin / 64.0f;  // pixels, y up

  const std::vector<uint8_t> fill = Coverage(m_impl->lib, outline, size);
  // The rounded border: the stroked edge (both sides) joined with the body.
  std::vector<uint8_t> rim = fill;
  FT_Stroker_Set(m_impl->stroker, static_cast<FT_Fixed>(border * 64), FT_STROKER_LINECAP_ROUND,
                 FT_STROKER_LINEJOIN_ROUND, 0);
  // If stroking fails, rim stays equal to fill and the icon is still drawn, without its wider
  // border.
  if (FT_Stroker_ParseOutline(m_impl->stroker, outline, false) == 0) {
    FT_UInt points = 0, contours = 0;
    FT_Stroker_GetCounts(m_impl->stroker, &points, &contours);
    FT_Outline stroke{};
    if (points > 0 && FT_Outline_New(m_impl->lib, points, static_cast<FT_Int>(contours), &stroke) == 0) {
      // Export appends after the points already counted, so the counts set by FT_Outline_New must
      // restart at zero.
      stroke.n_points = 0;
      stroke.n_contours = 0;
      FT_Stroker_Export(m_impl->stroker, &stroke);
      const std::vector<uint8_t> edge = Coverage(m_impl->lib, &stroke, size);
      for (size_t i = 0; i < rim.size(); ++i) rim[i] = std::max(rim[i], edge[i]);
      FT_Outline_Done(m_impl->lib, &stroke);
    }
  }

  const Color body = def.fill;
  const Color light = Color::Lerp(body, Color::White(), 0.5f);
  const Color edge = def.accent.a > 0 ? def.accent : Color{body.r * 0.28f, body.g * 0.26f, body.b * 0.3f, 1};
  const int shift = static_cast<int>(std::lround(drop));
  // First write to the output, after every failure return.
  rgba->assign(static_cast<size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {      // bottom-up output row
    const int row = size - 1 - y;       // the masks' top-down row
    const int shadowRow = row - shift;  // the shadow is the rim moved down
    // 0 at the body's bottom and 1 at its top; rim rows beyond are clamped, and the divisor is at
    // least one pixel.
    const float t = std::clamp((y + 0.5f - bottom) / std::max(1.0f, top - bottom), 0.0f, 1.0f);
    // Squaring keeps the lower part near the base colour: halfway up, only a quarter of the blend.
    const Color c = Color::Lerp(body, light, t * t);
    for (int x = 0; x < size; ++x) {
      const size_t i = static_cast<size_t>(row) * size + x;
      // The shadow is black, so it adds alpha alone; the top rows have no rim above to cast one.
      float sa = shadowRow >= 0 ? 0.32f * rim[static_cast<size_t>(shadowRow) * size + x] / 255.0f : 0;
      float r = 0, g = 0, b = 0, a = sa;
      // Premultiplied source-over: rim coverage 0.5 over shadow 0.32 gives alpha 0.5 + 0.32 * 0.5
      // = 0.66. The body follows the same way.
      const float ea = edge.a * rim[i] / 255.0f;
      r = edge.r * ea + r * (1 - ea);
      g = edge.g * ea + g * (1 - ea);
      b = edge.b * ea + b * (1 - ea);
      a = ea + a * (1 - ea);
      const float fa = c.a * fill[i] / 255.0f;
      r = c.r * fa + r * (1 - fa);
      g = c.g * fa + g * (1 - fa);
      b = c.b * fa + b * (1 - fa);
      a = fa + a * (1 - fa);
      uint8_t* o = rgba->data() + (static_cast<size_t>(y) * size + x) * 4;
      o[0] = ToByte(r);
      o[1] = ToByte(g);
      o[2] = ToByte(b);
      o[3] = ToByte(a);
    }
  }
  return true;
}

}  // namespace qv
