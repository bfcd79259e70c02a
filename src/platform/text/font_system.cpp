/*
 * Turns a rich-text label into glyph and icon quads, rasterising glyphs on demand into shared
 * atlas pages. LayoutText sanitises its arguments, looks in a two-generation cache, and on a miss
 * calls Build, which itemizes the text into clusters, shapes same-font runs, breaks and places the
 * lines, and fetches each glyph image. HarfBuzz supplies glyph ids and advances in font units;
 * FreeType supplies images in raster pixels; Build converts both to text units. Cached layouts and
 * glyph entries point into the atlas, so when it refuses an image, all of them are cleared
 * together and the label is built again.
 */
#include "platform/text/font_system.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/log.h"
#include "platform/text/line_breaks.h"
#include "platform/text/line_layout.h"
#include "platform/text/unicode.h"

namespace qv::text {
namespace {

constexpr int kPageSize = 1024;
constexpr int kMaxPages = 4;
constexpr int kMaxTextPx = 256;  // larger text stretches glyphs rasterised at this size
constexpr size_t kMaxInputBytes = 64 * 1024;
constexpr size_t kLayoutCacheSize = 512;  // per generation of the two-generation cache
constexpr float kSpriteDrop = 0.12f;      // em an icon's bottom sits below the baseline

// The values index Impl::fonts and form the top part of the glyph cache key; kFontCount sizes the
// array.
enum FontId : uint8_t { kRegular, kBold, kEmoji, kFontCount };

// Plain handles without a destructor: copies share them, so just one copy may be closed. Open
// relies on this to hand its local Font to the caller.
struct Font {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;  // scale = units per em, so positions come in font units
  int upem = 1000;
  float ascent = 0.88f, descent = 0.12f;  // em, both positive; the line gap counts as ascent
  bool synthBold = false;
  float strikePx = 0;  // colour bitmap fonts: pixel size of the one strike; 0 for outline fonts
  int currentPx = 0;   // size last set on ft (outline fonts)

  // A font that was not opened has a null hb and so has no characters, which spares Pick a check
  // for a missing emoji font.
  bool Has(char32_t c) const {
    hb_codepoint_t g;
    return hb && hb_font_get_nominal_glyph(hb, c, &g);
  }
  void Close() {
    if (hb) hb_font_destroy(hb);
    if (ft) FT_Done_Face(ft);
    *this = {};
  }
};

// Opens the same file and face index in FreeType (images) and HarfBuzz (shaping), so glyph ids
// from one are valid in the other. `out` is written on success alone; a failure adds its reason to
// `errors`.
bool Open(FT_Library lib, const FontFile& file, bool color, Font& out, std::string& errors) {
  auto fail = [&](const char* what, FT_Face face) {
    if (face) FT_Done_Face(face);
    errors += file.path + ": " + what + "; ";
    return false;
  };
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file.path.c_str(), file.face, &face) != 0) return fail("cannot open", nullptr);
  Font f;
  if (color) {
    // Colour bitmap fonts have fixed strikes only: select the first and scale ourselves.
    if (!FT_HAS_COLOR(face) || face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0)
      return fail("no colour strike", face);
    // y_ppem is 26.6 fixed point: 6976 / 64 = 109 px. If it is zero the strike's height stands in;
    // a strike with neither is refused, because strikePx 0 would mark an outline font.
    f.strikePx = face->available_sizes[0].y_ppem / 64.0f;
    if (f.strikePx <= 0) f.strikePx = face->available_sizes[0].height;
    if (f.strikePx <= 0) return fail("empty strike", face);
  } else if (!FT_IS_SCALABLE(face)) {
    return fail("not an outline font", face);
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.path.c_str());
  if (!blob) return fail("cannot map for shaping", face);
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(file.face));
  // HarfBuzz counts references: the face keeps the blob and the font keeps the face, so the local
  // references can be dropped at once.
  hb_blob_destroy(blob);
  // At least 1, because upem divides the metrics below and the positions in Shape.
  f.upem = static_cast<int>(std::max(1u, hb_face_get_upem(hbFace)));
  f.hb = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  f.ft = face;
  hb_position_t asc = 0, desc = 0, gap = 0;
  // The descender is negative in y-up font units, hence the sign flip below. With 1000 units per
  // em, ascender 880, descender -120 and gap 90 give ascent 0.97 and descent 0.12. Missing metrics
  // keep the defaults.
  if (hb_ot_metrics_get_position(f.hb, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &asc) &&
      hb_ot_metrics_get_position(f.hb, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &desc) && asc - desc > 0) {
    hb_ot_metrics_get_position(f.hb, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &gap);
    f.ascent = float(asc + std::max(gap, 0)) / f.upem;
    f.descent = float(-desc) / f.upem;
  }
  out = f;
  return true;
}

