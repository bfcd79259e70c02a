// Glyph atlas: fixed-size RGBA pages (premultiplied alpha) filled by shelf packing. It only stores
// pixels and tracks which rows changed; the renderer uploads the pages, the font system decides
// what goes in. Every image keeps a clear one-texel border so bilinear sampling never bleeds.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qv::text {

struct AtlasPage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // premultiplied, row 0 first (texture v = 0)
  bool dirty = false;
  int dirtyTop = 0, dirtyBottom = 0;  // rows [dirtyTop, dirtyBottom) changed while dirty
};

class GlyphAtlas {
 public:
  GlyphAtlas(int pageSize, int maxPages);

  struct Slot {
    int page, x, y;  // texel of the image's top-left corner
  };
  // Copies a w x h premultiplied RGBA image (rows top first) into a free place.
  // nullopt when no page has room (or the image could never fit).
  std::optional<Slot> Insert(int w, int h, const uint8_t* rgba);

  // Empties every page; pages stay allocated and are marked dirty as a whole.
  void Clear();

  const std::vector<AtlasPage>& Pages() const { return m_pages; }
  void ClearDirty();

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Packing {
    std::vector<Shelf> shelves;
    int nextY = 0;
  };
  std::optional<Slot> Place(int page, int w, int h);

  int m_pageSize, m_maxPages;
  std::vector<AtlasPage> m_pages;
  std::vector<Packing> m_packing;
};

}  // namespace qv::text
