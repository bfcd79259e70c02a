/*
 * Packs small images into square RGBA pages shelf by shelf and records which rows changed. Insert
 * tries the existing pages in order, adds a page while the limit allows, and copies the pixels one
 * texel inside the area Place reserved. m_pages and m_packing grow together, so one index means
 * the same page in both.
 */
#include "platform/text/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace qv::text {

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages)
    : m_pageSize(std::max(pageSize, 16)), m_maxPages(std::max(maxPages, 1)) {}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Place(int page, int w, int h) {
  Packing& p = m_packing[page];
  // A shelf up to a third taller than the image wastes little; otherwise open a new one.
  for (Shelf& s : p.shelves) {
    // For a shelf 40 high, an image of 30 is taken (120 >= 120) and one of 29 is not (116 < 120).
    if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= m_pageSize) {
      Slot slot{page, s.x, s.y};
      s.x += w;
      return slot;
    }
  }
  if (p.nextY + h > m_pageSize) return std::nullopt;
  p.shelves.push_back({p.nextY, h, w});
  p.nextY += h;
  return Slot{page, 0, p.shelves.back().y};
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Insert(int w, int h, const uint8_t* rgba) {
  const int pw = w + 2, ph = h + 2;  // with the clear border
  if (w <= 0 || h <= 0 || pw > m_pageSize || ph > m_pageSize) return std::nullopt;
  std::optional<Slot> slot;
  for (int page = 0; page < static_cast<int>(m_pages.size()) && !slot; ++page) slot = Place(page, pw, ph);
  if (!slot && static_cast<int>(m_pages.size()) < m_maxPages) {
    AtlasPage page;
    page.width = page.height = m_pageSize;
    // The zero fill also supplies the clear borders, since Insert writes only the image's own
    // texels.
    page.rgba.assign(size_t(m_pageSize) * m_pageSize * 4, 0);
    page.dirty = true;
    page.dirtyTop = 0;
    page.dirtyBottom = m_pageSize;
    m_pages.push_back(std::move(page));
    m_packing.emplace_back();
    slot = Place(static_cast<int>(m_pages.size()) - 1, pw, ph);
  }
  if (!slot) return std::nullopt;
  slot->x += 1;
  slot->y += 1;
  AtlasPage& page = m_pages[slot->page];
  for (int row = 0; row < h; ++row)
    std::memcpy(&page.rgba[(size_t(slot->y + row) * m_pageSize + slot->x) * 4], rgba + size_t(row) * w * 4,
                size_t(w) * 4);
  // A clean page's range is 0 to 0, so merging with it would stretch the range up to row 0.
  if (!page.dirty) {
    page.dirty = true;
    page.dirtyTop = slot->y;
    page.dirtyBottom = slot->y + h;
  } else {
    page.dirtyTop = std::min(page.dirtyTop, slot->y);
    page.dirtyBottom = std::max(page.dirtyBottom, slot->y + h);
  }
  return slot;
}

void GlyphAtlas::Clear() {
  for (AtlasPage& page : m_pages) {
    // Without this, old pixels would show in the borders of images placed later.
    std::fill(page.rgba.begin(), page.rgba.end(), 0);
    page.dirty = true;
    page.dirtyTop = 0;
    page.dirtyBottom = page.height;
  }
  for (Packing& p : m_packing) p = {};
}

void GlyphAtlas::ClearDirty() {
  for (AtlasPage& page : m_pages) {
    page.dirty = false;
    page.dirtyTop = page.dirtyBottom = 0;
  }
}

}  // namespace qv::text