// Pixel sizes glyphs are rasterised at: exact up to 32 px, then 8 steps per octave (<= 4.4%
// apart; quads are scaled from the bucket to the exact size).
int BucketPx(float px) {
  // Written as a negation so that NaN also ends here.
  if (!(px > 1)) return 1;
  if (px <= 32) return static_cast<int>(std::lround(px));
  // Example: 40 px lies 2.58 steps above 32, which rounds to 3 steps, and 32 * 2^(3/8) = 41.499
  // gives 41.
  return static_cast<int>(std::lround(32 * std::exp2(std::round(std::log2(px / 32) * 8) / 8)));
}

// Any FreeType bitmap as premultiplied RGBA, rows top first. False for formats we do not draw.
bool ToRgba(const FT_Bitmap& bm, std::vector<uint8_t>& out) {
  const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
  out.assign(size_t(w) * h * 4, 0);
  // With a negative pitch the top row is the last one stored: pitch -16 and 10 rows start at byte
  // 144, and row 9 ends up at byte 0.
  const unsigned char* top = bm.buffer + (bm.pitch < 0 ? -bm.pitch * (h - 1) : 0);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = top + y * bm.pitch;
    uint8_t* dst = &out[size_t(y) * w * 4];
    for (int x = 0; x < w; ++x, dst += 4) {
      switch (bm.pixel_mode) {
        case FT_PIXEL_MODE_GRAY: {
          // Stretches the gray levels to 0..255; with 256 levels the value is unchanged. Coverage
          // in all four channels is premultiplied white, which the quad's colour then tints.
          int grays = std::max<int>(bm.num_grays - 1, 1);
          auto v = static_cast<uint8_t>(row[x] * 255 / grays);
          dst[0] = dst[1] = dst[2] = dst[3] = v;
          break;
        }
        case FT_PIXEL_MODE_MONO:
          // Eight pixels per byte, highest bit first: x = 10 reads bit 5 of byte 1.
          dst[0] = dst[1] = dst[2] = dst[3] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0;
          break;
        // FreeType's BGRA is already premultiplied, so the channels are just reordered.
        case FT_PIXEL_MODE_BGRA:
          dst[0] = row[x * 4 + 2];
          dst[1] = row[x * 4 + 1];
          dst[2] = row[x * 4 + 0];
          dst[3] = row[x * 4 + 3];
          break;
        default: return false;
      }
    }
  }
  return true;
}

// Area-average resampling of premultiplied RGBA (for shrinking the colour strike).
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh) {
  struct Tap {
    int index;
    float weight;
  };
  // For each target pixel, lists the source pixels it covers and their share of it; the shares sum
  // to 1. From 3 to 2 pixels the step is 1.5: target 0 takes 2/3 of pixel 0 and 1/3 of pixel 1,
  // target 1 takes 1/3 of pixel 1 and 2/3 of pixel 2.
  auto taps = [](int from, int to) {
    std::vector<std::vector<Tap>> all(to);
    const float step = float(from) / to;
    for (int d = 0; d < to; ++d) {
      float x0 = d * step, x1 = std::min((d + 1) * step, float(from));
      for (int i = static_cast<int>(x0); i < from && i < x1; ++i)
        all[d].push_back({i, (std::min(x1, i + 1.0f) - std::max(x0, float(i))) / step});
    }
    return all;
  };
  auto tx = taps(sw, dw), ty = taps(sh, dh);
  // Widths are shrunk first, then heights. The intermediate stays in floats so that rounding
  // happens once, at the end.
  std::vector<float> rows(size_t(sh) * dw * 4, 0);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < dw; ++x)
      for (const Tap& t : tx[x])
        for (int c = 0; c < 4; ++c)
          rows[(size_t(y) * dw + x) * 4 + c] += src[(size_t(y) * sw + t.index) * 4 + c] * t.weight;
  std::vector<uint8_t> out(size_t(dw) * dh * 4);
  for (int y = 0; y < dh; ++y)
    for (int x = 0; x < dw; ++x)
      for (int c = 0; c < 4; ++c) {
        float v = 0;
        for (const Tap& t : ty[y]) v += rows[(size_t(t.index) * dw + x) * 4 + c] * t.weight;
        out[(size_t(y) * dw + x) * 4 + c] = static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
      }
  return out;
}

// std::clamp lets NaN through, so LayoutText runs its numbers through this first.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

struct ShapedGlyph {
  FontId font;
  uint32_t gid;
  float x, y;  // from the item's pen position, text units
};

// What an item draws; parallel to the LineItems.
struct ItemPaint {
  // Half-open range in the shaped glyph list; an empty range draws nothing.
  int glyphBegin = 0, glyphEnd = 0;
  float size = 0;
  Color color;
  int sprite = -1;
  bool colorFont = false;
};

}  // namespace

FontFiles FontFiles::Default() {
  const std::string noto = "/usr/share/fonts/opentype/noto/", mplus = "/usr/share/fonts/opentype/mplus/";
  FontFiles f;
  f.regular = {{noto + "NotoSansCJK-Regular.ttc", 0}, {mplus + "Mplus1-Regular.otf", 0}};
  f.bold = {{noto + "NotoSansCJK-Bold.ttc", 0}, {mplus + "Mplus1-Bold.otf", 0}};
  f.emoji = {{"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0}};
  return f;
}

struct FontSystem::Impl {
  FT_Library lib = nullptr;
  Font fonts[kFontCount];
  hb_buffer_t* buffer = nullptr;
  GlyphAtlas atlas{kPageSize, kMaxPages};
  bool atlasFull = false;  // it refused an image: new glyphs wait for the next wipe
  uint64_t generation = 0;

  struct GlyphEntry {
    int page = -1;  // -1: nothing to draw (a space, or a glyph that failed to render)
    Rect uv;
    float left = 0, top = 0;  // raster pixels from the pen position to the image's top-left
    int w = 0, h = 0, px = 1;
  };
  // References to entries survive rehashing, so Glyph can return a pointer into the map; it holds
  // until Wipe.
  std::unordered_map<uint64_t, GlyphEntry> glyphs;  // (font, pixel size, glyph id)
  std::unordered_map<std::string, Layout> recent, older;

  // The faces belong to the library, so they must be closed before FT_Done_FreeType. The null
  // checks let this also clean up after a Create that stopped halfway.
  ~Impl() {
    for (Font& f : fonts) f.Close();
    if (buffer) hb_buffer_destroy(buffer);
    if (lib) FT_Done_FreeType(lib);
  }

  // Decides by the cluster's first code point, so the cluster must not be empty. A character in
  // neither font stays with the text font, one in both goes by PrefersEmoji, and one in the emoji
  // font alone goes there.
  FontId Pick(std::u32string_view cluster, FontId text) const {
    const char32_t base = cluster.front();
    const Font& emoji = fonts[kEmoji];
    if (IsSpace(base) || !emoji.Has(base)) return text;
    return PrefersEmoji(cluster) || !fonts[text].Has(base) ? kEmoji : text;
  }

  // Colour glyphs are capped at their strike, since Shrink can only reduce: 200 px falls in bucket
  // 197, and a 109 px strike limits it to 109. Build stretches the quad to make up the rest.
  int RasterPx(FontId id, float px) const {
    const Font& f = fonts[id];
    return std::min(BucketPx(px), f.strikePx > 0 ? static_cast<int>(f.strikePx) : kMaxTextPx);
  }

  // Fills `rgba` and the size and offsets of `e`; page and uv are left to Glyph. False means there
  // is nothing to draw, which covers blank glyphs as well as failures.
  bool Rasterize(FontId id, uint32_t gid, int px, std::vector<uint8_t>& rgba, GlyphEntry& e) {
    Font& f = fonts[id];
    FT_Int32 flags = FT_LOAD_COLOR;
    if (f.strikePx <= 0) {
      // The face remembers its size, so it is set again just when the wanted size differs from the
      // last one.
      if (f.currentPx != px) {
        if (FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(px)) != 0) return false;
        f.currentPx = px;
      }
      flags = FT_LOAD_TARGET_LIGHT;
    }
    if (FT_Load_Glyph(f.ft, gid, flags) != 0) return false;
    FT_GlyphSlot slot = f.ft->glyph;
    // Must come before rendering, while the glyph is still an outline. Advances come from
    // HarfBuzz, so emboldening does not change the line width.
    if (f.synthBold && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || !ToRgba(bm, rgba)) return false;
    e.w = static_cast<int>(bm.width);
    e.h = static_cast<int>(bm.rows);
    // The strike has one size, so its image and offsets are scaled here: at 27 px from a 109 px
    // strike, a 136-texel width becomes 34.
    const float scale = f.strikePx > 0 ? px / f.strikePx : 1;
    e.left = slot->bitmap_left * scale;
    e.top = slot->bitmap_top * scale;
    if (scale < 1) {
      int dw = std::max(1, static_cast<int>(std::lround(e.w * scale)));
      int dh = std::max(1, static_cast<int>(std::lround(e.h * scale)));
      rgba = Shrink(rgba, e.w, e.h, dw, dh);
      e.w = dw;
      e.h = dh;
    }
    return true;
  }

  // The cached glyph image; null when the atlas has no room left for it.
  const GlyphEntry* Glyph(FontId id, uint32_t gid, int px) {
    // Glyph id in the low 32 bits, pixel size from bit 32, font from bit 48. Outline sizes stop at
    // 256, so they cannot reach the font bits.
    const uint64_t key = (uint64_t(id) << 48) | (uint64_t(px) << 32) | gid;
    if (auto it = glyphs.find(key); it != glyphs.end()) return &it->second;
    if (atlasFull) return nullptr;  // do not rasterise what cannot be stored
    GlyphEntry e;
    e.px = px;
    std::vector<uint8_t> rgba;
    // A glyph that yields no image is stored too, with page -1, so it is not rasterised again at
    // each use.
    const bool drawn = Rasterize(id, gid, px, rgba, e);
    // The 2 is the clear border on both sides. Such an image must not reach Insert: its refusal
    // would look like a full atlas and cause a wipe that cannot help.
    if (drawn && std::max(e.w, e.h) + 2 > kPageSize) {
      LogLine("text: glyph " + std::to_string(gid) + " at " + std::to_string(px) +
              " px is larger than an atlas page, not drawn");
    } else if (drawn) {
      auto slot = atlas.Insert(e.w, e.h, rgba.data());
      if (!slot) {
        atlasFull = true;
        return nullptr;
      }
      const float s = 1.0f / kPageSize;
      e.page = slot->page;
      // Atlas rows run downwards but text y runs up, so v starts at the image's bottom edge and
      // the height is negative: an image 20 high at row 100 gets v = 120/1024 and height -20/1024.
      e.uv = {slot->x * s, (slot->y + e.h) * s, e.w * s, -e.h * s};
    }
    return &glyphs.emplace(key, e).first->second;
  }

  // Shapes cps[begin, end), all clusters of one font whose items start at firstItem.
  void Shape(const std::u32string& cps, const std::vector<int>& starts, int firstCluster, int begin, int end, FontId id,
             float size, int firstItem, std::vector<LineItem>& items, std::vector<ItemPaint>& paints,
             std::vector<ShapedGlyph>& out) {
    static const hb_language_t kJapanese = hb_language_from_string("ja", -1);
    const Font& f = fonts[id];
    hb_buffer_clear_contents(buffer);
    // Passes the whole text with a range, so HarfBuzz sees the neighbouring characters as context
    // and reports clusters as indices into cps, as `starts` uses them.
    hb_buffer_add_codepoints(buffer, reinterpret_cast<const uint32_t*>(cps.data()), static_cast<int>(cps.size()),
                             static_cast<unsigned>(begin), end - begin);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer, kJapanese);
    // Fills in just what is still unset, here the script; direction and language stay as set
    // above.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(f.hb, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    const float scale = size / f.upem;
    // Glyphs grouped by the item of their cluster, keeping visual order inside an item.
    std::vector<std::pair<int, unsigned>> order(count);
    for (unsigned g = 0; g < count; ++g) {
      // Finds the last cluster starting at or before the glyph's code point: with starts {0, 1,
      // 3}, code point 2 belongs to cluster 1. A ligature goes to its first cluster; the other
      // items it covers keep no glyphs and no advance.
      int cluster = int(std::upper_bound(starts.begin(), starts.end(), int(info[g].cluster)) - starts.begin()) - 1;
      order[g] = {firstItem + std::max(cluster - firstCluster, 0), g};
    }
    // Each item's glyphs must lie side by side in `out`, because ItemPaint stores one range. A
    // stable sort keeps their order within the item.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto [item, g] : order) {
      ItemPaint& p = paints[item];
      // The range set in Itemize is out of date once earlier items of the run have added glyphs,
      // so an item's first glyph moves it to the current end.
      if (p.glyphBegin == p.glyphEnd) p.glyphBegin = p.glyphEnd = static_cast<int>(out.size());
      // The advance gathered so far is this glyph's pen position, so it must be read before the
      // glyph's own advance is added below.
      out.push_back({id, info[g].codepoint, items[item].advance + pos[g].x_offset * scale, pos[g].y_offset * scale});
      p.glyphEnd = static_cast<int>(out.size());
      items[item].advance += pos[g].x_advance * scale;
    }
  }

  // Turns spans into one item per cluster or icon, shaping each same-font run.
  void Itemize(const std::vector<Span>& spans, std::vector<LineItem>& items, std::vector<ItemPaint>& paints,
               std::vector<ShapedGlyph>& glyphOut) {
    // Carried across spans, so a tag in the middle of a word does not by itself create a break
    // chance.
    char32_t prevBase = 0;
    // The paragraph as ICU sees it, and where each item starts in it. An icon stands in as a
    // letter: it sticks to the number or word beside it ("<sprite=0>1" never splits).
    std::u32string para;
    std::vector<int> itemStart;
    const size_t firstItem = items.size();
    for (const Span& span : spans) {
      const FontId textId = span.bold ? kBold : kRegular;
      const Font& text = fonts[textId];
      LineItem proto;
      proto.ascent = text.ascent * span.size;
      proto.descent = text.descent * span.size;
      // Size 20, line height 1.2, ascent 0.88 and descent 0.12 give 24.
      proto.lineAdvance = span.lineHeight * (text.ascent + text.descent) * span.size;
      proto.align = span.align;
      ItemPaint paint;
      paint.size = span.size;
      paint.color = span.color;
      if (span.sprite >= 0) {
        LineItem it = proto;
        it.advance = span.size;
        it.breakBefore = CanBreakBetween(prevBase, kObjectChar);
        prevBase = kObjectChar;
        paint.sprite = span.sprite;
        itemStart.push_back(static_cast<int>(para.size()));
        para.push_back(U'A');
        items.push_back(it);
        paints.push_back(paint);
        continue;
      }
      std::u32string cps = DecodeUtf8(span.utf8);
      std::replace(cps.begin(), cps.end(), U'\t', U' ');
      const std::vector<int> starts = ClusterStarts(cps);
      const int clusters = static_cast<int>(starts.size());
      int runCluster = -1, runItem = 0;
      FontId runFont = textId;
      // Shapes the open run up to endCluster, if there is one. Shape finds items by counting
      // clusters from runItem, so a run must have exactly one item per cluster, already pushed.
      auto endRun = [&](int endCluster) {
        if (runCluster < 0) return;
        int end = endCluster < clusters ? starts[endCluster] : static_cast<int>(cps.size());
        Shape(cps, starts, runCluster, starts[runCluster], end, runFont, span.size, runItem, items, paints, glyphOut);
        runCluster = -1;
      };
      for (int c = 0; c < clusters; ++c) {
        const int b = starts[c], e = c + 1 < clusters ? starts[c + 1] : int(cps.size());
        const char32_t base = cps[b];
        if (base == '\n') {
          endRun(c);
          LineItem it = proto;
          it.kind = LineItem::Kind::Newline;
          itemStart.push_back(static_cast<int>(para.size()));
          para.push_back(U'\n');
          items.push_back(it);
          paints.push_back(paint);
          prevBase = base;
          continue;
        }
        if (base < 0x20 || (base >= 0x7F && base < 0xA0)) {  // other controls draw nothing
          // This cluster gets no item; if the run went on past it, later glyphs would land one
          // item too far.
          endRun(c);
          continue;
        }
        const FontId id = Pick(std::u32string_view(cps).substr(b, e - b), textId);
        if (runCluster >= 0 && id != runFont) endRun(c);
        if (runCluster < 0) {
          runCluster = c;
          runFont = id;
          runItem = static_cast<int>(items.size());
        }
        LineItem it = proto;
        it.kind = IsSpace(base) ? LineItem::Kind::Space : LineItem::Kind::Visible;
        it.breakBefore = CanBreakBetween(prevBase, base);
        prevBase = base;
        itemStart.push_back(static_cast<int>(para.size()));
        para.append(cps, static_cast<size_t>(b), static_cast<size_t>(e - b));
        ItemPaint p = paint;
        p.colorFont = id == kEmoji;
        p.glyphBegin = p.glyphEnd = static_cast<int>(glyphOut.size());
        items.push_back(it);
        paints.push_back(p);
      }
      // Must happen inside the loop: cps and starts end with the span.
      endRun(clusters);
    }
    BreakChances chances;
    // Without ICU the items keep the pairwise breakBefore set above.
    if (!FindBreakChances(para, &chances)) return;
    for (size_t k = 0; k < itemStart.size(); ++k) {
      const auto at = static_cast<size_t>(itemStart[k]);
      // Looks up the item's first code point, so a chance inside a cluster is ignored.
      items[firstItem + k].breakBefore = chances.phrase[at] != 0;
      items[firstItem + k].breakWithin = chances.strict[at] != 0;
    }
  }

  // Builds `out`; false when the atlas filled up and mayFail (nothing is dropped then).
  bool Build(std::string_view rich, const Style& style, Vec2 box, float ppu, bool mayFail, Layout& out) {
    // LayoutText may call again with the same `out` after a failed attempt, which leaves quads
    // behind.
    out = {};
    std::vector<LineItem> items;
    std::vector<ItemPaint> paints;
    std::vector<ShapedGlyph> shaped;
    Itemize(ParseRichText(rich, style), items, paints, shaped);
    std::vector<Line> lines = BreakLines(items, style.wrap ? box.x : 0);
    out.size = PlaceLines(lines, style.lineSpacing, style.valign, box, style.lineGap);
    out.lineCount = static_cast<int>(lines.size());
    int dropped = 0;
    for (const Line& line : lines) {
      float pen = line.x;
      // The pen moves in the loop header so that the `continue` for icons advances it too.
      for (int i = line.begin; i < line.end; pen += items[i].advance, ++i) {
        const ItemPaint& p = paints[i];
        // Icons and colour glyphs keep their own colours and take just the text's alpha.
        const Color tint = p.colorFont || p.sprite >= 0 ? Color{1, 1, 1, p.color.a} : p.color;
        if (p.sprite >= 0) {
          out.sprites.push_back({{pen, line.baseline - kSpriteDrop * p.size, p.size, p.size}, p.sprite, tint});
          continue;
        }
        for (int g = p.glyphBegin; g < p.glyphEnd; ++g) {
          const ShapedGlyph& sg = shaped[g];
          const GlyphEntry* e = Glyph(sg.font, sg.gid, RasterPx(sg.font, p.size * ppu));
          if (!e) {
            if (mayFail) return false;
            ++dropped;
            continue;
          }
          if (e->page < 0) continue;
          // At size 20 and 2 pixels per unit, 40 px is rasterised at 41, so k = 20/41 and the quad
          // comes out at the exact size despite the bucket.
          const float k = p.size / e->px;  // text units per raster pixel
          // e->top is the height of the image's top above the baseline, so top - h is its lower
          // edge: top 30 and height 34 reach 4 raster pixels below.
          Rect dest{pen + sg.x + e->left * k, line.baseline + sg.y + (e->top - e->h) * k, e->w * k, e->h * k};
          out.glyphs.push_back({dest, e->uv, tint, p.colorFont, e->page});
        }
      }
    }
    if (dropped > 0) LogLine("text: glyph atlas full, " + std::to_string(dropped) + " glyphs of one label not drawn");
    return true;
  }

  // All of this must go together: glyph entries and cached layouts hold uvs into the old pages.
  // The new generation tells holders of earlier layouts that theirs are stale.
  void Wipe() {
    atlas.Clear();
    atlasFull = false;
    glyphs.clear();
    recent.clear();
    older.clear();
    ++generation;
    LogLine("text: glyph atlas full, cleared (generation " + std::to_string(generation) + ")");
  }

  // When `recent` is full it replaces `older`, dropping whatever was not used since the last swap.
  // At most 1024 layouts are kept, without tracking each use.
  void Remember(std::string key, const Layout& layout) {
    if (recent.size() >= kLayoutCacheSize) {
      older = std::move(recent);
      // A moved-from map has no guaranteed content, so it is cleared explicitly.
      recent.clear();
    }
    recent.emplace(std::move(key), layout);
  }
};

FontSystem::FontSystem(std::unique_ptr<Impl> impl) : m(std::move(impl)) {}
FontSystem::~FontSystem() = default;

std::unique_ptr<FontSystem> FontSystem::Create(std::string* why) { return Create(FontFiles::Default(), why); }

std::unique_ptr<FontSystem> FontSystem::Create(const FontFiles& files, std::string* why) {
  auto impl = std::make_unique<Impl>();
  auto failed = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  if (FT_Init_FreeType(&impl->lib) != 0) return failed("FreeType did not start");
  std::string errors;
  auto openFirst = [&](const std::vector<FontFile>& list, bool color, Font& out) {
    // Stops at the first file that opens; the reasons of those before it collect in `errors`.
    return std::any_of(list.begin(), list.end(),
                       [&](const FontFile& f) { return Open(impl->lib, f, color, out, errors); });
  };
  if (!openFirst(files.regular, false, impl->fonts[kRegular])) return failed("no text font could be loaded: " + errors);
  if (!openFirst(files.bold, false, impl->fonts[kBold])) {
    LogLine("text: no bold font (" + errors + "), emboldening the regular one");
    // Opens the regular file a second time, so the bold slot has its own face, its own current
    // size and its own handles to close.
    openFirst(files.regular, false, impl->fonts[kBold]);
    impl->fonts[kBold].synthBold = true;
  }
  if (!openFirst(files.emoji, true, impl->fonts[kEmoji]))
    LogLine("text: no colour emoji font (" + errors + "), emoji show as placeholders");
  impl->buffer = hb_buffer_create();
  // hb_buffer_create does not return null on failure but an inert buffer, so this is the check
  // that works.
  if (!hb_buffer_allocation_successful(impl->buffer)) return failed("HarfBuzz buffer allocation failed");
  return std::unique_ptr<FontSystem>(new FontSystem(std::move(impl)));
}

Layout FontSystem::LayoutText(std::string_view rich, const Style& requested, Vec2 box, float pixelsPerUnit) {
  // Arguments are brought into range before the key is made, so requests that come to the same
  // values share one cache entry.
  Style style = requested;
  style.fontSize = std::clamp(Finite(style.fontSize, Style{}.fontSize), kMinSize, kMaxSize);
  style.lineSpacing = std::clamp(Finite(style.lineSpacing, 1), 0.0f, 10.0f);
  style.lineGap = std::clamp(Finite(style.lineGap, 0), -kMaxSize, kMaxSize);
  for (float* c : {&style.color.r, &style.color.g, &style.color.b, &style.color.a})
    *c = std::clamp(Finite(*c, 1), 0.0f, 1.0f);
  box = {std::clamp(Finite(box.x, 0), 0.0f, 1e6f), std::clamp(Finite(box.y, 0), 0.0f, 1e6f)};
  const float ppu = std::clamp(Finite(pixelsPerUnit, 1), 1.0f / 16, 16.0f);
  if (rich.size() > kMaxInputBytes) {
    LogLine("text: label of " + std::to_string(rich.size()) + " bytes cut to " + std::to_string(kMaxInputBytes));
    rich = rich.substr(0, kMaxInputBytes);
  }

  // Its raw bytes go into the key, so it must have no padding: ten floats and four bytes make 44.
  // Any further setting that affects the layout has to be added here, or labels differing in it
  // would share a result.
  struct {
    float size, r, g, b, a, spacing, gap, w, h, ppu;
    uint8_t align, valign, wrap, bold;
  } packed{style.fontSize,
           style.color.r,
           style.color.g,
           style.color.b,
           style.color.a,
           style.lineSpacing,
           style.lineGap,
           box.x,
           box.y,
           ppu,
           uint8_t(style.align),
           uint8_t(style.valign),
           uint8_t(style.wrap),
           uint8_t(style.bold)};
  std::string key(rich);
  key.append(reinterpret_cast<const char*>(&packed), sizeof packed);
  if (auto it = m->recent.find(key); it != m->recent.end()) return it->second;
  if (auto it = m->older.find(key); it != m->older.end()) {
    // Taken out and erased before Remember, which may replace `older` and so invalidate the
    // iterator. A hit here moves the layout back to `recent`.
    Layout hit = std::move(it->second);
    m->older.erase(it);
    m->Remember(std::move(key), hit);
    return hit;
  }
  Layout out;
  // The first attempt gives up when the atlas is full. After the wipe the second starts with empty
  // pages and leaves out just the glyphs that still find no room.
  if (!m->Build(rich, style, box, ppu, true, out)) {
    m->Wipe();
    m->Build(rich, style, box, ppu, false, out);
  }
  m->Remember(std::move(key), out);
  return out;
}

const std::vector<AtlasPage>& FontSystem::Pages() const { return m->atlas.Pages(); }
void FontSystem::ClearDirty() { m->atlas.ClearDirty(); }
uint64_t FontSystem::Generation() const { return m->generation; }

}  // namespace qv::text
